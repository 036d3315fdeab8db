/*
 * Tests the preset catalogue's plain types. A PresetDirectory takes a fixed name for its type,
 * except a pack, which keeps the given name or the upper-cased last component of its path. A
 * Preset lists itself in its directory's presets when built and leaves that list when destroyed;
 * the default entry points at its directory without being listed. The tests also cover tag
 * handling for favourites and the order given by comparePresets and comparePresetDirectories.
 */
#include "Preset.h"
#include "PresetDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{
using Type = PresetDirectory::Type;

// For all, user and favourites the given name is ignored in favour of a fixed upper-case one,
// while a pack keeps its given name unchanged.
TEST (PresetCatalogue, DirectoriesAreNamedByTypeExceptPacks)
{
    const struct
    {
        Type type;
        const char* given;
        const char* expected;
    } cases[] = {
        { Type::all, "whatever", "ALL" },
        { Type::user, "", "USER" },
        { Type::favourites, "MINE", "FAVOURITES" },
        { Type::pack, "A. LOW PASS", "A. LOW PASS" },
    };

    for (const auto& c : cases)
    {
        const PresetDirectory directory (c.type, c.given);
        EXPECT_EQ (directory.name, c.expected);
        EXPECT_EQ (directory.getType(), c.type);
        EXPECT_EQ (directory.kind, PresetObject::Kind::directory);
        EXPECT_TRUE (directory.presets.empty());
    }
}

// The name is the last path component upper-cased; a path with no separator uses the whole string;
// path keeps the text as given.
TEST (PresetCatalogue, PackFolderIsNamedByItsLastComponent)
{
    // The separator comes from the framework, so the first case is a real two-component path on
    // any platform.
    const auto separator = juce::String::charToString (juce::File::getSeparatorChar());
    const struct
    {
        juce::String path;
        const char* expected;
    } cases[] = {
        { "packs" + separator + "Deep Bass", "DEEP BASS" },
        { "Lonely Pack", "LONELY PACK" },
    };

    for (const auto& c : cases)
    {
        const PresetDirectory directory (c.path);
        EXPECT_EQ (directory.name, c.expected);
        EXPECT_EQ (directory.path, c.path);
        EXPECT_EQ (directory.getType(), Type::pack);
    }
}

// Presets enter pack.presets in construction order, and destroying the second removes only it,
// leaving first and third in their order.
TEST (PresetCatalogue, PresetsListThemselvesInTheirDirectoryUntilDeleted)
{
    PresetDirectory pack (Type::pack, "A. LOW PASS");
    auto first = std::make_unique<Preset> ("ONE", &pack, std::vector<juce::String> { "A. LOW PASS" }, std::vector<juce::String> { "bass" });
    auto second = std::make_unique<Preset> ("TWO", &pack, std::vector<juce::String> {}, std::vector<juce::String> {});
    auto third = std::make_unique<Preset> ("THREE", &pack, std::vector<juce::String> {}, std::vector<juce::String> {});

    // Tags begin with "ALL" followed by the given tags; the last constructor argument ("bass")
    // does not appear among the tags.
    EXPECT_EQ (first->tags, (std::vector<juce::String> { "ALL", "A. LOW PASS" }));
    EXPECT_EQ (first->source, Preset::Source::defaultEntry);
    EXPECT_EQ (first->archiveEntry, -1);
    EXPECT_EQ (pack.presets, (std::vector<Preset*> { first.get(), second.get(), third.get() }));

    second.reset();
    EXPECT_EQ (pack.presets, (std::vector<Preset*> { first.get(), third.get() }));

    // The default entry knows its directory but is never added to its list, so destroying it
    // leaves the list empty as well.
    PresetDirectory all (Type::all, {});
    std::unique_ptr<Preset> defaultEntry { Preset::createDefaultEntry (&all) };
    EXPECT_EQ (defaultEntry->name, "DEFAULT");
    EXPECT_EQ (defaultEntry->directory, &all);
    EXPECT_TRUE (all.presets.empty());
    defaultEntry.reset();
    EXPECT_TRUE (all.presets.empty());
}

TEST (PresetCatalogue, FavouriteTagsAreAppendedAndAllRemoved)
{
    PresetDirectory user (Type::user, {});
    // The source is user and the full file path is kept; the shown name is passed separately from
    // the file name.
    std::unique_ptr<Preset> preset { Preset::createUserPreset (juce::File ("/presets/My Preset.msprs"), "MY PRESET", &user, {}) };
    EXPECT_EQ (preset->source, Preset::Source::user);
    EXPECT_EQ (preset->path, "/presets/My Preset.msprs");

    preset->setFavourite (true);
    // Starring twice appends FAVOURITES twice, and unstarring below removes both copies, leaving
    // the original two tags.
    preset->setFavourite (true);
    EXPECT_TRUE (preset->favourite);
    EXPECT_EQ (preset->tags, (std::vector<juce::String> { "ALL", "USER", "FAVOURITES", "FAVOURITES" }));

    preset->setFavourite (false);
    EXPECT_FALSE (preset->favourite);
    EXPECT_EQ (preset->tags, (std::vector<juce::String> { "ALL", "USER" }));
}

TEST (PresetCatalogue, SortOrders)
{
    PresetDirectory pack (Type::pack, "A. LOW PASS");
    std::vector<std::unique_ptr<Preset>> owned;

    for (const auto* name : { "RISE R", "-INIT VOLUME", "DEFAULT", " TWO WORLDS", "1 TO 32" })
        owned.push_back (std::make_unique<Preset> (name, &pack, std::vector<juce::String> {}, std::vector<juce::String> {}));

    // Only DEFAULT keeps the defaultEntry source, and it sorts ahead of all factory presets. The
    // rest follow character order: space (32), '-' (45), '1' (49), 'R' (82).
    for (auto& preset : owned)
        if (preset->name != "DEFAULT")
            preset->source = Preset::Source::factory;

    // Raw pointers are sorted while owned keeps the objects alive.
    std::vector<Preset*> presets;

    for (auto& preset : owned)
        presets.push_back (preset.get());

    std::sort (presets.begin(), presets.end(), comparePresets);

    std::vector<juce::String> presetNames;

    for (const auto* preset : presets)
        presetNames.push_back (preset->name);

    EXPECT_EQ (presetNames, (std::vector<juce::String> { "DEFAULT", " TWO WORLDS", "-INIT VOLUME", "1 TO 32", "RISE R" }));

    // The directories are pushed in a shuffled order; the expected result is all, user and
    // favourites first, then packs alphabetically.
    std::vector<std::unique_ptr<PresetDirectory>> directories;
    directories.push_back (std::make_unique<PresetDirectory> (Type::pack, "K. DELAY"));
    directories.push_back (std::make_unique<PresetDirectory> (Type::favourites, ""));
    directories.push_back (std::make_unique<PresetDirectory> (Type::pack, "A. LOW PASS"));
    directories.push_back (std::make_unique<PresetDirectory> (Type::all, ""));
    directories.push_back (std::make_unique<PresetDirectory> (Type::user, ""));

    std::vector<PresetDirectory*> sortedDirectories;

    for (auto& directory : directories)
        sortedDirectories.push_back (directory.get());

    std::sort (sortedDirectories.begin(), sortedDirectories.end(), comparePresetDirectories);

    std::vector<juce::String> directoryNames;

    for (const auto* directory : sortedDirectories)
        directoryNames.push_back (directory->name);

    EXPECT_EQ (directoryNames, (std::vector<juce::String> { "ALL", "USER", "FAVOURITES", "A. LOW PASS", "K. DELAY" }));
}
} // namespace
