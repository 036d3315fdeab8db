// The plug-in's editor with its preset browser open, on the real processor
// and preset manager, clicked as a user would: a preset whose load fails
// leaves the browser settled after one load request (its row dropped, the
// current preset's row selected), a preset whose file name reads like a
// path loads, and a restored project's preset shown when the browser opens
// asks for no load. The list reports a selection made in code as it
// reports a click, so a browser that asked for the load of every row it
// selects would ask for loads until the stack ran out.

#include "ContainerTestSupport.h"
#include "CountingBrowserDelegate.h"
#include "OverlayEvents.h"
#include "PresetBrowserDriver.h"
#include "UIScaleReset.h"

#include "ui/editor/HeaderActions.h"
#include "ui/editor/PluginHeader.h"

#include "VorlenFXEditor.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// Ways a listed preset's file stops being one before it is clicked.
enum class Loss
{
    removed,
    replacedByAFolder,
    replacedByADanglingLink
};

// A home of its own holding user presets, and a working folder of its
// own, empty: a name read as a relative path would look there.
class PresetBrowserSettlingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        workingFolder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("vorlen-working-" + juce::Uuid().toString());
        ASSERT_TRUE (workingFolder.createDirectory().wasOk());
        previousWorkingFolder = std::filesystem::current_path();
        std::filesystem::current_path (workingFolder.getFullPathName().toStdString());

        ASSERT_TRUE (userFolder().createDirectory().wasOk());

        for (const auto& [name, dryWet] : { std::pair { "Stays", 25 }, { "Removed", 30 }, { "Folder", 31 }, { "Link", 32 }, { "~y", 42 } })
            writePreset (name, dryWet);

        processor = std::make_unique<VorlenFXProcessor>();
        editor = std::make_unique<VorlenFXEditor> (*processor);
        editor->setVisible (true);
        editor->timerCallback();

        header().toggleBrowser();
        ASSERT_TRUE (browser().isVisible());
        counter = std::make_unique<CountingBrowserDelegate> (*browser().delegate);
        browser().delegate = counter.get();

        clickRow (browser().getDirectoryList(), rowOf ("USER", browser().getDirectoryModel()));
        clickPreset ("STAYS");
        ASSERT_EQ (manager().getCurrentPreset()->name, "STAYS");
    }

    void TearDown() override
    {
        browser().delegate = &counter->header;
        editor.reset();
        processor.reset();
        resetUIScale();
        std::filesystem::current_path (previousWorkingFolder);
        workingFolder.deleteRecursively();
    }

    juce::File userFolder() const { return juce::File (home.folder.getFullPathName() + "/Documents/KAVRON/KAVRON Vorlen FX/Presets"); }
    // By hand, not through the framework's reading of names as paths.
    juce::File userFile (const juce::String& name) const { return juce::File (userFolder().getFullPathName() + "/" + name + ".msprs"); }

    void writePreset (const juce::String& name, int dryWet) const
    {
        ASSERT_TRUE (userFile (name).replaceWithText ("<plist version=\"1.0\">\n<dict>\n<key>DryWet</key>\n<real>" + juce::String (dryWet) + "</real>\n</dict>\n</plist>\n"));
    }

    PluginHeader& header() { return editor->getHeader(); }
    PresetBrowser& browser() { return header().getBrowser(); }
    PresetManager& manager() { return *processor->getPresetManager(); }

    float dryWet() const { return ContainerTestSupport::plainValue (*processor, "DryWet"); }

    static int rowOf (const juce::String& name, BrowserListBoxModel& model) { return rowNamed (model, name); }

    void clickRow (juce::ListBox& list, int row) { ASSERT_NE (OverlayEvents::clickListRow (*editor, list, row), nullptr) << "no row " << row; }

    void clickPreset (const juce::String& name) { clickRow (browser().getPresetList(), rowOf (name, browser().getPresetModel())); }

    // The row the list shows selected holds the current preset, and the
    // selected preset is the current one.
    void expectSettledOn (const juce::String& name)
    {
        ASSERT_NE (manager().getCurrentPreset(), nullptr);
        EXPECT_EQ (manager().getCurrentPreset()->name, name);
        EXPECT_EQ (manager().getSelectedPreset(), manager().getCurrentPreset());
        EXPECT_EQ (browser().getPresetList().getLastRowSelected(), rowOf (name, browser().getPresetModel()));
        EXPECT_EQ (browser().getPresetList().getNumSelectedRows(), 1);
    }

    ScopedHome home;
    juce::File workingFolder;
    std::filesystem::path previousWorkingFolder;
    std::unique_ptr<VorlenFXProcessor> processor;
    std::unique_ptr<VorlenFXEditor> editor;
    std::unique_ptr<CountingBrowserDelegate> counter;
};

TEST_F (PresetBrowserSettlingTest, APresetWhoseLoadFailsIsDroppedAndTheSelectionSettles)
{
    const std::pair<const char*, Loss> cases[] = {
        { "Removed", Loss::removed },
        { "Folder", Loss::replacedByAFolder },
        { "Link", Loss::replacedByADanglingLink },
    };

    for (const auto& [fileName, loss] : cases)
    {
        SCOPED_TRACE (fileName);
        const auto name = juce::String (fileName).toUpperCase();
        const auto file = userFile (fileName);
        ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();
        ASSERT_TRUE (file.deleteFile());

        if (loss == Loss::replacedByAFolder)
            ASSERT_TRUE (file.createDirectory().wasOk());
        else if (loss == Loss::replacedByADanglingLink)
            ASSERT_TRUE (file.createSymbolicLink (userFolder().getChildFile ("missing"), true));

        ASSERT_GE (rowOf (name, browser().getPresetModel()), 0) << "the row shows until it is clicked";
        counter->loads = 0;
        clickPreset (name);

        // The click alone: the current preset's row selected again asks for
        // nothing.
        EXPECT_EQ (counter->loads, 1);
        EXPECT_EQ (rowOf (name, browser().getPresetModel()), -1);
        expectSettledOn ("STAYS");
        EXPECT_FLOAT_EQ (dryWet(), 25.0f);

        // The editor's next ticks change nothing more.
        editor->timerCallback();
        editor->timerCallback();
        EXPECT_EQ (counter->loads, 1);
        expectSettledOn ("STAYS");
        EXPECT_EQ (header().getPresetNameButton().getButtonText(), "STAYS");
    }

    EXPECT_EQ (workingFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);
}

TEST_F (PresetBrowserSettlingTest, APresetFileNamedLikeAHomeFolderLoads)
{
    counter->loads = 0;
    clickPreset ("~Y");

    EXPECT_EQ (counter->loads, 1);
    EXPECT_FLOAT_EQ (dryWet(), 42.0f);
    expectSettledOn ("~Y");
    editor->timerCallback();
    EXPECT_EQ (header().getPresetNameButton().getButtonText(), "~Y");
    EXPECT_EQ (workingFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);
}
TEST_F (PresetBrowserSettlingTest, ARestoredPresetThatCannotBeOpenedIsShownWithoutALoadWhenTheBrowserOpens)
{
    clickPreset ("REMOVED");
    ASSERT_EQ (manager().getCurrentPreset()->name, "REMOVED");
    juce::MemoryBlock project;
    processor->getStateInformation (project);
    clickPreset ("STAYS");
    header().toggleBrowser();
    ASSERT_FALSE (browser().isVisible());

    // Listed, but its file gone before the host restores the project.
    ASSERT_TRUE (userFile ("Removed").deleteFile());
    processor->setStateInformation (project.getData(), static_cast<int> (project.getSize()));
    editor->timerCallback();
    EXPECT_FLOAT_EQ (dryWet(), 30.0f);

    counter->loads = 0;
    header().toggleBrowser();
    ASSERT_TRUE (browser().isVisible());
    editor->timerCallback();
    editor->timerCallback();

    EXPECT_EQ (counter->loads, 0);
    expectSettledOn ("REMOVED");
    EXPECT_FLOAT_EQ (dryWet(), 30.0f);
    EXPECT_EQ (header().getPresetNameButton().getButtonText(), "REMOVED");

    // The user's click on another preset loads it, once.
    clickPreset ("FOLDER");
    EXPECT_EQ (counter->loads, 1);
    expectSettledOn ("FOLDER");
}
} // namespace
