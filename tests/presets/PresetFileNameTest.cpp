// Names that the framework would read as paths of their own when made into
// files with getChildFile: "~" is the home folder, "~user" that user's home,
// and "~name" with no such user a path relative to the working folder. As
// user preset files and as pack folders they must be ordinary names through
// every preset path: listed, loaded, saved, overwritten, deleted, starred
// and found again by a host's state, each file inside its own folder,
// nothing in the working folder, no other file touched.

#include "PresetFiles.h"
#include "PresetTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
using namespace presets_test;

// "~root" names a user who exists on every system; "x~" ends in the tilde.
const std::vector<juce::String> tildeNames { "~", "~x", "~root", "~nosuchuser", "x~" };

class PresetFileNameTest : public TemporaryHomeTest
{
protected:
    void SetUp() override
    {
        TemporaryHomeTest::SetUp();
        const auto temporary = juce::File::getSpecialLocation (juce::File::tempDirectory);
        packRoot = temporary.getChildFile ("vorlen-packs-" + juce::Uuid().toString());
        workingFolder = temporary.getChildFile ("vorlen-working-" + juce::Uuid().toString());
        ASSERT_TRUE (packRoot.createDirectory().wasOk());
        ASSERT_TRUE (workingFolder.createDirectory().wasOk());
        ASSERT_TRUE (userPresetFolder().createDirectory().wasOk());

        // A name read as a relative path lands in the working folder: it
        // is an empty one of the test's own.
        previousWorkingFolder = std::filesystem::current_path();
        std::filesystem::current_path (workingFolder.getFullPathName().toStdString());
    }

    void TearDown() override
    {
        std::filesystem::current_path (previousWorkingFolder);
        packRoot.deleteRecursively();
        workingFolder.deleteRecursively();
        TemporaryHomeTest::TearDown();
    }

    // The home, the pack root and the working folder, told apart by a
    // leading "home/", "packs/" or "working/".
    FolderContents everything() const
    {
        FolderContents all;

        for (const auto& [prefix, folder] : { std::pair { "home/", home }, { "packs/", packRoot }, { "working/", workingFolder } })
            for (auto& [path, described] : contentsBelow (folder))
                all[prefix + path] = std::move (described);

        return all;
    }

    // Since the last call (or the first): exactly expected changed.
    void expectChanged (const std::set<std::string>& expected, const char* step)
    {
        auto now = everything();
        EXPECT_EQ (changedPaths (lastSeen, now), expected) << step;
        lastSeen = std::move (now);
    }

    std::string inUserFolder (const juce::String& fileName) const
    {
        return "home/Documents/KAVRON/KAVRON Vorlen FX/Presets/" + fileName.toStdString();
    }

    std::string inProductFolder (const juce::String& fileName) const
    {
        return "home/Documents/KAVRON/KAVRON Vorlen FX/" + fileName.toStdString();
    }

    // Built by hand: the test's own files must not go where the framework
    // would read the names.
    static juce::String pathIn (const juce::File& folder, const juce::String& fileName)
    {
        return folder.getFullPathName() + "/" + fileName;
    }

    static bool hasPreset (PresetManager& manager, const Preset* preset)
    {
        const auto presets = manager.getPresets();
        return std::find (presets.begin(), presets.end(), preset) != presets.end();
    }

    static void writePack (const juce::File& folder, const juce::String& presetFileName, double dryWet)
    {
        ASSERT_TRUE (folder.createDirectory().wasOk());
        ASSERT_TRUE (juce::File (pathIn (folder, presetFileName)).replaceWithText (presetText ({ { "DryWet", dryWet } })));
        ASSERT_TRUE (juce::File (pathIn (folder, "packInfo.plist")).replaceWithText ("<plist><dict><key>PackName</key><string>Named " + folder.getFileName() + "</string></dict></plist>"));

        juce::Image picture (juce::Image::RGB, 4, 3, true);
        juce::MemoryOutputStream png;
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, png));
        ASSERT_TRUE (juce::File (pathIn (folder, "packImage.png")).replaceWithData (png.getData(), png.getDataSize()));
    }

    // Listing, loading, a star, a host's state, overwriting and deleting,
    // for a user preset file named name.
    void exerciseUserPreset (const juce::String& name)
    {
        const auto fileName = name + ".msprs";
        const auto shownName = name.toUpperCase();

        // Copied into the user folder by hand, as a user would.
        ASSERT_TRUE (userPresetFolder().getChildFile ("Plain.msprs").replaceWithText (presetText ({ { "DryWet", 10 } })));
        ASSERT_TRUE (juce::File (pathIn (userPresetFolder(), fileName)).replaceWithText (presetText ({ { "DryWet", 42 } }, { "bass" })));
        auto rig = std::make_unique<ManagerRig> (packRoot);
        auto& manager = *rig->manager;
        auto& processor = rig->processor;
        lastSeen = everything();

        // Listing.
        auto* preset = rig->find (shownName, Preset::Source::user);
        ASSERT_NE (preset, nullptr);
        EXPECT_EQ (preset->path, pathIn (userPresetFolder(), fileName));
        manager.waitForBackgroundTasks();
        EXPECT_EQ (manager.getCategories (preset), std::vector<juce::String> { "bass" });

        // Loading.
        ASSERT_TRUE (manager.loadPreset (preset));
        EXPECT_EQ (getStateValue (processor.state, "DryWet"), 42.0);
        EXPECT_EQ (manager.getCurrentPreset(), preset);
        EXPECT_EQ (manager.getSelectedPreset(), preset);

        // Favourites: stored by directory and name, shown again from the
        // stored text.
        manager.setFavourite (preset, true);
        manager.saveFavourites();
        EXPECT_EQ (FavouritesText::read (processor.storedFavourites), (std::vector<FavouritesText::Entry> { { "USER", shownName } }));
        manager.applyFavourites ({});
        ASSERT_FALSE (manager.isFavourite (preset));
        manager.applyFavourites (processor.storedFavourites);
        EXPECT_TRUE (manager.isFavourite (preset));

        // A host's state names it.
        ASSERT_TRUE (manager.loadPreset (rig->find ("PLAIN", Preset::Source::user)));
        manager.selectRestoredPreset (shownName);
        EXPECT_EQ (manager.getCurrentPreset(), preset);
        EXPECT_EQ (manager.getSelectedPreset(), preset);
        EXPECT_EQ (manager.getCurrentPresetName(), shownName);
        expectChanged ({}, "listing, loading, starring and restoring write nothing");

        // Overwriting, as SAVE does: the preset's own file.
        setStateValue (processor.state, "DryWet", 55);
        ASSERT_TRUE (manager.savePreset (preset));
        expectChanged ({ inUserFolder (fileName) }, "overwriting");
        EXPECT_TRUE (hasPreset (manager, preset)) << "the same file, the same preset";
        ASSERT_TRUE (manager.loadPreset (rig->find ("PLAIN", Preset::Source::user)));
        ASSERT_TRUE (manager.loadPreset (preset));
        EXPECT_EQ (getStateValue (processor.state, "DryWet"), 55.0);

        // Deleting.
        ASSERT_TRUE (manager.deletePreset (preset));
        expectChanged ({ inUserFolder (fileName) }, "deleting");
        EXPECT_FALSE (hasPreset (manager, preset));
        EXPECT_EQ (rig->find (shownName, Preset::Source::user), nullptr);
        EXPECT_EQ (countEntries (workingFolder), 0);
    }

    // Save As under name, over a copy in the legacy folder (which goes),
    // then the next instance.
    void exerciseSaveAs (const juce::String& name)
    {
        const auto fileName = name + ".msprs";
        const auto shownName = name.toUpperCase();
        ASSERT_TRUE (juce::File (pathIn (productFolder(), fileName)).replaceWithText (presetText ({})));
        auto rig = std::make_unique<ManagerRig> (packRoot);
        auto& manager = *rig->manager;
        auto& processor = rig->processor;
        manager.setFavourite (rig->find (shownName, Preset::Source::user), true);
        manager.saveFavourites();
        lastSeen = everything();

        setStateValue (processor.state, "DryWet", 66);
        ASSERT_TRUE (manager.savePresetAs (name, {}));
        expectChanged ({ inUserFolder (fileName), inProductFolder (fileName) }, "saving as");
        auto* saved = manager.getCurrentPreset();
        ASSERT_NE (saved, nullptr);
        EXPECT_EQ (saved->name, shownName);
        EXPECT_EQ (saved->path, pathIn (userPresetFolder(), fileName));
        EXPECT_EQ (manager.getSelectedPreset(), saved);

        // The next instance lists what was saved, and the star stored for
        // the legacy copy marks it.
        const auto storedFavourites = processor.storedFavourites;
        rig.reset();
        ManagerRig next (packRoot);
        auto* listed = next.find (shownName, Preset::Source::user);
        ASSERT_NE (listed, nullptr);
        EXPECT_EQ (listed->path, pathIn (userPresetFolder(), fileName));
        next.manager->applyFavourites (storedFavourites);
        EXPECT_TRUE (next.manager->isFavourite (listed));
        ASSERT_TRUE (next.manager->loadPreset (listed));
        EXPECT_EQ (getStateValue (next.processor.state, "DryWet"), 66.0);
        expectChanged ({}, "the next instance");

        ASSERT_TRUE (next.manager->deletePreset (listed));
        EXPECT_EQ (countEntries (workingFolder), 0);
    }

    // The pack folder named name and its preset of the same name: its
    // information and picture, loading, a star and a host's state.
    void exercisePack (ManagerRig& rig, const juce::String& name)
    {
        const juce::File folder (pathIn (packRoot, name));
        const auto shownName = name.toUpperCase();
        auto* preset = rig.find (shownName, Preset::Source::pack);
        ASSERT_NE (preset, nullptr);
        EXPECT_EQ (preset->path, pathIn (folder, name + ".msprs"));

        // The pack's information and picture, from its own folder.
        auto* directory = preset->directory;
        EXPECT_EQ (directory->name, shownName);
        EXPECT_EQ (directory->path, folder.getFullPathName());
        EXPECT_EQ (directory->packInfo.packName, "Named " + name);
        EXPECT_TRUE (directory->image.isValid());
        EXPECT_EQ (directory->image.getWidth(), 4);

        ASSERT_TRUE (rig.manager->loadPreset (preset));
        EXPECT_EQ (getStateValue (rig.processor.state, "DryWet"), 42.0);

        rig.manager->setFavourite (preset, true);
        rig.manager->saveFavourites();
        const auto stored = FavouritesText::read (rig.processor.storedFavourites);
        EXPECT_NE (std::find (stored.begin(), stored.end(), FavouritesText::Entry { shownName, shownName }), stored.end());

        ASSERT_TRUE (rig.manager->selectPresetByName ("DEFAULT", true));
        rig.manager->selectRestoredPreset (shownName);
        EXPECT_EQ (rig.manager->getCurrentPreset(), preset);
        EXPECT_EQ (rig.manager->getSelectedPreset(), preset);
    }

    juce::File packRoot;
    juce::File workingFolder;
    std::filesystem::path previousWorkingFolder;
    FolderContents lastSeen;
};

TEST_F (PresetFileNameTest, HelperNamesAnEntryOfTheFolderWhateverItsFirstCharacter)
{
    const juce::File folder ("/some/folder");

    for (const auto& name : tildeNames)
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (fileInFolder (folder, name).getFullPathName(), "/some/folder/" + name);
        EXPECT_EQ (fileInFolder (folder, name).getParentDirectory().getFullPathName(), folder.getFullPathName());
        EXPECT_EQ (fileInFolder (folder, name).getFileName(), name);
    }

    EXPECT_EQ (fileInFolder (juce::File ("/"), "~x").getFullPathName(), "/~x");

    // What is no single entry's name names nothing.
    for (const auto* notAName : { "", ".", "..", "a/b", "/abs", "../up" })
        EXPECT_EQ (fileInFolder (folder, notAName).getFullPathName(), "") << notAName;

    EXPECT_EQ (fileInFolder (juce::File(), "x").getFullPathName(), "");
}

TEST_F (PresetFileNameTest, AUserPresetNamedLikeAPathGoesThroughEveryPresetPathInItsFolder)
{
    for (const auto& name : tildeNames)
    {
        SCOPED_TRACE (name);
        exerciseUserPreset (name);
    }
}

TEST_F (PresetFileNameTest, SaveAsUnderANameLikeAPathWritesIntoTheUserFolder)
{
    for (const auto& name : tildeNames)
    {
        SCOPED_TRACE (name);
        exerciseSaveAs (name);
    }
}

TEST_F (PresetFileNameTest, APackFolderNamedLikeAPathIsReadFromItsOwnFolder)
{
    // The home holds a pack's files too: a home read as a pack would list
    // this one.
    writePack (home, "In Home.msprs", 11);

    for (const auto& name : tildeNames)
        writePack (juce::File (pathIn (packRoot, name)), name + ".msprs", 42);

    ManagerRig rig (packRoot);
    auto& manager = *rig.manager;
    lastSeen = everything();

    std::vector<juce::String> packNames;

    for (auto* directory : manager.getDirectories())
        if (directory->getType() == PresetDirectory::Type::pack)
            packNames.push_back (directory->name);

    std::vector<juce::String> expectedNames;

    for (const auto& name : tildeNames)
        expectedNames.push_back (name.toUpperCase());

    std::sort (expectedNames.begin(), expectedNames.end());
    EXPECT_EQ (packNames, expectedNames);
    EXPECT_EQ (rig.find ("IN HOME", Preset::Source::pack), nullptr) << "the home folder was read as a pack";

    for (const auto& name : tildeNames)
    {
        SCOPED_TRACE (name);
        exercisePack (rig, name);
    }

    // The background scan reads the packs' presets by their paths.
    manager.waitForBackgroundTasks();
    expectChanged ({}, "reading packs writes nothing");
    EXPECT_EQ (countEntries (workingFolder), 0);
}

// A file that went between listing and loading: the load fails, the
// preset leaves the catalogue and the selection stays on the current
// preset, for a user preset and a pack preset alike.
TEST_F (PresetFileNameTest, APresetWhoseFileWentIsDroppedAndNeverSelected)
{
    writePack (packRoot.getChildFile ("Pack"), "Packed.msprs", 30);
    ASSERT_TRUE (userPresetFolder().getChildFile ("Mine.msprs").replaceWithText (presetText ({ { "DryWet", 20 } })));
    ASSERT_TRUE (userPresetFolder().getChildFile ("Kept.msprs").replaceWithText (presetText ({ { "DryWet", 25 } })));
    ManagerRig rig (packRoot);
    auto& manager = *rig.manager;

    auto* kept = rig.find ("KEPT", Preset::Source::user);
    ASSERT_TRUE (manager.loadPreset (kept));

    const std::pair<const char*, Preset::Source> cases[] = { { "MINE", Preset::Source::user }, { "PACKED", Preset::Source::pack } };

    for (const auto& [name, source] : cases)
    {
        SCOPED_TRACE (name);
        auto* gone = rig.find (name, source);
        ASSERT_NE (gone, nullptr);
        ASSERT_TRUE (juce::File (gone->path).deleteFile());
        manager.listChanged = false;
        const auto applied = rig.processor.replaceCount;

        EXPECT_FALSE (manager.loadPreset (gone));
        EXPECT_EQ (rig.processor.replaceCount, applied);
        EXPECT_TRUE (manager.listChanged);
        EXPECT_EQ (rig.find (name, source), nullptr);
        EXPECT_EQ (manager.getCurrentPreset(), kept);
        EXPECT_EQ (manager.getSelectedPreset(), kept);
    }

    // The current preset's own file goes: neither current nor selected.
    ASSERT_TRUE (juce::File (kept->path).deleteFile());
    EXPECT_FALSE (manager.loadPreset (kept));
    EXPECT_EQ (rig.find ("KEPT", Preset::Source::user), nullptr);
    EXPECT_EQ (manager.getCurrentPreset(), nullptr);
    EXPECT_EQ (manager.getSelectedPreset(), nullptr);
}
} // namespace
