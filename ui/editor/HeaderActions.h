#pragma once

#include "ui/editor/PluginHeaderDelegate.h"

#include <juce_core/juce_core.h>

#include <vector>

class PluginHeader;
class PluginProcessor;
class PresetManager;

// Carries out what the header and its preset browser ask of the window:
// loads, saves, deletes and filters go to the processor's preset manager
// and come back as the header's and the browser's lists; randomise, undo
// and redo go to the processor. After each of these, and once a tick for
// what changed elsewhere (a host's restore on its own thread), the browser
// shows the manager's current preset. Once a tick it also keeps the header
// in step with the manager and the undo history, and an open browser with
// the favourites every instance shares. Message thread only.
class HeaderActions : public PluginHeaderDelegate
{
public:
    // Connects the header to the processor's preset manager, shows the
    // current preset's name and the stored category filter, and becomes the
    // header's delegate until destroyed. Both belong to the window that
    // owns this and outlive it.
    HeaderActions (PluginHeader& header, PluginProcessor& processor);
    ~HeaderActions() override;

    // Hands the browser the manager's directories and the header its
    // filtered presets.
    void showPresets();
    // Rebuilds the header's list from the manager's filter and shows the
    // current preset in the browser.
    void refreshPresetLists();
    // Once per editor tick: rebuilds the list when the manager changed it
    // (or, with the browser open, another instance the favourites), shows
    // the current preset in the browser when it changed, refreshes the
    // header's name and links and enables undo and redo as the processor's
    // history allows.
    void refresh();

    // PluginHeaderDelegate
    void directorySelected (PresetDirectory* directory) override;
    void loadPreset (Preset* preset) override;
    PresetActionResult savePreset (Preset* preset) override;
    PresetActionResult savePresetAs (juce::String name, std::vector<juce::String> categories) override;
    PresetActionResult deletePreset (Preset* preset) override;
    void setCategoryFilter (std::vector<juce::String> categories) override;
    void setSearchText (juce::String text) override;
    void favouritesChanged() override;
    void randomise() override;
    void undo() override;
    void redo() override;
    void browserOpened() override;
    void browserClosed() override;

private:
    // Clears the manager's currentChanged before it reads the current
    // preset: a change that lands meanwhile is shown at the next tick.
    void selectPresetInBrowser();
    // While the browser is open, a few times a second: shows the favourites
    // other instances stored meanwhile.
    void followStoredFavourites();

    PluginHeader& header;
    PluginProcessor& processor;
    PresetManager* const presetManager;
    juce::uint32 lastFavouritesLook = 0;

    JUCE_DECLARE_NON_COPYABLE (HeaderActions)
};
