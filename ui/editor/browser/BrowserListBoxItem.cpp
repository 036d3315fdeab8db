/*
 * Draws one list row, with the object's name to the right of its BrowserItemButton, and turns star
 * clicks into favourite changes. setObject gives the same object to the button and switches the
 * button between an inert directory icon and a clickable preset toggle. onStarClicked writes the
 * toggle state back to the preset and then tells the delegate.
 */
#include "ui/editor/browser/BrowserListBoxItem.h"

#include "ui/look/UIFonts.h"

#include "Preset.h"

BrowserListBoxItem::BrowserListBoxItem (BrowserListBoxItemDelegate* itemDelegate)
    : delegate (itemDelegate)
{
    setInterceptsMouseClicks (false, true);
    addAndMakeVisible (starButton);
    starButton.onClick = [this]
    { onStarClicked(); };
}

void BrowserListBoxItem::setObject (PresetObject* o)
{
    object = o;
    starButton.object = o;

    if (o == nullptr)
    {
        repaint();
        return;
    }

    if (o->kind == PresetObject::Kind::directory)
    {
        // Disabled and transparent to clicks, so a click on a directory's icon reaches the list
        // and selects the row.
        starButton.setEnabled (false);
        starButton.setInterceptsMouseClicks (false, false);
    }
    else
    {
        starButton.setEnabled (true);
        starButton.setInterceptsMouseClicks (true, false);
        // dontSendNotification keeps this sync from firing onClick and writing the favourite back.
        starButton.setToggleState (static_cast<Preset*> (o)->favourite, juce::dontSendNotification);
    }

    repaint();
}

void BrowserListBoxItem::onStarClicked()
{
    if (object == nullptr || object->kind != PresetObject::Kind::preset)
        return;

    auto* preset = static_cast<Preset*> (object);
    // A juce::ToggleButton flips its own state before onClick runs, so this is already the new
    // value.
    preset->setFavourite (starButton.getToggleState());

    if (delegate != nullptr)
        delegate->favouriteToggled (preset);
}

void BrowserListBoxItem::resized()
{
    const auto h = getHeight();
    // A square inset by one pixel: h = 24 gives a 22x22 button at (1, 1).
    starButton.setBounds (1, 1, h - 2, h - 2);
}

void BrowserListBoxItem::paint (juce::Graphics& g)
{
    if (object == nullptr)
        return;

    const auto w = getWidth();
    const auto h = getHeight();
    g.setColour (juce::Colours::white);
    g.setFont (getEmbeddedFont().withHeight (0.75f * static_cast<float> (h)));
    // The text starts past the star square plus a 4-pixel gap: for w = 200 and h = 24 it is drawn
    // at x = 28, 172 wide and 22 high, in an 18-pixel font.
    g.drawText (object->name, h + 4, 1, w - h - 4, h - 2, juce::Justification::left, true);
}
