#include "PresetTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using namespace presets_test;

using PresetManagerStressTest = TemporaryHomeTest;

// The category scan, the message thread's saves, deletes, refreshes and
// filtering, the host's state calls and parameter changes from the audio
// thread, all at once. Meant to run under ThreadSanitizer as well; the
// work is bounded by iteration counts, not by time.
TEST_F (PresetManagerStressTest, ScanSavesDeletesRefreshesAndFilteringAtOnce)
{
    // Enough user files that the scan (4 ms per preset) is still running
    // while the message thread works.
    for (int i = 0; i < 60; ++i)
    {
        const auto file = userPresetFolder().getChildFile ("User " + juce::String (i) + ".msprs");
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (file.replaceWithText (presetText ({}, { "tag" + juce::String (i % 3) })));
    }

    ManagerRig rig (smallFactoryArchive());
    auto& manager = *rig.manager;
    std::atomic<bool> running { true };

    const auto hostStateCalls = [&]
    {
        for (int turn = 0; running; ++turn)
        {
            manager.selectPresetByName (turn % 2 == 0 ? "FOUR LOW" : "STRESS 1", false);
            manager.setRestoredPresetName (manager.getCurrentPresetName());
        }
    };

    const auto parameterChanges = [&]
    {
        while (running)
        {
            manager.modified = true;
            manager.nameChanged = true;
            std::this_thread::yield();
        }
    };

    std::thread host (hostStateCalls);
    std::thread audio (parameterChanges);

    for (int round = 0; round < 40; ++round)
    {
        const auto name = "Stress " + juce::String (round % 4);
        setStateValue (rig.processor.state, "DryWet", round);
        EXPECT_TRUE (manager.savePresetAs (name, { "stress" }));

        for (auto* preset : manager.getFilteredPresets())
            if (preset->source == Preset::Source::user && preset->name == ("USER " + juce::String (round)))
                EXPECT_TRUE (manager.deletePreset (preset));

        manager.setFavourite (manager.getPresets()[static_cast<size_t> (round) % manager.getPresets().size()], true);
        manager.saveFavourites();
        manager.directoryContentChanged();
        manager.performRefreshIfPending();
        manager.setSearchText (round % 2 == 0 ? "user" : "");
        manager.setCategoryFilter (round % 3 == 0 ? std::vector<juce::String> { "tag1" } : std::vector<juce::String> {});

        for (auto* preset : manager.getFilteredPresets())
            (void) manager.getCategories (preset);

        manager.loadPreset (manager.getFilteredPresets().empty() ? nullptr : manager.getFilteredPresets().front());
    }

    running = false;
    host.join();
    audio.join();
    manager.waitForBackgroundTasks();

    manager.setSearchText ({});
    manager.setCategoryFilter ({});
    manager.setDirectoryFilter (manager.getUserDirectory());
    EXPECT_EQ (manager.getFilteredPresets().size(), 60u - 40u + 4u);
}
} // namespace
