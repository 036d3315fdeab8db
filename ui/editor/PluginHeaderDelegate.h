#pragma once

#include "ui/editor/browser/PresetActionResult.h"

#include <juce_core/juce_core.h>

#include <vector>

class Preset;
class PresetDirectory;

// Carries out what the header and its preset browser ask for (the editor,
// and through it the preset manager and the processor).
class PluginHeaderDelegate
{
public:
    virtual ~PluginHeaderDelegate() = default;

    virtual void directorySelected (PresetDirectory* directory) = 0;
    virtual void loadPreset (Preset* preset) = 0;
    // Overwrites preset's own file with the current parameters.
    virtual PresetActionResult savePreset (Preset* preset) = 0;
    virtual PresetActionResult savePresetAs (juce::String name, std::vector<juce::String> categories) = 0;
    virtual PresetActionResult deletePreset (Preset* preset) = 0;
    virtual void setCategoryFilter (std::vector<juce::String> categories) = 0;
    virtual void setSearchText (juce::String text) = 0;
    virtual void favouritesChanged() = 0;
    virtual void randomise() = 0;
    virtual void undo() = 0;
    virtual void redo() = 0;
    // The user opened the browser with the preset-name button.
    virtual void browserOpened() = 0;
    // The user closed the browser with the preset-name button.
    virtual void browserClosed() = 0;
};
