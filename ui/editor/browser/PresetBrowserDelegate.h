#pragma once

#include "ui/editor/browser/PresetActionResult.h"

#include <juce_core/juce_core.h>

#include <vector>

class Preset;
class PresetDirectory;

// Carries out what the user asks for in the preset browser (the header, and
// through it the editor and the preset manager). The browser decides nothing
// about presets itself.
class PresetBrowserDelegate
{
public:
    virtual ~PresetBrowserDelegate() = default;

    virtual void directorySelected (PresetDirectory* directory) = 0;
    // Asked only for a user's click or key on a preset row. A preset whose
    // file cannot be opened any more is passed on too, so that the catalogue
    // learns it: it loads nothing, and the owner rebuilds the rows and shows
    // the selected preset (or none) before it returns, as the catalogue may
    // have deleted the presets of rows the browser still holds.
    virtual void loadPreset (Preset* preset) = 0;
    // Overwrites the current preset. The browser asks only while a user
    // preset is shown; with nothing current it opens the save-as dialog.
    virtual PresetActionResult savePreset() = 0;
    virtual PresetActionResult savePresetAs (juce::String name, std::vector<juce::String> categories) = 0;
    virtual PresetActionResult deletePreset() = 0;
    virtual void setCategoryFilter (std::vector<juce::String> categories) = 0;
    virtual void setSearchText (juce::String text) = 0;
    virtual void favouritesChanged() = 0;
    virtual void showAbout() = 0;
    // The preset's categories, read under the catalogue's guard (the
    // background scan writes them).
    virtual std::vector<juce::String> getPresetCategories (const Preset* preset) = 0;
};
