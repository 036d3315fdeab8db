#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The outline of an attack-decay-sustain-release envelope, drawn over the
// envelope's sliders. It takes no mouse clicks, so the sliders under it keep
// working.
class ADSRShape : public juce::Component
{
public:
    ADSRShape();

    // Each a proportion 0 .. 1 of its slider's range; values outside are
    // drawn clamped and non-finite ones as 0.
    float attack = 0.0f;
    float decay = 0.0f;
    float sustain = 0.0f;
    float release = 0.0f;

    // The closed outline in a width x height area: rise, fall to the
    // sustain level, a plateau a quarter of the width long, then the release.
    static juce::Path outline (float width, float height, float attack, float decay, float sustain, float release);

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ADSRShape)
};
