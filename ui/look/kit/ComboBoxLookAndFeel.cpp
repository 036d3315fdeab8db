/*
 * Draws the kit's drop-down list. The combo box itself paints nothing and places no text. Its
 * popup gets a tinted background, white section headers, and items drawn as coloured bars with
 * centred white text or an icon, spread over enough columns to keep each column near twenty items
 * tall. itemColour picks a bar's shade from the item's own colour or from menuColour, and
 * largeFont switches the popup text between two sizes.
 */
#include "ui/look/kit/ComboBoxLookAndFeel.h"

#include "ui/look/UIFonts.h"

namespace
{
constexpr int itemsPerColumn = 20;
constexpr juce::uint8 itemAlpha = 0xb2;

juce::uint8 brightened (juce::uint8 channel)
{
    // Keeps five sixths of the channel's distance from white, so it moves a sixth of the way
    // toward white. Example: 128 gives 255 - 127 * 0.8333 = 149.2, stored as 149.
    return static_cast<juce::uint8> (255.0f - static_cast<float> (255 - channel) * 0.8333333f);
}
} // namespace

void ComboBoxLookAndFeel::drawComboBox (juce::Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&)
{
}

juce::Font ComboBoxLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return getEmbeddedFont().withHeight (20.0f);
}

void ComboBoxLookAndFeel::positionComboBoxText (juce::ComboBox&, juce::Label&)
{
}

juce::PopupMenu::Options ComboBoxLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    // This gives one column more than whole multiples of itemsPerColumn: 19 items give 1 column,
    // 20 give 2 and 45 give 3.
    return LookAndFeel_V4::getOptionsForComboBoxPopupMenu (box, label)
        .withMinimumNumColumns (box.getNumItems() / itemsPerColumn + 1);
}

void ComboBoxLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (UIColours::background);
    // Over the plain background, a vertical gradient of menuColour fades from alpha 0x40 at the
    // top to 0x0d at the bottom.
    g.setGradientFill (juce::ColourGradient (menuColour.withAlpha (static_cast<juce::uint8> (0x40)), 0.0f, 0.0f, menuColour.withAlpha (static_cast<juce::uint8> (0x0d)), 0.0f, static_cast<float> (height), false));
    g.fillRect (0, 0, width, height);
}

juce::Colour ComboBoxLookAndFeel::itemColour (juce::Colour base, bool isHighlighted, bool isTicked)
{
    // Ticked items keep the base colour, and every branch ends with its alpha replaced by
    // itemAlpha. Example: base (200, 100, 40) gives (209, 125, 75) when highlighted and (100, 50,
    // 20) when plain.
    auto colour = base;
    if (! isTicked)
    {
        if (isHighlighted)
            colour = juce::Colour (brightened (base.getRed()), brightened (base.getGreen()), brightened (base.getBlue()), base.getAlpha());
        else
            colour = juce::Colour (static_cast<juce::uint8> (base.getRed() / 2),
                                   static_cast<juce::uint8> (base.getGreen() / 2),
                                   static_cast<juce::uint8> (base.getBlue() / 2),
                                   base.getAlpha());
    }
    return colour.withAlpha (itemAlpha);
}

void ComboBoxLookAndFeel::drawPopupMenuItem (juce::Graphics& g,
                                             const juce::Rectangle<int>& area,
                                             bool,
                                             bool,
                                             bool isHighlighted,
                                             bool isTicked,
                                             bool,
                                             const juce::String& text,
                                             const juce::String&,
                                             const juce::Drawable* icon,
                                             const juce::Colour* textColour)
{
    // A per-item colour wins over menuColour. The separator, active and sub-menu flags are
    // ignored, so every entry draws the same way.
    g.setColour (itemColour (textColour != nullptr ? *textColour : menuColour, isHighlighted, isTicked));
    g.fillRect (area);

    if (icon != nullptr)
    {
        // An icon replaces the text. It is fitted, centred, into a rectangle of the item's size,
        // and the text is skipped.
        icon->drawWithin (g, juce::Rectangle<float> (0.0f, 0.0f, static_cast<float> (area.getWidth()), static_cast<float> (area.getHeight())), juce::RectanglePlacement::centred, 1.0f);
        return;
    }

    g.setColour (juce::Colours::white);
    g.setFont (getPopupMenuFont());
    // The text is drawn on one line with a minimum scale of 1.0, so it is never squeezed
    // horizontally.
    g.drawFittedText (text, area, juce::Justification::centred, 1, 1.0f);
}

void ComboBoxLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area, const juce::String& sectionName)
{
    g.setColour (juce::Colours::white);
    g.setFont (getPopupMenuFont());
    g.drawText (sectionName, area, juce::Justification::centredLeft, true);
}

juce::Font ComboBoxLookAndFeel::getPopupMenuFont()
{
    return getEmbeddedFont().withHeight (largeFont ? 46.0f : 22.0f);
}
