#pragma once

// The built bundle hosted in this process through the framework's own VST3
// hosting, its editor in a top-level window on the test display, driven with
// real X input (XTest) and read back from the screen: for the window tests
// that work one editor's preset browser. A derived SetUp calls
// DisplayInputFixture's first, lays out the home the plug-in will read, then
// calls openEditorWindow; its TearDown calls closeEditorWindow first.
//
// Included after the framework's headers and gtest (it brings in Xlib).

#include "EditorSpots.h"
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include "DisplayInputFixture.h"

#include <filesystem>
#include <memory>

class HostedEditorFixture : public DisplayInputFixture<testing::Test>
{
protected:
    // The plug-in created (it lists the user's presets then) and its editor
    // shown and drawn; a fatal failure when either does not come.
    void openEditorWindow();
    void closeEditorWindow();

    // A part of the editor, in screen coordinates.
    juce::Rectangle<int> part (juce::Rectangle<float> fractions) const;
    void click (EditorSpots::Spot spot) const;

    // The editor's page shows in its window.
    bool showsThePage() const;

    // The preset name the plug-in's state holds.
    juce::String stateName() const;

    // A click on the preset's name, and the browser shows over the page.
    void openBrowser() const;

    // A user preset file that sets DryWet alone.
    static void writeDryWetPreset (const std::filesystem::path& file, float dryWetValue);
    // DryWet as the plug-in shows it, and a value as it would show.
    juce::String dryWet() const;
    static juce::String percent (float value);

    std::unique_ptr<HostedPlugin> plugin;
    std::unique_ptr<juce::AudioProcessorEditor> window;
};
