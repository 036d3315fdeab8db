// The open preset browser as a user sees it, at the editor's reference size
// and at 1.5 times that: directories, presets with favourite stars, the
// category toggles, the pack view and a search in progress.

#include "ButtonPainting.h"
#include "ContactSheetCheck.h"
#include "OverlayEvents.h"
#include "PresetBrowserDriver.h"

#include "ui/look/UIColours.h"

#include <gtest/gtest.h>

namespace
{
Preset* findPreset (PresetManager& manager, const juce::String& name)
{
    for (auto* preset : manager.getPresets())
        if (preset->name == name)
            return preset;
    return nullptr;
}

// Two states of one browser: everything listed with a user preset selected,
// then the favourites narrowed by a search.
std::pair<juce::Image, juce::Image> drawBrowser (float ratio)
{
    ButtonPainting::ScopedScale scale (ratio);
    ScopedHome home;
    VorlenFXProcessor processor;
    auto& manager = *processor.getPresetManager();

    PresetBrowser browser ({ "ambient", "slow", "rhythmic", "glitch" }, true);
    browser.setBounds (0, 0, juce::roundToInt (860.0f * ratio), juce::roundToInt (280.0f * ratio));
    browser.setVisible (true);
    PresetBrowserDriver driver (manager, browser);

    for (const auto* name : { "SOFT PUMP", "EIGHTH PUMP", "SLOW TREMOLO" })
        manager.setFavourite (findPreset (manager, name), true);
    manager.saveFavourites();
    manager.savePresetAs ("My Night Pump", { "ambient" });
    driver.refreshPresetLists();
    browser.selectPreset (manager.getSelectedPreset());

    const auto first = ButtonPainting::paint (browser);

    driver.directorySelected (manager.getDirectories()[2]);
    browser.getDirectoryList().selectRow (2);
    browser.getSearchField().setText ("pump", true);
    OverlayEvents::deliverPendingMessages();
    browser.selectPreset (findPreset (manager, "SOFT PUMP"));
    const auto second = ButtonPainting::paint (browser);
    return { first, second };
}
} // namespace

TEST (ContactSheet, PresetBrowser)
{
    const auto [small, smallSearch] = drawBrowser (1.0f);
    const auto [large, largeSearch] = drawBrowser (1.5f);

    const auto gap = 20;
    juce::Image sheet (juce::Image::ARGB, large.getWidth() * 2 + 3 * gap, small.getHeight() + large.getHeight() + 3 * gap, true);
    {
        juce::Graphics g (sheet);
        g.fillAll (juce::Colours::black);
        g.drawImageAt (small, gap, gap);
        g.drawImageAt (smallSearch, 2 * gap + large.getWidth(), gap);
        g.drawImageAt (large, gap, 2 * gap + small.getHeight());
        g.drawImageAt (largeSearch, 2 * gap + large.getWidth(), 2 * gap + small.getHeight());
    }

    // The browser's own box colour fills its corner regions' inside.
    EXPECT_TRUE (ButtonPainting::pixelIs (small, { 857.0f, 140.0f }, juce::Colour (0xe6003d52), 12));

    ASSERT_TRUE (matchesReferenceSheet (sheet, "PresetBrowser"));
}
