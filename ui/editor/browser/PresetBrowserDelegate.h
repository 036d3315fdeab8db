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
    // Overwrites preset, the user preset the browser highlights, with the
    // current sound: its own file, the one it was loaded from, and no other.
    // With none highlighted the browser opens the save-as dialog instead.
    virtual PresetActionResult savePreset (Preset* preset) = 0;
    virtual PresetActionResult savePresetAs (juce::String name, std::vector<juce::String> categories) = 0;
    // Deletes preset, the user preset the browser highlights.
    virtual PresetActionResult deletePreset (Preset* preset) = 0;
    virtual void setCategoryFilter (std::vector<juce::String> categories) = 0;
    virtual void setSearchText (juce::String text) = 0;
    virtual void favouritesChanged() = 0;
    virtual void showAbout() = 0;
    // The preset's categories, read under the catalogue's guard (the
    // background scan writes them).
    virtual std::vector<juce::String> getPresetCategories (const Preset* preset) = 0;
};
