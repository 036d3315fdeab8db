#pragma once

#include "ui/look/UIView.h"

#include <cstdint>

class SampleCursorDelegate;

// A draggable bracket over the sample: kind 0 opens a region (its upright
// on the left, at its position), kind 1 closes one (upright on the right).
// It fades from its upright towards the region.
class SampleCursor : public UIView
{
public:
    SampleCursor (int32_t cursorKind, int32_t cursorIndex, juce::Colour cursorColour, SampleCursorDelegate* cursorDelegate);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    int32_t kind = 0;
    // A proportion 0..1 of the parent's width.
    float position = 0.0f;
    int32_t index = 0;
    bool pressed = false;
    SampleCursorDelegate* delegate = nullptr;
};
