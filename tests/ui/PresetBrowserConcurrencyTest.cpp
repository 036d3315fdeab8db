// The browser at work on the message thread while the category scan reads
// the user's files and the host asks for and restores its state. Meant to
// run under ThreadSanitizer; the work is bounded by rounds, not by time.

#include "OverlayEvents.h"
#include "PresetBrowserDriver.h"

#include "PresetFolders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
juce::String userPresetText (int index)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>Categories</key><array><string>"
           + juce::String (index % 2 == 0 ? "ambient" : "slow")
           + "</string></array><key>DryWet</key><real>"
           + juce::String (index) + "</real></dict></plist>\n";
}

TEST (PresetBrowserConcurrency, FiltersLoadsAndSavesWhileTheScanAndTheHostRun)
{
    ScopedHome home;
    const auto folder = getUserDataFolder ("Presets");
    ASSERT_TRUE (folder.createDirectory().wasOk());

    // Enough files that the scan (a pause per preset) is still running.
    for (int i = 0; i < 60; ++i)
        ASSERT_TRUE (folder.getChildFile ("Scanned " + juce::String (i) + ".msprs").replaceWithText (userPresetText (i)));

    VorlenFXProcessor processor;
    auto& manager = *processor.getPresetManager();
    PresetBrowser browser ({ "ambient", "slow" }, false);
    browser.setBounds (0, 0, 800, 400);
    browser.setVisible (true);
    PresetBrowserDriver driver (manager, browser);

    std::atomic<bool> running { true };
    std::thread host ([&]
                      {
                          for (int turn = 0; running; ++turn)
                          {
                              juce::MemoryBlock state;
                              processor.getStateInformation (state);
                              manager.selectPresetByName (turn % 2 == 0 ? "SOFT PUMP" : "SCANNED 3", false);
                              manager.setRestoredPresetName (manager.getCurrentPresetName());
                          } });

    auto& toggles = browser.getCategoriesSelector().getButtons();
    const juce::String searches[] = { "s", "sc", "scan", "" };

    for (int round = 0; round < 24; ++round)
    {
        OverlayEvents::clickOn (browser, *toggles[static_cast<size_t> (round) % toggles.size()]);
        browser.getSearchField().setText (searches[round % 4], true);
        OverlayEvents::deliverPendingMessages();

        const auto rows = browser.getPresetModel().getNumRows();
        if (rows > 0)
            browser.getPresetList().selectRow (round % rows);

        EXPECT_TRUE (driver.savePresetAs ("Round " + juce::String (round % 3), { "ambient" }).succeeded);
        // The host may have made another preset current since the save: the
        // highlighted one is then not overwritten, and the refusal says why.
        if (browser.getSaveButton().isEnabled())
        {
            const auto overwrite = browser.confirmed (ConfirmDialog::overwriteMode);

            if (! overwrite.succeeded)
            {
                EXPECT_NE (manager.getCurrentPreset(), browser.getHighlightedPreset());
                EXPECT_TRUE (overwrite.reason.isNotEmpty());
            }
        }

        driver.tick();
    }

    running = false;
    host.join();
    manager.waitForBackgroundTasks();
}
} // namespace
