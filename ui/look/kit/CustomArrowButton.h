#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// An arrow button with its own triangle: a 5-pixel margin left and right,
// centred vertically, a soft shadow, and a one-pixel nudge while pressed.
class CustomArrowButton : public juce::ArrowButton
{
public:
    // direction: a fraction of a full turn; 0 points right, 0.5 left.
    CustomArrowButton (const juce::String& name, float direction, juce::Colour arrowColour);

    void paintButton (juce::Graphics& g, bool isHighlighted, bool isDown) override;

    // The triangle as drawn at the current size, empty when the button is
    // too narrow to hold one.
    juce::Path arrowShape (bool isDown) const;

    juce::Colour colour;
    juce::Path arrowPath;
};
