#pragma once

#include "ui/look/UIColours.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdint>

// The strip under a step's value area: the step's colour with a small icon
// of its curve shape. The owning step copies its shape in, possibly from the
// host's automation thread, hence the atomic.
class CurveSequencerStepFooter : public juce::Component
{
public:
    CurveSequencerStepFooter();

    void paint (juce::Graphics& g) override;

    // The icon of shape code 0..4 inside a footer of the given size; empty
    // for any other code.
    static juce::Path createShapeIcon (int32_t shapeCode, float width, float height);

    std::atomic<int32_t> shape { 0 };
    juce::Colour colour = UIColours::accent;
    bool dimmed = false;

private:
    void drawShapeIcon (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurveSequencerStepFooter)
};
