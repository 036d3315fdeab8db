#pragma once

#include "ui/editor/browser/BrowserListBoxItemDelegate.h"
#include "ui/editor/browser/BrowserListBoxModelDelegate.h"

#include "PresetObject.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// The rows of one of the preset browser's lists (directories or presets):
// a striped background per row, a BrowserListBoxItem on top, and every
// newly selected row reported to the delegate.
class BrowserListBoxModel : public juce::ListBoxModel
    , public BrowserListBoxItemDelegate
{
public:
    void setRows (std::vector<PresetObject*> newRows);
    const std::vector<PresetObject*>& getRows() const noexcept { return rows; }
    // The first row holding object; -1 when there is none.
    int indexOf (const PresetObject* object) const;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;
    void selectedRowsChanged (int lastRowSelected) override;

    void favouriteToggled (Preset* preset) override;

    // Calls are skipped while it is null.
    BrowserListBoxModelDelegate* delegate = nullptr;

private:
    std::vector<PresetObject*> rows;
};
