#pragma once

#include "ui/editor/browser/PresetBrowserDelegate.h"

// Passes every request of a browser on to the delegate it had (the
// header), counting the loads it asks for: a test that sets it in between
// tells the loads the user asked for from those the browser made itself.
class CountingBrowserDelegate : public PresetBrowserDelegate
{
public:
    explicit CountingBrowserDelegate (PresetBrowserDelegate& target)
        : header (target)
    {
    }

    void directorySelected (PresetDirectory* directory) override { header.directorySelected (directory); }
    void loadPreset (Preset* preset) override
    {
        ++loads;
        header.loadPreset (preset);
    }
    PresetActionResult savePreset (Preset* preset) override { return header.savePreset (preset); }
    PresetActionResult savePresetAs (juce::String name, std::vector<juce::String> categories) override { return header.savePresetAs (name, categories); }
    PresetActionResult deletePreset (Preset* preset) override { return header.deletePreset (preset); }
    void setCategoryFilter (std::vector<juce::String> categories) override { header.setCategoryFilter (categories); }
    void setSearchText (juce::String text) override { header.setSearchText (text); }
    void favouritesChanged() override { header.favouritesChanged(); }
    void showAbout() override { header.showAbout(); }
    std::vector<juce::String> getPresetCategories (const Preset* preset) override { return header.getPresetCategories (preset); }

    PresetBrowserDelegate& header;
    int loads = 0;
};
