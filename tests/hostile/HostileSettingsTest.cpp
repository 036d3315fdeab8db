// The per-user settings file in hostile shapes, and favourites of presets
// whose file names are awkward in a text format.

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
    std::unique_ptr<VorlenFXProcessor> createProcessor()
    {
        std::unique_ptr<VorlenFXProcessor> processor;
        finishWithin (30.0, "creating a processor", [&]
                      { processor = std::make_unique<VorlenFXProcessor>(); });
        return processor;
    }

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

    // Written by path bytes: the names hold an encoded UTF-16 surrogate and
    // a sequence above U+10FFFF, as names from archives and other systems do.
    for (const auto* name : { "Sur\xed\xa0\x80rogate.msprs", "Beyond\xf4\x90\x80\x80.msprs" })
        std::ofstream (userPresetFolder().getFullPathName().toStdString() + "/" + name) << "<plist><dict/></plist>";

    std::vector<juce::String> marked;
    {
        const auto first = createProcessor();
        auto& manager = *first->getPresetManager();
        markAll (manager);
        manager.setFavourite (findPreset (manager, "ACID LINE"), true);
        manager.saveFavourites();
        marked = favouriteNames (manager);
        ASSERT_EQ (marked.size(), 5u);
    }

    // Every favourite whose name is text survives; the odd names themselves
    // may not be named again.
    const auto second = createProcessor();
    second->loadFavourites();
    const auto kept = favouriteNames (*second->getPresetManager());

    for (const auto& name : marked)
        if (InputGuard::isValidText (name.toRawUTF8(), std::strlen (name.toRawUTF8())))
            EXPECT_NE (std::find (kept.begin(), kept.end(), name), kept.end()) << name;

    const auto stored = second->getSettingsStore().getFile();
    juce::StringPairArray values;
    juce::MemoryBlock bytes;
    ASSERT_TRUE (stored.loadFileAsData (bytes));
    ASSERT_TRUE (SettingsStore::parse (bytes.getData(), bytes.getSize(), values));
    EXPECT_TRUE (values[SettingsStore::favouritesKey].contains ("\\xed\\xa0\\x80")) << "stored escaped";
}

TEST_F (HostileSettingsTest, TextsWrittenBeforeEscapingStillMarkQuotedNames)
{
    addUserPresets ({ "My \"Preset", "Other" });
    const auto processor = createProcessor();
    processor->saveFavourites ("USER/MY \"PRESET\nUSER/OTHER\n");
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
