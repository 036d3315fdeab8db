/*
 * Checks the factory presets embedded in the program: the zip must hold one folder per effect
 * under Presets/, each with a few presets that parse as a plist dict and select that folder's
 * effect. A second test loads the same archive through ManagerRig in a temporary home and checks
 * the counts, the search for initial presets, the tags given to factory presets and the user
 * directory's picture.
 */
#include "EmbeddedPresetResources.h"
#include "PresetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>

namespace
{
using namespace presets_test;

// Order matters: a preset's EffectType must equal its folder's index here, so every preset under
// "K. Delay" must read 10.
const char* const folderNames[] = {
    "A. Low Pass",
    "B. High Pass",
    "C. Band Pass",
    "D. Volume",
    "E. Pan",
    "F. Pitch",
    "G. Frequency Shifter",
    "H. Ring Modulator",
    "I. Warmth",
    "J. Crusher",
    "K. Delay",
};

TEST (FactoryArchive, HoldsElevenFoldersOfReadablePresets)
{
    const auto archiveData = getFactoryPresetArchive();
    ASSERT_NE (archiveData.data, nullptr);

    // false means the stream does not copy the data, so the archive bytes must outlive both the
    // stream and the ZipFile.
    juce::MemoryInputStream stream (archiveData.data, archiveData.size, false);
    juce::ZipFile archive (stream);
    // The root entry, eleven folder entries and the preset files: 155 - 1 - 11 leaves the 143
    // presets summed below.
    ASSERT_EQ (archive.getNumEntries(), 155);

    VorlenSequencerParameterList parameters;
    const auto defaults = makeDefaultState (parameters);
    PresetParser parser;
    std::set<juce::String> folders;
    std::map<juce::String, int> presetsPerFolder;
    int effectTypeMismatches = 0;

    for (int i = 0; i < archive.getNumEntries(); ++i)
    {
        const auto name = archive.getEntry (i)->filename;

        if (name == "Presets/")
            continue;

        ASSERT_TRUE (name.startsWith ("Presets/")) << name;

        if (name.endsWithChar ('/'))
        {
            // "Presets/K. Delay/" gives "K. Delay".
            folders.insert (name.fromFirstOccurrenceOf ("/", false, false).dropLastCharacters (1));
            continue;
        }

        ASSERT_TRUE (name.endsWith (".msprs")) << name;
        // "Presets/K. Delay/X.msprs" gives "K. Delay" as its folder.
        const auto folder = name.fromFirstOccurrenceOf ("/", false, false).upToFirstOccurrenceOf ("/", false, false);
        ++presetsPerFolder[folder];

        std::unique_ptr<juce::InputStream> entry (archive.createStreamForEntry (i));
        ASSERT_NE (entry, nullptr);
        const auto text = entry->readEntireStreamAsString();
        const auto xml = juce::parseXML (text);
        ASSERT_NE (xml, nullptr) << name;
        ASSERT_NE (xml->getChildByName ("dict"), nullptr) << name;

        juce::XmlDocument document (text);
        const auto data = parser.readPreset (defaults, &document, &parameters);

        // Each folder is one effect: its presets must select it.
        const auto folderIndex = std::distance (std::begin (folderNames), std::find_if (std::begin (folderNames), std::end (folderNames), [&] (const char* n)
                                                                                        { return folder == n; }));
        // A folder missing from folderNames gets index 11, one past the last, so its presets count
        // as mismatches unless they read 11.
        if (static_cast<int> (getStateValue (data.state, "EffectType")) != folderIndex)
            ++effectTypeMismatches;
    }

    EXPECT_EQ (folders, std::set<juce::String> (std::begin (folderNames), std::end (folderNames)));
    EXPECT_EQ (presetsPerFolder.size(), 11u);

    int presetCount = 0;

    for (const auto& [folder, count] : presetsPerFolder)
    {
        // Each folder holds between 11 and 14 presets.
        EXPECT_GE (count, 11) << folder;
        EXPECT_LE (count, 14) << folder;
        presetCount += count;
    }

    EXPECT_EQ (presetCount, 143);
    EXPECT_EQ (effectTypeMismatches, 0);
}

using FactoryCatalogueTest = TemporaryHomeTest;

TEST_F (FactoryCatalogueTest, SearchingInitFindsTheElevenInitialPresets)
{
    const auto archiveData = getFactoryPresetArchive();
    ASSERT_NE (archiveData.data, nullptr);
    ManagerRig rig (archiveData.data, archiveData.size);
    auto& manager = *rig.manager;

    EXPECT_EQ (manager.getPresets().size(), 144u);
    EXPECT_EQ (manager.getDirectories().size(), 14u);

    manager.setSearchText ("init");
    const auto found = rig.names (manager.getFilteredPresets());
    ASSERT_EQ (found.size(), 11u);

    for (const auto& name : found)
        EXPECT_TRUE (name.startsWith ("-INIT ")) << name;

    // Factory presets carry exactly two tags, "ALL" first and then their folder's name.
    for (auto* preset : manager.getPresets())
        if (preset->source == Preset::Source::factory)
            EXPECT_EQ (preset->tags, (std::vector<juce::String> { "ALL", preset->directory->name }));

    const auto& picture = manager.getUserDirectory()->image;
    EXPECT_TRUE (picture.isValid());
    EXPECT_EQ (picture.getWidth(), 480);
    EXPECT_EQ (picture.getHeight(), 480);
}
} // namespace
