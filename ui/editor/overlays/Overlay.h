#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A panel laid over the page below the header: a dark, partly transparent
// rounded box that hides itself when pressed beside that box.
class Overlay : public juce::Component
{
public:
    void mouseDown (const juce::MouseEvent& event) override;
    // Escape hides the overlay, as a press beside its box does.
    bool keyPressed (const juce::KeyPress& key) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // The box that is drawn and that a press must hit.
    juce::Rectangle<int> contentArea;

    // Alpha of the box this base draws; overlays that draw their own box
    // leave it alone.
    float opacity = 0.0f;
};
