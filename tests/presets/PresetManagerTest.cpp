/*
 * Exercises PresetManager through ManagerRig, which pairs a manager with a test processor over a
 * small factory archive inside a temporary home. The tests cover building the catalogue, loading
 * and selecting by name, filtering, saving, deleting, and reading and writing favourites. Each
 * test writes its preset files before making the rig, because the catalogue is built when the rig
 * is made. Later changes reach the manager only after directoryContentChanged followed by
 * performRefreshIfPending. The processor's replaceCount, stored favourites text and load and save
 * counters show whether the manager applied state or wrote settings. Several tests take snapshots
 * of the home before and after a save to prove exactly one file, or none, changed.
 */
#include "InputGuard.h"
#include "PresetFiles.h"
#include "PresetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>

namespace
{
using namespace presets_test;
using Source = Preset::Source;
using Names = std::vector<juce::String>;

// Adds helpers on top of the temporary home fixture; makeRig builds a fresh manager, so any files
// written before it are what that rig's first scan sees.
class PresetManagerTest : public TemporaryHomeTest
{
protected:
    std::unique_ptr<ManagerRig> makeRig() { return std::make_unique<ManagerRig> (smallFactoryArchive()); }

    static void writeFile (const juce::File& file, const juce::String& text)
    {
        // Parent folders are created first so a file can be placed at any depth; an ASSERT failure
        // here returns only from this helper, not from the calling test.
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (file.replaceWithText (text));
    }

    // The listed user preset read from file; null when none is.
    static Preset* userPresetReadFrom (PresetManager& manager, const juce::File& file)
    {
        // Matching by full path instead of by name tells apart presets that show alike, such as
        // Bass.msprs and BASS.msprs.
        for (auto* preset : manager.getPresets())
            if (preset->source == Source::user && preset->path == file.getFullPathName())
                return preset;

        return nullptr;
    }

    juce::StringArray filesUnderHome() const
    {
        juce::StringArray paths;

        // Recursive listing of files and folders, sorted case-sensitively so that two snapshots
        // compare equal whatever order the iterator yields.
        for (const auto& entry : juce::RangedDirectoryIterator (home, true, "*", juce::File::findFilesAndDirectories))
            paths.add (entry.getFile().getFullPathName());

        paths.sort (false);
        return paths;
    }
};

TEST_F (PresetManagerTest, InitialiseBuildsTheCatalogueAndLoadsDefault)
{
    writeFile (userPresetFolder().getChildFile ("My Preset.msprs"), presetText ({ { "DryWet", 20 } }, { "Lead" }));
    writeFile (productFolder().getChildFile ("Old One.msprs"), presetText ({}));
    const auto rig = makeRig();
    auto& manager = *rig->manager;

    // DEFAULT leads, then names in sort order, where a leading space and a dash come before
    // letters; the legacy file in the product folder is listed as OLD ONE, and every name shows
    // upper case.
    EXPECT_EQ (rig->names (manager.getPresets()),
               (Names { "DEFAULT", " MAJOR OCTAVE DOWN", "-INIT DELAY", "-INIT LOW PASS", "FOUR LOW", "MY PRESET", "OLD ONE", "RISE R" }));

    Names directoryNames;

    for (auto* directory : manager.getDirectories())
    {
        directoryNames.push_back (directory->name);
        // A directory's delegate is the manager exactly when its type is pack, and null otherwise.
        EXPECT_EQ (directory->delegate, directory->getType() == PresetDirectory::Type::pack ? &manager : nullptr);
    }

    // The three fixed directories come first, followed by the factory directories.
    EXPECT_EQ (directoryNames, (Names { "ALL", "USER", "FAVOURITES", "A. LOW PASS", "F. PITCH", "K. DELAY" }));

    auto* fourLow = rig->find ("FOUR LOW", Source::factory);
    ASSERT_NE (fourLow, nullptr);
    // Tags name the directories a preset shows in, ALL plus its own; categories are kept apart and
    // come back lower case.
    EXPECT_EQ (fourLow->tags, (Names { "ALL", "A. LOW PASS" }));
    EXPECT_EQ (fourLow->directory->name, "A. LOW PASS");
    EXPECT_EQ (manager.getCategories (fourLow), (Names { "bass" }));
    // A factory preset records a non-negative archiveEntry.
    EXPECT_GE (fourLow->archiveEntry, 0);

    auto* mine = rig->find ("MY PRESET", Source::user);
    ASSERT_NE (mine, nullptr);
    EXPECT_EQ (mine->tags, (Names { "ALL", "USER" }));
    EXPECT_EQ (manager.getCategories (mine), (Names { "lead" }));
    EXPECT_EQ (mine->directory, manager.getUserDirectory());

    auto* defaultEntry = manager.getPresets().front();
    EXPECT_EQ (defaultEntry->source, Source::defaultEntry);
    EXPECT_EQ (defaultEntry->directory->name, "ALL");
    // DEFAULT points at ALL but is not among that directory's own presets.
    EXPECT_TRUE (defaultEntry->directory->presets.empty());
    EXPECT_EQ (manager.getCurrentPreset(), defaultEntry);
    EXPECT_EQ (manager.getSelectedPreset(), defaultEntry);
    EXPECT_EQ (manager.getCurrentPresetName(), "DEFAULT");
    // Building the manager applies DEFAULT exactly once.
    EXPECT_EQ (rig->processor.replaceCount, 1);

    // The first refresh already ran on this (the message) thread.
    EXPECT_FALSE (manager.modified);
    EXPECT_TRUE (manager.nameChanged);
    EXPECT_TRUE (manager.listChanged);
    EXPECT_FALSE (manager.refreshPending);

    // The user directory gets fixed pack text, since it has no pack of its own.
    EXPECT_EQ (manager.getUserDirectory()->packInfo.packName, "User Presets");
    EXPECT_EQ (manager.getUserDirectory()->packInfo.packDescription, "Your own amazing presets!");
}

TEST_F (PresetManagerTest, LoadingAppliesContentsOnceAndAlwaysSelects)
{
    // A truncated plist is still listed as a user preset; it only shows itself as broken when
    // loaded.
    writeFile (userPresetFolder().getChildFile ("Broken.msprs"), "<plist><dict><key>DryWet");
    const auto rig = makeRig();
    auto& manager = *rig->manager;
    auto& processor = rig->processor;
    auto* fourLow = rig->find ("FOUR LOW", Source::factory);

    manager.modified = true;
    manager.nameChanged = false;
    // A real load applies the preset's values, clears modified and raises nameChanged, which were
    // set the other way beforehand to catch the change.
    ASSERT_TRUE (manager.loadPreset (fourLow));
    EXPECT_EQ (getStateValue (processor.state, "DryWet"), 75.0);
    EXPECT_EQ (getStateValue (processor.state, "SequencerLength"), 4.0);
    EXPECT_EQ (manager.getCurrentPreset(), fourLow);
    EXPECT_FALSE (manager.modified);
    EXPECT_TRUE (manager.nameChanged);

    // The current preset again: nothing applied, flags untouched, and
    // it stays the selected one.
    manager.modified = true;
    manager.nameChanged = false;
    const auto replaced = processor.replaceCount;
    // loadPreset returns false whenever nothing is applied: for the current preset again, and for
    // null.
    EXPECT_FALSE (manager.loadPreset (fourLow));
    EXPECT_EQ (processor.replaceCount, replaced);
    EXPECT_EQ (manager.getSelectedPreset(), fourLow);
    EXPECT_TRUE (manager.modified);
    EXPECT_FALSE (manager.nameChanged);
    EXPECT_FALSE (manager.loadPreset (nullptr));

    // An unreadable file loads as the defaults.
    ASSERT_TRUE (manager.loadPreset (rig->find ("BROKEN", Source::user)));
    // Loading the unreadable file leaves the state equal to one freshly built from the parameters'
    // defaults.
    EXPECT_TRUE (processor.state.isEquivalentTo (makeDefaultState (processor.parameters)));
}

TEST_F (PresetManagerTest, SelectingByName)
{
    // A user file named default clashes with the built-in DEFAULT entry by name.
    writeFile (userPresetFolder().getChildFile ("default.msprs"), presetText ({ { "DryWet", 10 } }));
    const auto rig = makeRig();
    auto& manager = *rig->manager;

    ASSERT_TRUE (manager.loadPreset (rig->find ("FOUR LOW", Source::factory)));
    ASSERT_TRUE (manager.selectPresetByName ("default", true));
    EXPECT_EQ (manager.getCurrentPreset()->source, Source::defaultEntry);
    // DryWet ends at 100, not the file's 10, so the built-in entry won the name match over the
    // user file.
    EXPECT_EQ (getStateValue (rig->processor.state, "DryWet"), 100.0);

    // A restored host state selects without applying anything.
    const auto replaced = rig->processor.replaceCount;
    // Name matching ignores case: four low finds FOUR LOW.
    ASSERT_TRUE (manager.selectPresetByName ("four low", false));
    EXPECT_EQ (manager.getCurrentPreset(), rig->find ("FOUR LOW", Source::factory));
    EXPECT_EQ (manager.getSelectedPreset(), manager.getCurrentPreset());
    EXPECT_EQ (rig->processor.replaceCount, replaced);

    // An unknown name fails and leaves the current preset as it was.
    EXPECT_FALSE (manager.selectPresetByName ("no such preset", true));
    EXPECT_EQ (manager.getCurrentPresetName(), "FOUR LOW");
}

TEST_F (PresetManagerTest, FilteringByDirectoryCategoriesAndSearchText)
{
    writeFile (userPresetFolder().getChildFile ("My Init.msprs"), presetText ({}, { "lead" }));
    const auto rig = makeRig();
    auto& manager = *rig->manager;

    const auto directoryNamed = [&] (const juce::String& name) -> PresetDirectory*
    {
        for (auto* directory : manager.getDirectories())
            if (directory->name == name)
                return directory;

        return nullptr;
    };

    manager.setDirectoryFilter (directoryNamed ("FAVOURITES"));
    // No favourites are stored yet, so FAVOURITES starts empty.
    EXPECT_TRUE (manager.getFilteredPresets().empty());
    manager.setFavourite (rig->find ("FOUR LOW", Source::factory), true);

    // Each row sets all three filters, which combine: a preset must lie in the directory, carry at
    // least one of the listed categories and contain the search text ignoring case. A null
    // directory, an empty category list or an empty search restricts nothing, so the first row
    // lists DEFAULT too. In the A. LOW PASS, lead, R row, FOUR LOW contains R but lacks the lead
    // category, so only RISE R remains.
    const struct
    {
        const char* directory;
        Names categories;
        const char* search;
        Names expected;
    } cases[] = {
        { nullptr, {}, "", { "DEFAULT", " MAJOR OCTAVE DOWN", "-INIT DELAY", "-INIT LOW PASS", "FOUR LOW", "MY INIT", "RISE R" } },
        { "FAVOURITES", {}, "", { "FOUR LOW" } },
        { "ALL", {}, "init", { "-INIT DELAY", "-INIT LOW PASS", "MY INIT" } },
        { nullptr, { "bass", "lead" }, "", { " MAJOR OCTAVE DOWN", "FOUR LOW", "MY INIT", "RISE R" } },
        { "A. LOW PASS", {}, "", { "-INIT LOW PASS", "FOUR LOW", "RISE R" } },
        { "USER", {}, "", { "MY INIT" } },
        { "A. LOW PASS", { "lead" }, "R", { "RISE R" } },
        { "K. DELAY", { "bass" }, "", {} },
    };

    for (const auto& c : cases)
    {
        manager.setDirectoryFilter (c.directory != nullptr ? directoryNamed (c.directory) : nullptr);
        manager.setCategoryFilter (c.categories);
        manager.setSearchText (c.search);
        EXPECT_EQ (rig->names (manager.getFilteredPresets()), c.expected) << (c.directory != nullptr ? c.directory : "none") << " / " << c.search;
    }
}

TEST_F (PresetManagerTest, FavouritesTextMarksOnlyWellFormedLinesOfExistingPresets)
{
    writeFile (userPresetFolder().getChildFile ("My Preset.msprs"), presetText ({}));
    const auto rig = makeRig();
    auto& manager = *rig->manager;
    auto* fourLow = rig->find ("FOUR LOW", Source::factory);
    auto* mine = rig->find ("MY PRESET", Source::user);

    // The same text is tried with and without a final newline, and the outcome must not differ.
    for (const juce::String ending : { "", "\n" })
    {
        // Only lines with exactly one slash that name an existing directory and preset mark a
        // star. The line without a separator, the one with two slashes and the one naming a preset
        // that does not exist mark nothing.
        manager.applyFavourites ("USER/MY PRESET\nA. LOW PASS/FOUR LOW\nno separator here\nA. LOW PASS/RISE R/EXTRA\nUSER/GONE" + ending);

        for (auto* preset : manager.getPresets())
            EXPECT_EQ (manager.isFavourite (preset), preset == fourLow || preset == mine) << preset->name;

        // Starring adds FAVOURITES to the preset's tags.
        EXPECT_EQ (fourLow->tags, (Names { "ALL", "A. LOW PASS", "FAVOURITES" }));
    }

    // Stars change only their own entries: the others stay stored as they
    // were, those naming no preset here included.
    rig->processor.storedFavourites = "USER/MY PRESET\nA. LOW PASS/FOUR LOW\nUSER/GONE\n";
    manager.directoryContentChanged();
    manager.performRefreshIfPending();
    manager.setFavourite (manager.getPresets().front(), true);
    manager.setFavourite (mine, false);
    manager.saveFavourites();
    // Kept lines keep their order, the unstarred line is dropped, USER/GONE survives though no
    // such preset exists, and the new star on DEFAULT is appended under ALL.
    EXPECT_EQ (rig->processor.storedFavourites, "A. LOW PASS/FOUR LOW\nUSER/GONE\nALL/DEFAULT\n");
}

TEST_F (PresetManagerTest, FavouritesNeverSeenAreNeverErased)
{
    const auto rig = makeRig();
    auto& manager = *rig->manager;
    auto& processor = rig->processor;

    // Nothing stored, nothing marked: saving must not write.
    manager.saveFavourites();
    // saveFavouritesCount stays 0: nothing was stored or marked, so no write happens.
    EXPECT_EQ (processor.saveFavouritesCount, 0);

    // Once a favourite was marked here, clearing it is a real change.
    auto* fourLow = rig->find ("FOUR LOW", Source::factory);
    manager.setFavourite (fourLow, true);
    manager.saveFavourites();
    EXPECT_EQ (processor.storedFavourites, "A. LOW PASS/FOUR LOW\n");
    manager.setFavourite (fourLow, false);
    manager.saveFavourites();
    // Clearing the only star writes an empty text, the second write of this test.
    EXPECT_EQ (processor.storedFavourites, "");
    EXPECT_EQ (processor.saveFavouritesCount, 2);

    // Favourites read from the settings count as seen as well.
    const auto second = makeRig();
    // Favourites already in the processor's store before the refresh are read as seen, so
    // unstarring one writes an empty text.
    second->processor.storedFavourites = "A. LOW PASS/RISE R\n";
    second->manager->directoryContentChanged();
    second->manager->performRefreshIfPending();
    EXPECT_TRUE (second->manager->isFavourite (second->find ("RISE R", Source::factory)));
    second->manager->setFavourite (second->find ("RISE R", Source::factory), false);
    second->manager->saveFavourites();
    EXPECT_EQ (second->processor.storedFavourites, "");
}

TEST_F (PresetManagerTest, AStarThatCannotBeStoredStaysShownAndGoesWithTheNextSave)
{
    const auto rig = makeRig();
    auto& manager = *rig->manager;
    auto& processor = rig->processor;
    auto* fourLow = rig->find ("FOUR LOW", Source::factory);
    auto* initDelay = rig->find ("-INIT DELAY", Source::factory);

    // With writes failing, the star stays shown and getUnsavedFavourites reports it as a pending
    // entry switched on.
    processor.failWrites = true;
    manager.setFavourite (fourLow, true);
    manager.saveFavourites();
    EXPECT_EQ (processor.storedFavourites, "");
    EXPECT_TRUE (manager.isFavourite (fourLow));
    // What a closing instance names as not stored.
    const auto unsaved = manager.getUnsavedFavourites();
    ASSERT_EQ (unsaved.size(), 1u);
    EXPECT_EQ (unsaved[0].entry, (FavouritesText::Entry { "A. LOW PASS", "FOUR LOW" }));
    EXPECT_TRUE (unsaved[0].on);

    // Another instance's star arrives meanwhile: both show.
    processor.storedFavourites = "K. DELAY/-INIT DELAY\n";
    manager.directoryContentChanged();
    manager.performRefreshIfPending();
    // The refresh merges the stored star from elsewhere with the pending local one instead of
    // replacing it.
    EXPECT_TRUE (manager.isFavourite (fourLow));
    EXPECT_TRUE (manager.isFavourite (initDelay));

    processor.failWrites = false;
    manager.saveFavourites();
    // The next successful save appends the pending star after the text found in the store, and the
    // unsaved list empties.
    EXPECT_EQ (processor.storedFavourites, "K. DELAY/-INIT DELAY\nA. LOW PASS/FOUR LOW\n");
    EXPECT_TRUE (manager.getUnsavedFavourites().empty());

    // Stored now: the next text read decides, as for any other star.
    processor.storedFavourites = "K. DELAY/-INIT DELAY\n";
    manager.directoryContentChanged();
    manager.performRefreshIfPending();
    // Once stored, a star has no special standing and disappears when a refreshed text lacks it.
    EXPECT_FALSE (manager.isFavourite (fourLow));
}

TEST_F (PresetManagerTest, RefreshRunsOnlyWhenPending)
{
    const auto rig = makeRig();
    auto& manager = *rig->manager;
    const auto loads = rig->processor.loadFavouritesCount;
    // Cleared first so that a refresh can be detected by listChanged turning true again.
    manager.listChanged = false;

    // With nothing pending, favourites are not reread and no list change is raised.
    manager.performRefreshIfPending();
    EXPECT_EQ (rig->processor.loadFavouritesCount, loads);
    EXPECT_FALSE (manager.listChanged);

    rig->processor.storedFavourites = "K. DELAY/-INIT DELAY\n";
    // directoryContentChanged only marks a refresh pending; the rereading waits for
    // performRefreshIfPending.
    manager.directoryContentChanged();
    EXPECT_TRUE (manager.refreshPending);
    manager.performRefreshIfPending();
    EXPECT_EQ (rig->processor.loadFavouritesCount, loads + 1);
    EXPECT_TRUE (manager.listChanged);
    EXPECT_FALSE (manager.refreshPending);
    EXPECT_TRUE (manager.isFavourite (rig->find ("-INIT DELAY", Source::factory)));
}

TEST_F (PresetManagerTest, SavingWritesTheFileAndSelectsTheSavedPreset)
{
    // A legacy file with the same name sits in the product folder with a different value.
    writeFile (productFolder().getChildFile ("My Preset.msprs"), presetText ({ { "DryWet", 1 } }));
    const auto rig = makeRig();
    auto& manager = *rig->manager;
    setStateValue (rig->processor.state, "DryWet", 33);
    manager.modified = true;
    manager.nameChanged = false;

    // SAVE AS writes into the user folder, not beside the legacy file; the checks below show that
    // the legacy copy is removed and the categories are stored lower case.
    ASSERT_TRUE (manager.savePresetAs ("My Preset", { "Lead" }));

    const auto file = userPresetFolder().getChildFile ("My Preset.msprs");
    EXPECT_EQ (file.loadFileAsString(), presetText ({ { "DryWet", 33 } }, { "lead" }));
    EXPECT_EQ (userPresetFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ (countEntries (userPresetFolder()), 1) << "no temporary file is left";
    EXPECT_FALSE (productFolder().getChildFile ("My Preset.msprs").exists()) << "the legacy copy goes";

    auto* saved = rig->find ("MY PRESET", Source::user);
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->path, file.getFullPathName());
    // Lead lands in the categories, lower case, not in the tags, which only name directories.
    EXPECT_EQ (saved->tags, (Names { "ALL", "USER" }));
    EXPECT_EQ (manager.getCategories (saved), (Names { "lead" }));
    EXPECT_EQ (manager.getCurrentPreset(), saved);
    EXPECT_EQ (manager.getSelectedPreset(), saved);
    EXPECT_FALSE (manager.modified);
    EXPECT_TRUE (manager.nameChanged);

    manager.setDirectoryFilter (manager.getUserDirectory());
    EXPECT_EQ (rig->names (manager.getFilteredPresets()), (Names { "MY PRESET" }));
}

TEST_F (PresetManagerTest, SavingUnderAFactoryOrDefaultNameKeepsTheUserPreset)
{
    const auto rig = makeRig();
    auto& manager = *rig->manager;

    // A factory name and DEFAULT's name each get a user preset of their own, and neither built-in
    // entry is overwritten.
    for (const juce::String name : { "Four Low", "Default" })
    {
        setStateValue (rig->processor.state, "DryWet", 12);
        ASSERT_TRUE (manager.savePresetAs (name, {}));
        auto* saved = rig->find (name.toUpperCase(), Source::user);
        ASSERT_NE (saved, nullptr);
        EXPECT_EQ (manager.getCurrentPreset(), saved);

        // The editor reselects by name after saving: that must neither
        // pick the factory preset or DEFAULT nor apply anything.
        const auto replaced = rig->processor.replaceCount;
        ASSERT_TRUE (manager.selectPresetByName (name.toUpperCase(), true));
        EXPECT_EQ (manager.getCurrentPreset(), saved);
        EXPECT_EQ (manager.getSelectedPreset(), saved);
        EXPECT_EQ (rig->processor.replaceCount, replaced);
        EXPECT_EQ (getStateValue (rig->processor.state, "DryWet"), 12.0);
    }
}

TEST_F (PresetManagerTest, SavingAgainInAnotherCaseOverwritesTheSameFile)
{
    const auto rig = makeRig();
    auto& manager = *rig->manager;

    setStateValue (rig->processor.state, "DryWet", 20);
    // The first save creates My Preset.msprs and keeps a pointer to its preset, for comparison
    // after the second save.
    ASSERT_TRUE (manager.savePresetAs ("My Preset", {}));
    auto* first = manager.getCurrentPreset();

    setStateValue (rig->processor.state, "DryWet", 60);
    // Differing only in case, this second save finds the existing file and keeps its spelling,
    // replacing its contents and categories.
    ASSERT_TRUE (manager.savePresetAs ("MY PRESET", { "pad" }));

    const auto files = userPresetFolder().findChildFiles (juce::File::findFilesAndDirectories, false, "*");
    ASSERT_EQ (files.size(), 1);
    EXPECT_EQ (files[0].getFileName(), "My Preset.msprs");
    EXPECT_EQ (files[0].loadFileAsString(), presetText ({ { "DryWet", 60 } }, { "pad" }));

    const auto presets = manager.getPresets();
    EXPECT_EQ (std::count_if (presets.begin(), presets.end(), [] (const Preset* p)
                              { return p->name == "MY PRESET"; }),
               1);
    EXPECT_EQ (manager.getCurrentPreset(), first) << "the same preset object stays current";
    EXPECT_EQ (manager.getCategories (first), (Names { "pad" }));
}

// Bass.msprs and BASS.msprs, copied in from elsewhere, are two presets the
// list shows alike (BASS), beside a legacy preset in the folder above. SAVE
// writes the current sound over the file the preset was read from, where it
// lies, and changes no other file.
TEST_F (PresetManagerTest, SavingAPresetWritesItsOwnFileAndNoOther)
{
    struct Case
    {
        juce::File file;
        double dryWet;
    };

    // Every round writes all three files again and builds a fresh rig, then saves only one of
    // them.
    const Case cases[] = {
        { userPresetFolder().getChildFile ("Bass.msprs"), 10 },
        { userPresetFolder().getChildFile ("BASS.msprs"), 90 },
        { productFolder().getChildFile ("Old.msprs"), 30 },
    };

    for (const auto& saved : cases)
    {
        SCOPED_TRACE (saved.file.getFileName());

        for (const auto& c : cases)
            writeFile (c.file, presetText ({ { "DryWet", c.dryWet } }, { "bass" }));

        const auto rig = makeRig();
        auto& manager = *rig->manager;
        auto* preset = userPresetReadFrom (manager, saved.file);
        ASSERT_NE (preset, nullptr);
        ASSERT_TRUE (manager.loadPreset (preset));
        setStateValue (rig->processor.state, "DryWet", 55);
        manager.modified = true;
        // The snapshot must record contents as well as paths, because the saved file exists both
        // before and after and still has to show as changed.
        const auto before = contentsBelow (home);

        EXPECT_EQ (manager.savePreset (preset).outcome, PresetSaveResult::Outcome::saved);

        // The single changed path is the file the preset was read from, whether that is Bass, BASS
        // or the legacy file in the product folder.
        EXPECT_EQ (changedPaths (before, contentsBelow (home)), std::set<std::string> { saved.file.getRelativePathFrom (home).toStdString() });
        EXPECT_EQ (saved.file.loadFileAsString(), presetText ({ { "DryWet", 55 } }, { "bass" })) << "the sound and the preset's categories";
        EXPECT_EQ (manager.getCurrentPreset(), preset);
        EXPECT_FALSE (manager.modified);

        // Each loads its own sound again; DEFAULT in between, as the
        // current preset does not load.
        for (const auto& other : cases)
        {
            ASSERT_TRUE (manager.loadPreset (manager.getPresets().front()));
            ASSERT_TRUE (manager.loadPreset (userPresetReadFrom (manager, other.file)));
            // For example, when BASS.msprs was saved, it loads 55 while Bass.msprs still loads 10
            // and Old.msprs 30.
            EXPECT_EQ (getStateValue (rig->processor.state, "DryWet"), &other == &saved ? 55.0 : other.dryWet) << other.file.getFileName();
        }
    }
}

// Where SAVE cannot tell which file is the preset's, or SAVE AS which
// preset a name means, nothing is written anywhere and the sound stays
// unsaved.
TEST_F (PresetManagerTest, SavesThatCannotTellTheFileWriteNothing)
{
    using Outcome = PresetSaveResult::Outcome;
    // Bass and BASS show alike; Gone is loaded last and its file then deleted, so it remains
    // current with no file behind it.
    writeFile (userPresetFolder().getChildFile ("Bass.msprs"), presetText ({ { "DryWet", 10 } }));
    writeFile (userPresetFolder().getChildFile ("BASS.msprs"), presetText ({ { "DryWet", 90 } }));
    writeFile (userPresetFolder().getChildFile ("Gone.msprs"), presetText ({ { "DryWet", 20 } }));
    const auto rig = makeRig();
    auto& manager = *rig->manager;
    auto* bass = userPresetReadFrom (manager, userPresetFolder().getChildFile ("Bass.msprs"));
    auto* gone = userPresetReadFrom (manager, userPresetFolder().getChildFile ("Gone.msprs"));
    ASSERT_TRUE (manager.loadPreset (bass));
    ASSERT_TRUE (manager.loadPreset (gone));
    ASSERT_TRUE (userPresetFolder().getChildFile ("Gone.msprs").deleteFile());

    struct Case
    {
        const char* what;
        std::function<PresetSaveResult()> save;
        Outcome outcome;
    };

    // SAVE AS under any spelling of BASS is ambiguous because two files match it ignoring case,
    // even when one file's spelling matches exactly.
    const Case cases[] = {
        { "SAVE of a preset whose file has gone", [&]
          { return manager.savePreset (gone); },
          Outcome::fileGone },
        { "SAVE of a factory preset", [&]
          { return manager.savePreset (rig->find ("FOUR LOW", Source::factory)); },
          Outcome::notSaved },
        { "SAVE of DEFAULT", [&]
          { return manager.savePreset (manager.getPresets().front()); },
          Outcome::notSaved },
        { "SAVE of nothing", [&]
          { return manager.savePreset (nullptr); },
          Outcome::notSaved },
        { "SAVE AS under the shown name", [&]
          { return manager.savePresetAs ("BASS", {}); },
          Outcome::nameAmbiguous },
        { "SAVE AS under one file's own spelling", [&]
          { return manager.savePresetAs ("Bass", {}); },
          Outcome::nameAmbiguous },
        { "SAVE AS under neither spelling", [&]
          { return manager.savePresetAs ("bass", {}); },
          Outcome::nameAmbiguous },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        setStateValue (rig->processor.state, "DryWet", 55);
        manager.modified = true;
        const auto before = contentsBelow (home);

        EXPECT_EQ (c.save().outcome, c.outcome);

        EXPECT_EQ (changedPaths (before, contentsBelow (home)), std::set<std::string>());
        // GONE stays current through every refusal, and modified stays set, so the sound still
        // counts as unsaved.
        EXPECT_EQ (manager.getCurrentPresetName(), "GONE");
        EXPECT_TRUE (manager.modified);
    }

    // Still two presets, each with its own sound.
    ASSERT_TRUE (manager.loadPreset (bass));
    EXPECT_EQ (getStateValue (rig->processor.state, "DryWet"), 10.0);
    ASSERT_TRUE (manager.loadPreset (userPresetReadFrom (manager, userPresetFolder().getChildFile ("BASS.msprs"))));
    EXPECT_EQ (getStateValue (rig->processor.state, "DryWet"), 90.0);
}

TEST_F (PresetManagerTest, DeletingRemovesOnlyAUserPresetsOwnFile)
{
    writeFile (userPresetFolder().getChildFile ("Four Low.msprs"), presetText ({}));
    writeFile (userPresetFolder().getChildFile ("Other.msprs"), presetText ({}));
    writeFile (userPresetFolder().getChildFile ("Gone.msprs"), presetText ({}));
    // A legacy file shares the user preset's name ignoring case.
    writeFile (productFolder().getChildFile ("four low.msprs"), presetText ({}));
    const auto rig = makeRig();
    auto& manager = *rig->manager;

    // Factory presets and DEFAULT have no file of their own; a user file
    // that merely shares the name is not theirs to delete.
    EXPECT_FALSE (manager.deletePreset (rig->find ("FOUR LOW", Source::factory)));
    EXPECT_FALSE (manager.deletePreset (manager.getPresets().front()));
    EXPECT_FALSE (manager.deletePreset (nullptr));
    // The user file named like the factory preset survives the refused deletes.
    EXPECT_TRUE (userPresetFolder().getChildFile ("Four Low.msprs").existsAsFile());

    // A file removed outside the plug-in: nothing to delete, still listed.
    ASSERT_TRUE (userPresetFolder().getChildFile ("Gone.msprs").deleteFile());
    EXPECT_FALSE (manager.deletePreset (rig->find ("GONE", Source::user)));
    EXPECT_NE (rig->find ("GONE", Source::user), nullptr);

    auto* userFourLow = rig->find ("FOUR LOW", Source::user);
    ASSERT_TRUE (manager.loadPreset (userFourLow));
    // Deleting the loaded user FOUR LOW removes its file and the legacy copy of the same name,
    // then rebuilds the list, which also drops GONE.
    ASSERT_TRUE (manager.deletePreset (userFourLow));
    EXPECT_FALSE (userPresetFolder().getChildFile ("Four Low.msprs").exists());
    EXPECT_FALSE (productFolder().getChildFile ("four low.msprs").exists()) << "the hidden legacy copy would reappear";
    EXPECT_TRUE (userPresetFolder().getChildFile ("Other.msprs").existsAsFile());
    EXPECT_EQ (rig->find ("FOUR LOW", Source::user), nullptr);
    EXPECT_NE (rig->find ("FOUR LOW", Source::factory), nullptr);
    EXPECT_EQ (rig->find ("GONE", Source::user), nullptr) << "the reload drops the vanished file";
    // With the loaded preset gone, both the current and the selected preset become null.
    EXPECT_EQ (manager.getCurrentPreset(), nullptr);
    EXPECT_EQ (manager.getSelectedPreset(), nullptr);
}

TEST_F (PresetManagerTest, ListsOnlyPresetFilesALoadCanOpen)
{
    // A home so deep that a preset's path passes the system's limit while
    // its folder's does not: the folder's listing names a file that cannot
    // be opened.
    const auto deepHome = makeFolderOfPathLength (home, PATH_MAX - 250);
    // HOME is moved so the rig, made afterwards, finds its user folder under the deep home.
    ASSERT_EQ (::setenv ("HOME", deepHome.getFullPathName().toRawUTF8(), 1), 0);
    const auto folder = juce::File (deepHome.getFullPathName() + "/Documents/KAVRON/KAVRON Vorlen FX/Presets");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    const std::string longName (240, 'L');
    ASSERT_TRUE (writeFileIn (folder, "Short.msprs", presetText ({ { "DryWet", 20 } }).toStdString()));
    ASSERT_TRUE (writeFileIn (folder, longName + ".msprs", presetText ({ { "DryWet", 70 } }).toStdString()));
    // The test only means anything if this file really cannot be opened.
    ASSERT_FALSE (InputGuard::canOpen (fileInFolder (folder, juce::String (longName) + ".msprs")));

    const auto rig = makeRig();
    auto& manager = *rig->manager;

    // The unopenable file is left out of the list, while its short neighbour lists and loads
    // normally.
    EXPECT_EQ (rig->find (juce::String (longName), Source::user), nullptr);
    auto* listed = rig->find ("SHORT", Source::user);
    ASSERT_NE (listed, nullptr);
    ASSERT_TRUE (manager.loadPreset (listed));
    EXPECT_DOUBLE_EQ (getStateValue (rig->processor.state, "DryWet"), 20.0);
}

TEST_F (PresetManagerTest, LegacyPresetsAreListedUnlessHidden)
{
    // The .txt file and Sub/Deep.msprs are not listed; the legacy Dup is hidden by the user
    // folder's dup.MSPRS, whose extension matches ignoring case.
    writeFile (productFolder().getChildFile ("Old.msprs"), presetText ({}));
    writeFile (productFolder().getChildFile ("Dup.msprs"), presetText ({}));
    writeFile (productFolder().getChildFile ("Not A Preset.txt"), "x");
    writeFile (userPresetFolder().getChildFile ("dup.MSPRS"), presetText ({}));
    writeFile (userPresetFolder().getChildFile ("Sub").getChildFile ("Deep.msprs"), presetText ({}));
    const auto rig = makeRig();
    auto& manager = *rig->manager;

    manager.setDirectoryFilter (manager.getUserDirectory());
    const auto users = manager.getFilteredPresets();
    EXPECT_EQ (rig->names (users), (Names { "DUP", "OLD" }));
    // DUP comes from the user folder, not from the hidden legacy copy.
    EXPECT_EQ (juce::File (users[0]->path).getParentDirectory(), userPresetFolder());
}

TEST_F (PresetManagerTest, FailedSavesChangeNothingOnDisk)
{
    const auto rig = makeRig();
    auto& manager = *rig->manager;
    const auto target = userPresetFolder().getChildFile ("Keep.msprs");
    const auto legacy = productFolder().getChildFile ("Keep.msprs");

    setStateValue (rig->processor.state, "DryWet", 10);
    ASSERT_TRUE (manager.savePresetAs ("Keep", {}));
    // The legacy copy is written after the first save, so the failed save below can be seen not to
    // remove it.
    writeFile (legacy, "legacy");
    const auto kept = target.loadFileAsString();
    auto* current = manager.getCurrentPreset();

    // The disk fills up while the new contents are written.
    setStateValue (rig->processor.state, "DryWet", 90);
    manager.modified = true;
    {
        const FailingWrites full;
        // A save that fails mid-write leaves the old contents, the legacy file, the current preset
        // and the modified flag untouched.
        EXPECT_FALSE (manager.savePresetAs ("KEEP", {}));
    }
    EXPECT_EQ (target.loadFileAsString(), kept);
    EXPECT_TRUE (legacy.existsAsFile());
    EXPECT_EQ (manager.getCurrentPreset(), current);
    EXPECT_TRUE (manager.modified);

    // Names that are not safe file names write nothing anywhere.
    const auto before = filesUnderHome();

    // Each name breaks one of the safe-name rules, so nothing at all under the home may change.
    for (const juce::String name : { "", "..", "../Escape", "sub/name", "back\\slash", "what?", "trailing.", ".hidden", "con:trol" })
        EXPECT_FALSE (manager.savePresetAs (name, {})) << name;

    EXPECT_EQ (filesUnderHome(), before);
}

TEST_F (PresetManagerTest, WithoutAUserFolderNothingIsListedOrSaved)
{
    // A file where the maker folder goes leaves no user folder, so the USER listing is empty,
    // saving fails and only DEFAULT and the five factory presets remain.
    writeFile (documents().getChildFile ("KAVRON"), "a file where the maker folder belongs");
    const auto rig = makeRig();
    auto& manager = *rig->manager;

    manager.setDirectoryFilter (manager.getUserDirectory());
    EXPECT_TRUE (manager.getFilteredPresets().empty());
    EXPECT_FALSE (manager.savePresetAs ("Anything", {}));
    EXPECT_EQ (rig->names (manager.getPresets()).size(), 6u);
}

TEST_F (PresetManagerTest, TheBackgroundScanListsWhatTheFullReaderReads)
{
    // Laid out as the plug-in writes it but for one line: the full reader
    // takes every element in the array, so must the list.
    const auto text = presetText ({}, { "R&B" }).replace ("</array>", "<integer>7</integer></array>");
    writeFile (userPresetFolder().getChildFile ("Soul.msprs"), text);
    const auto rig = makeRig();
    // Waiting for the background scan makes its categories the ones checked.
    rig->manager->waitForBackgroundTasks();

    // Categories come back lower case, so R&B is listed as r&b.
    EXPECT_EQ (rig->manager->getCategories (rig->find ("SOUL", Source::user)), (Names { "r&b", "7" }));
    EXPECT_EQ (rig->manager->getCategories (rig->find ("FOUR LOW", Source::factory)), (Names { "bass" }));
    // DEFAULT has no categories.
    EXPECT_TRUE (rig->manager->getCategories (rig->manager->getPresets().front()).empty());
}
} // namespace
