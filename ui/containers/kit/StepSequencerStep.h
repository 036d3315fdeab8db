#pragma once

#include "ui/containers/UIContainer.h"
#include "ui/look/HostParameterEdit.h"

#include <atomic>
#include <string>

class Parameter;

// One bar of the step sequencer, bound to its own parameter: the bar shows
// the normalised value, a vertical drag sets it, a click toggles it between
// the minimum and the maximum, and the owner can make it flash white.
class StepSequencerStep : public UIContainer
    , private juce::AudioProcessorValueTreeState::Listener
{
public:
    explicit StepSequencerStep (Parameter* parameter);
    ~StepSequencerStep() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    // Repaints for host changes and advances a flash.
    void refreshDisplay() override;

    // The host value normalised to 0 .. 1 (0 without a host parameter).
    float shownValue() const;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void resized() override {}

    juce::AudioProcessorValueTreeState* state = nullptr;
    juce::RangedAudioParameter* hostParameter = nullptr;
    juce::Colour colour { 0xff00b8f8 };
    bool dragged = false;
    bool wasAboveMinimum = true;
    bool flashing = false;
    int flashFrame = 0;
    float flashAlpha = 0.0f;
    float flashLength = 10.0f;

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void writeNormalised (float normalised);

    HostParameterEdit edit;
    std::atomic<bool> hostChanged { false };
};
