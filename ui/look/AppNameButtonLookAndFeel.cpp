/*
 * Draws the header button's text inside an area inset 2 px on each side: the product name in white
 * at the top left and the version in the accent colour at the bottom left. The version comes from
 * a macro that the build must define.
 */
#include "ui/look/AppNameButtonLookAndFeel.h"

#include "ui/look/UIColours.h"
#include "ui/look/UIFonts.h"

// The build passes the project's version, so the header never shows a stale one.
#ifndef VORLEN_VERSION_TEXT
#error "VORLEN_VERSION_TEXT must be defined by the build"
#endif

namespace
{
void drawLine (juce::Graphics& g, const juce::String& text, juce::Colour colour, float height, juce::Rectangle<int> area, juce::Justification justification)
{
    g.setColour (colour);
    g.setFont (getEmbeddedFont().withHeight (juce::jlimit (0.1f, 10000.0f, height)));
    g.drawFittedText (text, area, justification, 2);
}
} // namespace

juce::String AppNameButtonLookAndFeel::versionText()
{
    return juce::String ("v") + VORLEN_VERSION_TEXT;
}

void AppNameButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // Sizes below 5 give 0 rather than a negative size. A 40 px button gives a 36 px area, so the
    // name is 25.92 px high and the version 15.12 px.
    const auto innerSize = [] (int size)
    { return size < 5 ? 0 : size - 4; };
    const auto area = juce::Rectangle<int> (2, 2, innerSize (button.getWidth()), innerSize (button.getHeight()));
    const auto innerHeight = static_cast<float> (area.getHeight());

    drawLine (g, productName, juce::Colours::white, 0.72f * innerHeight, area, juce::Justification::topLeft);
    drawLine (g, versionText(), UIColours::accent, 0.42f * innerHeight, area, juce::Justification::bottomLeft);
}
