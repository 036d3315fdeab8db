#pragma once

#include "ui/editor/browser/PresetBrowser.h"

#include "PresetManager.h"
#include "VorlenFXProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdlib>
#include <memory>

// Sets HOME to a new empty folder for as long as it lives.
class ScopedHome
{
public:
    ScopedHome()
        : previous (juce::SystemStats::getEnvironmentVariable ("HOME", {}))
        , folder (juce::File::createTempFile ("browser-home"))
    {
        folder.createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedHome()
    {
        setenv ("HOME", previous.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    ScopedHome (const ScopedHome&) = delete;
    ScopedHome& operator= (const ScopedHome&) = delete;

    const juce::String previous;
    const juce::File folder;
};

// The first row of model holding a preset or directory called name; -1
// when none does.
inline int rowNamed (BrowserListBoxModel& model, const juce::String& name)
{
    const auto& rows = model.getRows();

    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->name == name)
            return static_cast<int> (i);

    return -1;
}

// What the header and the editor do with the browser's requests, on the
// real processor and preset manager: the browser's tests drive it through
// this owner, as the plug-in window does.
class PresetBrowserDriver : public PresetBrowserDelegate
{
public:
    PresetBrowserDriver (PresetManager& presetManager, PresetBrowser& presetBrowser)
        : manager (presetManager)
        , browser (presetBrowser)
    {
        browser.delegate = this;
        browser.setDirectories (manager.getDirectories());
        refreshPresetLists();
    }

    ~PresetBrowserDriver() override { browser.delegate = nullptr; }

    // The editor's timer step for the browser: a list the catalogue changed
    // is rebuilt, and a current preset that changed is shown.
    void tick()
    {
        manager.performRefreshIfPending();

        if (manager.listChanged.exchange (false))
            refreshPresetLists();
        else if (manager.currentChanged.exchange (false))
            browser.selectPreset (manager.getCurrentPreset());
    }

    void refreshPresetLists()
    {
        browser.setPresets (manager.getFilteredPresets());
        showCurrentPreset();
    }

    void showCurrentPreset()
    {
        manager.currentChanged = false;
        browser.selectPreset (manager.getCurrentPreset());
    }

    void directorySelected (PresetDirectory* directory) override
    {
        manager.setDirectoryFilter (directory);
        refreshPresetLists();
    }

    // A load that found the file unopenable deleted presets the rows still
    // hold: they are rebuilt before this returns.
    void loadPreset (Preset* preset) override
    {
        manager.loadPreset (preset);

        if (manager.listChanged.exchange (false))
            refreshPresetLists();
        else
            showCurrentPreset();
    }

    PresetActionResult savePreset (Preset* preset) override
    {
        if (preset == nullptr || preset != manager.getCurrentPreset())
            return PresetActionResult::failure ("There is no preset to overwrite.");

        ++saveRequests;

        if (! manager.savePreset (preset))
            return PresetActionResult::failure ("The preset's own file could not be written.");

        refreshPresetLists();
        return PresetActionResult::success();
    }

    PresetActionResult savePresetAs (juce::String name, std::vector<juce::String> categories) override
    {
        ++saveRequests;

        if (! manager.savePresetAs (name, categories))
            return PresetActionResult::failure ("The preset could not be written to the user preset folder.");

        browser.setPresets (manager.getFilteredPresets());

        manager.selectPresetByName (name.toUpperCase(), true);
        showCurrentPreset();
        return PresetActionResult::success();
    }

    PresetActionResult deletePreset (Preset* preset) override
    {
        if (preset == nullptr || preset != manager.getCurrentPreset() || ! manager.deletePreset (preset))
            return PresetActionResult::failure ("The preset could not be deleted.");

        refreshPresetLists();
        return PresetActionResult::success();
    }

    void setCategoryFilter (std::vector<juce::String> categories) override
    {
        manager.setCategoryFilter (std::move (categories));
        refreshPresetLists();
    }

    void setSearchText (juce::String text) override
    {
        manager.setSearchText (text);
        refreshPresetLists();
    }

    void favouritesChanged() override
    {
        refreshPresetLists();
        manager.saveFavourites();
    }

    void showAbout() override {}

    std::vector<juce::String> getPresetCategories (const Preset* preset) override
    {
        return manager.getCategories (preset);
    }

    PresetManager& manager;
    PresetBrowser& browser;
    int saveRequests = 0;
};
