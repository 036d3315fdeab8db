/*
 * Draws text buttons, toggle buttons and labels for a LookAndFeel. Text buttons get a rounded fill
 * in their own colour, chosen by pressed and hover state, plus a fixed two-pixel outline. Toggles
 * get a pill inset by innerToggleArea, with an optional outline and white centred text. Fonts are
 * sized from the component's height.
 */
#include "ui/look/PresetButtonLookAndFeel.h"

#include "ui/look/UIFonts.h"

namespace
{
// Highlighting lifts a button's colour only slightly: the shell's buttons
// sit close together and a strong change would flicker across a list.
juce::Colour highlightedIf (bool highlighted, juce::Colour colour)
{
    return highlighted ? colour.brighter (0.08f) : colour;
}

// The area inside a two-pixel margin left and right and a one-pixel margin
// top and bottom; a button too small for it gets an empty area.
juce::Rectangle<float> innerToggleArea (int width, int height)
{
    // The size guards stop the width or height going negative. A button 3 pixels wide gets width 0
    // rather than -1.
    const auto innerWidth = width < 5 ? 0 : width - 4;
    const auto innerHeight = height < 3 ? 0 : height - 2;
    return { 2.0f, 1.0f, static_cast<float> (innerWidth), static_cast<float> (innerHeight) };
}
} // namespace

void PresetButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool highlighted, bool down)
{
    // A pressed button uses its on colour with no highlight. Otherwise the normal colour is lifted
    // only while hovered.
    const auto colour = down ? button.findColour (juce::TextButton::buttonOnColourId)
                             : highlightedIf (highlighted, button.findColour (juce::TextButton::buttonColourId));
    const auto area = button.getLocalBounds().toFloat();
    // The corner is a quarter of the height in whole pixels: a height of 30 gives 7.
    const auto cornerSize = static_cast<float> (button.getHeight() / 4);

    g.setColour (colour);
    g.fillRoundedRectangle (area, cornerSize);

    const auto outlineColour = button.findColour (juce::TextButton::textColourOnId);
    // The outline is darkened when the button is disabled, so the enabled state shows even where
    // the fill is the same.
    g.setColour (button.isEnabled() ? outlineColour : outlineColour.darker (0.4f));
    g.drawRoundedRectangle (area, cornerSize, 2.0f);
}

juce::Font PresetButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // The embedded font is sized to 70 % of the button height.
    return getEmbeddedFont().withHeight (0.7f * static_cast<float> (buttonHeight));
}

void PresetButtonLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool)
{
    const auto area = innerToggleArea (button.getWidth(), button.getHeight());
    // Half the inner height, truncated to an integer, rounds the ends into a pill.
    const auto cornerSize = static_cast<float> (static_cast<int> (area.getHeight()) / 2);
    const auto fillId = button.getToggleState() ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId;

    g.setColour (highlightedIf (highlighted, button.findColour (fillId)));
    g.fillRoundedRectangle (area, cornerSize);

    const auto outlineColour = button.findColour (juce::TextButton::textColourOffId);
    // An outline colour of fully transparent black turns the outline off entirely.
    if (outlineColour != juce::Colour (0x00000000))
    {
        g.setColour (outlineColour);
        g.drawRoundedRectangle (area, cornerSize, 0.04f * area.getHeight());
    }

    auto font = getScaledFont();
    // The font keeps its own height unless that exceeds 60 % of the area. The floor of 0.1 stops
    // an empty area from giving a zero height.
    font.setHeight (juce::jlimit (0.1f, 10000.0f, juce::jmin (font.getHeight(), 0.6f * area.getHeight())));
    g.setFont (font);
    g.setColour (juce::Colours::white);
    // The text may wrap onto at most two lines inside the inner area.
    g.drawFittedText (button.getButtonText(), area.toNearestInt(), juce::Justification::centred, 2);
}

juce::Font PresetButtonLookAndFeel::getLabelFont (juce::Label& label)
{
    // Labels take 80 % of their height, larger than the 70 % used for text buttons.
    return getEmbeddedFont().withHeight (0.8f * static_cast<float> (label.getHeight()));
}
