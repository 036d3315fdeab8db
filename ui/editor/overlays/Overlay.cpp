/*
 * Draws the background colour as a rounded box over contentArea at the alpha given by opacity, and
 * hides itself on Escape or on a press outside that box. resized resets contentArea to the full
 * bounds, so a smaller box must be set after it.
 */
#include "ui/editor/overlays/Overlay.h"

#include "ui/look/UIColours.h"

#include <cmath>

void Overlay::resized()
{
    contentArea = getLocalBounds();
}

void Overlay::paint (juce::Graphics& g)
{
    // opacity is clamped to 0–1 and rounded, so 0.5 gives 128.
    const auto alpha = opacity <= 0.0f ? 0 : (opacity >= 1.0f ? 255 : static_cast<int> (std::lround (opacity * 255.0f)));
    const auto box = contentArea.toFloat();
    g.setColour (UIColours::background.withAlpha (static_cast<juce::uint8> (alpha)));
    g.fillRoundedRectangle (box, 0.015f * box.getHeight());
}

bool Overlay::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey)
        return false;

    setVisible (false);
    return true;
}

void Overlay::mouseDown (const juce::MouseEvent& event)
{
    const auto x = event.x;
    const auto y = event.y;
    const auto outside = x < contentArea.getX() || y < contentArea.getY() || x >= contentArea.getRight()
                         || y >= contentArea.getBottom();
    if (outside)
        setVisible (false);
}
