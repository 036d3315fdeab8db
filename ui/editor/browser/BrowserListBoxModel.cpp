/*
 * Backs a juce::ListBox with a vector of PresetObject pointers that it does not own. It paints
 * each row's background, hands the list one BrowserListBoxItem per visible row, and forwards row
 * selections and star toggles to its delegate. The model is also the delegate of every item it
 * creates, so a star toggle travels from the item to the model and then to the model's delegate.
 */
#include "ui/editor/browser/BrowserListBoxModel.h"

#include "ui/editor/browser/BrowserListBoxItem.h"
#include "ui/look/UIColours.h"

#include <algorithm>

namespace
{
const juce::Colour evenRowColour { 0xff252525 };
const juce::Colour oddRowColour { 0xff2d2d2d };
} // namespace

void BrowserListBoxModel::setRows (std::vector<PresetObject*> newRows)
{
    // The list sees the new count only after its updateContent is called.
    rows = std::move (newRows);
}

int BrowserListBoxModel::indexOf (const PresetObject* object) const
{
    const auto found = std::find (rows.begin(), rows.end(), object);
    return found != rows.end() ? static_cast<int> (found - rows.begin()) : -1;
}

int BrowserListBoxModel::getNumRows()
{
    return static_cast<int> (rows.size());
}

void BrowserListBoxModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    // The list may ask for rows past the end to fill its height; those keep the list's own
    // background.
    if (row < 0 || row >= getNumRows())
        return;

    if (selected)
        g.setColour (UIColours::accent);
    else
        g.setColour (row % 2 == 0 ? evenRowColour : oddRowColour);

    // The one-pixel inset leaves a thin gap between neighbouring rows.
    g.fillRect (1, 1, width - 2, height - 2);
}

juce::Component* BrowserListBoxModel::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    // existing may be null or some other component; the list takes ownership of what is returned,
    // so a component of the wrong type is deleted and replaced.
    auto* item = dynamic_cast<BrowserListBoxItem*> (existing);

    if (item == nullptr)
    {
        delete existing;
        item = new BrowserListBoxItem (this);
    }

    // A row past the end gets null and blanks itself.
    item->setObject (row >= 0 && row < getNumRows() ? rows[static_cast<size_t> (row)] : nullptr);
    return item;
}

void BrowserListBoxModel::selectedRowsChanged (int lastRowSelected)
{
    // The list reports -1 when the selection is cleared; that is not passed on.
    if (lastRowSelected < 0 || lastRowSelected >= getNumRows() || delegate == nullptr)
        return;

    delegate->selectionChanged (this, rows[static_cast<size_t> (lastRowSelected)], lastRowSelected);
}

void BrowserListBoxModel::favouriteToggled (Preset*)
{
    // Only the fact of a change is passed on, not which preset changed.
    if (delegate != nullptr)
        delegate->favouritesChanged();
}
