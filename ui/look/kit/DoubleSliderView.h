#pragma once

#include "ui/look/HostParameterEdit.h"
#include "ui/look/ParameterBinding.h"
#include "ui/look/UIView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>

class Parameter;

// A frequency range on one bar: two thumbs split it into a low, a middle and
// a high region, on a semitone scale. Dragging a thumb moves its frequency;
// a press well between the thumbs moves both. The two frequencies are
// written as whole hertz at the ends.
//
// Threads: the owner's listener writes the proportions and needsRepaint on
// whatever thread changed a parameter; everything else is the message
// thread's.
class DoubleSliderView : public UIView
{
public:
    enum DragMode
    {
        dragLow = 0,
        dragHigh = 1,
        dragBoth = 2,
        dragNone = 3
    };

    DoubleSliderView();
    ~DoubleSliderView() override;

    void resized() override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    // Writes the frequency at a proportion of the binding's semitone range
    // into the host parameter, within the current edit.
    void setFrequencyFromProportion (float proportion, juce::RangedAudioParameter* host, const ParameterBinding* binding);
    // The proportion of the binding's semitone range at a frequency; left
    // untouched without a usable range.
    static void proportionFromFrequency (float frequency, float* proportion, const ParameterBinding* binding);
    static float frequencyAtProportion (float proportion, const ParameterBinding& binding);

    void dragTo (const juce::MouseEvent& event);
    void setState (juce::AudioProcessorValueTreeState* newState);

    // The thumbs' places on the bar, within 0 .. 1.
    float shownLow() const noexcept;
    float shownHigh() const noexcept;

    std::unique_ptr<ParameterBinding> lowBinding;
    std::unique_ptr<ParameterBinding> highBinding;
    juce::RangedAudioParameter* lowHostParameter = nullptr;
    juce::RangedAudioParameter* highHostParameter = nullptr;
    std::atomic<float> lowProportion { 0.0f };
    std::atomic<float> highProportion { 0.0f };
    float pressProportion = 0.0f;
    float lowAtPress = 0.0f;
    float highAtPress = 0.0f;
    juce::AudioProcessorValueTreeState* state = nullptr;
    Parameter* lowParameter = nullptr;
    Parameter* highParameter = nullptr;
    int dragMode = dragNone;
    std::atomic<bool> needsRepaint { false };
    std::array<bool, 3> regionDimmed { false, false, false };
    std::array<juce::Colour, 3> regionColours { juce::Colour (0xff54bd61), juce::Colour (0xff00b8f8), juce::Colour (0xffff6759) };
    juce::Label lowLabel;
    juce::Label highLabel;

private:
    float proportionAt (const juce::MouseEvent& event) const;
    void updateLabels();
    static void showHostValue (const juce::RangedAudioParameter* host, const ParameterBinding* binding, std::atomic<float>& proportion);

    HostParameterEdit edit;
};
