#pragma once

#include "ui/look/CurveSequencerStepFooter.h"
#include "ui/look/ParameterBinding.h"
#include "ui/look/UIColours.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdint>
#include <memory>

class CurveSequencerStepDelegate;
class Parameter;

// One step of the curve sequencer: its value drawn as the curve from this
// step to the next with a fill down to the reference level, a handle at the
// value, the playhead when it is here, the step-start flash, and the footer
// strip with the curve shape's icon. The owner binds it to the parameter
// tree and writes the display members; the grid on top takes all mouse input.
class CurveSequencerStep : public juce::Component
    , public juce::AudioProcessorValueTreeState::Listener
{
public:
    CurveSequencerStep (int32_t stepIndex, Parameter* valueParameterToShow, Parameter* curveParameterToShow);
    ~CurveSequencerStep() override;

    // May run on any thread (the host's automation arrives on the audio
    // thread): stores the value or shape and marks the step dirty, nothing else.
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void resized() override;
    void paint (juce::Graphics& g) override;

    // Shape code from a plain curve value: the nearest integer, halves away
    // from zero; the current shape for anything that is not a number.
    int32_t shapeFromCurveValue (float curveValue) const;

    // The value's plain form in the bound parameter's range.
    float plainValueOf (float normalisedValue) const;

    float valueAreaFraction = 0.88f;
    CurveSequencerStepDelegate* delegate = nullptr;
    juce::AudioProcessorValueTreeState* state = nullptr;
    std::unique_ptr<ParameterBinding> valueBinding;
    std::unique_ptr<ParameterBinding> curveBinding;
    juce::RangedAudioParameter* valueHostParameter = nullptr;
    juce::RangedAudioParameter* curveHostParameter = nullptr;
    std::unique_ptr<CurveSequencerStepFooter> footer;
    float referenceLevel = 0.0f;
    std::atomic<float> value { 0.5f };
    float spread = 0.0f;
    float nextValue = 0.5f;
    float valueRangeStart = 0.0f;
    float valueRangeEnd = 1.0f;
    std::atomic<int32_t> shape { 0 };
    Parameter* valueParameter = nullptr;
    Parameter* curveParameter = nullptr;
    float playheadPosition = -1.0f;
    float playheadValue = -1.0f;
    std::atomic<bool> dirty { false };
    int32_t index = 0;
    bool dimmed = false;
    juce::Colour colour = UIColours::accent;
    bool flashing = false;
    juce::Rectangle<float> valueArea;
    int32_t flashFrame = 0;
    float flashAlpha = 0.0f;
    float flashLength = 0.0f;

private:
    void drawShape (juce::Graphics& g, float shownValue);
    void drawFlash (juce::Graphics& g);
    void drawHandle (juce::Graphics& g, float shownValue);
    void drawPlayhead (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurveSequencerStep)
};
