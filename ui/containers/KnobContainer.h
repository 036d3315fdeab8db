#pragma once

#include "ui/containers/SliderContainer.h"

#include <atomic>

// A rotary knob bound to one host parameter. A companion display entry, when
// given, shows engine events as a glowing dot at the knob's top-right corner
// that fades over a few ticks.
class KnobContainer : public SliderContainer
{
public:
    KnobContainer (Parameter* parameter, std::string name, std::vector<std::string> labels);

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void refreshDisplay() override;

    void paint (juce::Graphics& g) override;

    // A display-only entry whose live value signals events; set before
    // attachToState.
    ParameterBase* companion = nullptr;
    float glow = 0.0f;

    // One tick of the glow: a new event replaces it, else it fades.
    static float nextGlow (float glow, float event);

private:
    // Takes the companion's pending event (0 when none), leaving 0 behind.
    float takeCompanionEvent();

    std::atomic<float>* companionValue = nullptr;
};
