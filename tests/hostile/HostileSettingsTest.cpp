// The per-user settings file in hostile shapes, and favourites of presets
// whose file names are awkward in a text format.

#include "FavouritesText.h"
#include "HostileInputSupport.h"
#include "InputGuard.h"
#include "SettingsFileTarget.h"

#include "SettingsStore.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace
{
using namespace hostile_test;

class HostileSettingsTest : public HostileHomeTest
{
protected:
    static constexpr int longNameCount = 2500;

    void addUserPresets (const std::vector<juce::String>& names)
    {
        for (const auto& name : names)
            ASSERT_TRUE (userPresetFolder().getChildFile (name + ".msprs").replaceWithText ("<plist><dict/></plist>"));
    }

    void markAll (PresetManager& manager)
    {
        for (auto* preset : manager.getPresets())
            if (preset->source == Preset::Source::user)
                manager.setFavourite (preset, true);

        manager.saveFavourites();
    }

    // User presets of 2,500 names of 240 backslashes each (a backslash is
    // written as two), marked and saved by an instance: their favourites
    // come to far more text than the settings file may hold. Their names as
    // favourites, in order.
    std::vector<juce::String> markLongOddNames()
    {
        const auto folder = userPresetFolder().getFullPathName().toStdString();

        for (int i = 0; i < longNameCount; ++i)
        {
            const auto name = juce::String (i).paddedLeft ('0', 4).toStdString() + std::string (240, '\\');
            std::ofstream (folder + "/" + name + ".msprs") << "<plist><dict/></plist>";
        }

        const auto first = createProcessor();
        markAll (*first->getPresetManager());
        auto marked = favouriteNames (*first->getPresetManager());
        EXPECT_EQ (marked.size(), static_cast<size_t> (longNameCount));
        return marked;
    }
};

juce::MemoryBlock inflatingWithoutBound()
{
    // The framework's compressed form of one value far over the cap.
    juce::MemoryOutputStream body;
    body.writeInt (1);
    body.writeString ("Favourites");
    body.writeRepeatedByte ('A', 64 * InputGuard::maximumTextBytes);
    body.writeByte (0);

    juce::MemoryOutputStream file;
    file.writeInt (SettingsStore::compressedMarker);
    {
        juce::GZIPCompressorOutputStream compressed (file, 9);
        compressed.write (body.getData(), body.getDataSize());
    }
    return file.getMemoryBlock();
}

TEST_F (HostileSettingsTest, EveryFileNameSurvivesAsAFavourite)
{
    auto names = SettingsFileTarget::awkwardPresetNames();
    names.push_back ("Plain");
    addUserPresets (names);

    std::vector<juce::String> marked;
    {
        const auto first = createProcessor();
        markAll (*first->getPresetManager());
        marked = favouriteNames (*first->getPresetManager());
        ASSERT_EQ (marked.size(), names.size());
    }

    const auto second = createProcessor();
    second->loadFavourites();
    EXPECT_EQ (favouriteNames (*second->getPresetManager()), marked);
}

TEST_F (HostileSettingsTest, NamesThatAreNoTextCostNoFavourite)
{
    addUserPresets ({ "Plain One", "Plain Two" });

    // Written by path bytes: the names are not UTF-8. Listing leaves them
    // out, so they are never marked, and cost the others nothing.
    for (const auto& name : SettingsFileTarget::namesThatAreNoText())
        std::ofstream (userPresetFolder().getFullPathName().toStdString() + "/" + name + ".msprs") << "<plist><dict/></plist>";

    std::vector<juce::String> marked;
    {
        const auto first = createProcessor();
        auto& manager = *first->getPresetManager();
        markAll (manager);
        manager.setFavourite (findPreset (manager, "ACID LINE"), true);
        manager.saveFavourites();
        marked = favouriteNames (manager);
        ASSERT_EQ (marked.size(), 3u);
    }

    const auto second = createProcessor();
    second->loadFavourites();
    EXPECT_EQ (favouriteNames (*second->getPresetManager()), marked);

    // Favourites an earlier version wrote for such names, escaped, are
    // dropped as they are read; the rest stay.
    second->getSettingsStore().saveFavourites ("USER/PLAIN ONE\nUSER/SUR\\xed\\xa0\\x80ROGATE\nUSER/CAF\\xe9\nUSER/PLAIN TWO\n");
    second->loadFavourites();
    EXPECT_EQ (favouriteNames (*second->getPresetManager()), (std::vector<juce::String> { "USER/PLAIN ONE", "USER/PLAIN TWO" }));
}

TEST_F (HostileSettingsTest, FavouritesBeyondWhatTheFileHoldsCostOnlyThemselves)
{
    const auto marked = markLongOddNames();

    // Every line is as long; the first ones that fit are kept.
    const auto oneLine = FavouritesText::write ({ { "USER", marked[0].fromFirstOccurrenceOf ("/", false, false) } });
    const auto fitting = FavouritesText::maximumBytes / oneLine.getNumBytesAsUTF8();
    ASSERT_LT (fitting, marked.size());
    const std::vector<juce::String> kept (marked.begin(), marked.begin() + static_cast<std::ptrdiff_t> (fitting));

    // The second instance saves the settings as it starts, and the third
    // reads what it left.
    for (int instance = 2; instance <= 3; ++instance)
    {
        SCOPED_TRACE (instance);
        const auto next = createProcessor();
        next->loadFavourites();
        EXPECT_EQ (favouriteNames (*next->getPresetManager()), kept);
    }
}

TEST_F (HostileSettingsTest, FavouritesWrittenBeyondTheCapKeepTheirWholeLinesBeforeIt)
{
    const auto marked = markLongOddNames();
    juce::String text;

    // As a writer without a limit wrote them: every line.
    for (const auto& name : marked)
        text << FavouritesText::write ({ { "USER", name.fromFirstOccurrenceOf ("/", false, false) } });

    juce::StringPairArray values;
    values.set (SettingsStore::productKey, SettingsStore::productName);
    values.set (SettingsStore::favouritesKey, text);
    const auto file = SettingsStore::serialise (values);
    ASSERT_TRUE (settingsFile().replaceWithData (file.getData(), file.getSize()));

    // The favourites start after the count and the three texts before them.
    const auto textStart = 4 + std::strlen (SettingsStore::productKey) + std::strlen (SettingsStore::productName) + std::strlen (SettingsStore::favouritesKey) + 3;
    const auto oneLine = static_cast<size_t> (text.getNumBytesAsUTF8()) / marked.size();
    const auto fitting = (InputGuard::maximumTextBytes - textStart) / oneLine;
    ASSERT_LT (fitting, marked.size());
    const auto firstOf = [&] (size_t count)
    { return std::vector<juce::String> (marked.begin(), marked.begin() + static_cast<std::ptrdiff_t> (count)); };

    {
        const auto second = createProcessor();
        second->loadFavourites();
        EXPECT_EQ (favouriteNames (*second->getPresetManager()), firstOf (fitting));
        second->getPresetManager()->saveFavourites();
    }

    // Saved again, they are as many as the writer puts in a file.
    const auto third = createProcessor();
    third->loadFavourites();
    EXPECT_EQ (favouriteNames (*third->getPresetManager()), firstOf (FavouritesText::maximumBytes / oneLine));
}

TEST_F (HostileSettingsTest, TextsWrittenBeforeEscapingStillMarkQuotedNames)
{
    addUserPresets ({ "My \"Preset", "Other" });
    const auto processor = createProcessor();
    processor->getSettingsStore().saveFavourites ("USER/MY \"PRESET\nUSER/OTHER\n");
    processor->loadFavourites();

    const std::vector<juce::String> expected { "USER/MY \"PRESET", "USER/OTHER" };
    EXPECT_EQ (favouriteNames (*processor->getPresetManager()), expected);

    processor->getPresetManager()->saveFavourites();
    processor->loadFavourites();
    EXPECT_EQ (favouriteNames (*processor->getPresetManager()), expected);
}

TEST_F (HostileSettingsTest, RefusedFilesNeitherBlockNorCostFavourites)
{
    addUserPresets ({ "Kept" });
    const auto running = createProcessor();
    markAll (*running->getPresetManager());
    const auto marked = favouriteNames (*running->getPresetManager());
    ASSERT_EQ (marked.size(), 1u);

    const auto file = settingsFile();
    const auto victim = outside().getChildFile ("victim.settings");
    const auto bomb = inflatingWithoutBound();
    const std::vector<std::pair<const char*, std::function<void()>>> cases {
        { "a FIFO", [&]
          { makeFifo (file); } },
        { "a link to /dev/zero", [&]
          { makeLink (file, "/dev/zero"); } },
        { "a link to a FIFO", [&]
          { makeFifo (outside().getChildFile ("fifo")); makeLink (file, outside().getChildFile ("fifo").getFullPathName()); } },
        { "a link to a file outside", [&]
          { victim.replaceWithText ("not settings"); makeLink (file, victim.getFullPathName()); } },
        { "a 3 GB sparse file", [&]
          { makeSparseFile (file, 3ull * 1024 * 1024 * 1024); } },
        { "a file inflating without bound", [&]
          { file.replaceWithData (bomb.getData(), bomb.getSize()); } },
        { "XML with an instruction", [&]
          { file.replaceWithText ("<PROPERTIES><?x?>a</PROPERTIES>"); } },
        { "XML naming /dev/zero as its DTD", [&]
          { file.replaceWithText ("<!DOCTYPE PROPERTIES SYSTEM \"/dev/zero\"><PROPERTIES>&x;</PROPERTIES>"); } },
    };

    for (const auto& [name, makeHostile] : cases)
    {
        SCOPED_TRACE (name);
        std::filesystem::remove (file.getFullPathName().toStdString());
        makeHostile();
        const auto outsideBefore = snapshot (outside());
        const auto readBefore = bytesReadSoFar();

        finishWithin (30.0, "reloading favourites", [&]
                      { running->loadFavourites(); });
        EXPECT_EQ (favouriteNames (*running->getPresetManager()), marked);

        const auto fresh = createProcessor();
        fresh->loadFavourites();
        EXPECT_LT (bytesReadSoFar() - readBefore, 16u * InputGuard::maximumTextBytes);
        EXPECT_EQ (snapshot (outside()), outsideBefore);

        // The next save puts a good file in place, which every instance reads.
        running->getPresetManager()->saveFavourites();
        fresh->loadFavourites();
        EXPECT_EQ (favouriteNames (*fresh->getPresetManager()), marked);
        EXPECT_FALSE (file.isSymbolicLink());
    }
}
} // namespace
