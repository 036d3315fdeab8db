#pragma once

#include "PresetObject.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The small square at the left of a browser row: the favourite star of a
// preset (a toggle) or the type icon of a directory.
class BrowserItemButton : public juce::ToggleButton
{
public:
    void paint (juce::Graphics& g) override;

    // The row's object; null for a row past the end of the list.
    PresetObject* object = nullptr;

private:
    void paintDirectoryIcon (juce::Graphics& g, juce::Path& path);
    void paintPresetStar (juce::Graphics& g, juce::Path& path);
};
