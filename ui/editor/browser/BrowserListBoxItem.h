#pragma once

#include "ui/editor/browser/BrowserItemButton.h"
#include "ui/editor/browser/BrowserListBoxItemDelegate.h"

#include <juce_gui_basics/juce_gui_basics.h>

// One row of a browser list, drawn over the model's striped background: the
// row's name and its star or directory icon. Clicks on the row itself go
// through to the list, so they select the row; the star takes its own.
class BrowserListBoxItem : public juce::Component
{
public:
    explicit BrowserListBoxItem (BrowserListBoxItemDelegate* itemDelegate);

    // o may be null (a row past the end of the list): the row shows nothing.
    void setObject (PresetObject* o);
    PresetObject* getObject() const noexcept { return object; }
    void onStarClicked();

    void paint (juce::Graphics& g) override;
    void resized() override;

    BrowserItemButton starButton;

private:
    BrowserListBoxItemDelegate* const delegate;
    PresetObject* object = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserListBoxItem)
};
