// A home folder whose name is not UTF-8 (a user name in Latin-1): the
// environment comes from outside like any other text. The stated outcome:
// the factory presets work, the user preset folder and the settings file
// are not used (one line on stderr says why, once), and nothing is written
// outside the plug-in's memory, inside that home or inside the folder above
// it. A name of Latin-1 letters alone is continuation bytes only: that home
// is a folder of its own, never the folder above it.

#include "HostileInputSupport.h"
#include "PresetManager.h"
#include "ProcessorTestSupport.h"
#include "SettingsFileLock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace
{
namespace fs = std::filesystem;
using namespace hostile_test;

std::string contentsOf (const fs::path& file)
{
    std::ifstream in (file, std::ios::binary);
    return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
}

// Names and contents of everything below folder, by their bytes; but for
// the cache folder, where the desktop's own libraries the process loads
// (dconf) keep what they like.
std::vector<std::string> treeOf (const fs::path& folder)
{
    std::vector<std::string> entries;

    for (auto entry = fs::recursive_directory_iterator (folder); entry != fs::recursive_directory_iterator(); ++entry)
    {
        if (entry->path().filename() == ".cache")
        {
            entry.disable_recursion_pending();
            continue;
        }

        const auto contents = entry->is_regular_file() ? " " + std::to_string (entry->file_size()) + " bytes, hash " + std::to_string (std::hash<std::string>() (contentsOf (entry->path())))
                                                       : std::string();
        entries.push_back (entry->path().native() + contents);
    }

    std::sort (entries.begin(), entries.end());
    return entries;
}

size_t occurrences (const std::string& text, const std::string& part)
{
    size_t count = 0;

    for (auto at = text.find (part); at != std::string::npos; at = text.find (part, at + 1))
        ++count;

    return count;
}

// A path as the plug-in's line on stderr shows it.
std::string printed (const std::string& path)
{
    std::string text;

    for (auto c : path)
    {
        const auto byte = static_cast<unsigned char> (c);
        char escaped[5];
        std::snprintf (escaped, sizeof (escaped), "\\x%02x", byte);
        text += byte >= 0x20 && byte < 0x7f && byte != '\\' ? std::string (1, c) : std::string (escaped);
    }

    return text;
}

struct HomeName
{
    const char* label;
    const char* bytes;
};

void PrintTo (const HomeName& name, std::ostream* out)
{
    *out << name.label;
}

// The home is <base>/parent/<name>. The folder above it is a home too, in
// UTF-8, with a user preset of its own and a favourite stored: were it taken
// for the home, its preset would be listed and its star shown. The home
// holds the same star.
class NonUtf8HomeTest : public ::testing::TestWithParam<HomeName>
{
protected:
    void SetUp() override
    {
        previousHome = std::getenv ("HOME") != nullptr ? std::getenv ("HOME") : "";
        base = fs::temp_directory_path() / ("vorlen-latin1-home-" + juce::Uuid().toString().toStdString());
        parent = base / "parent";
        home = parent / GetParam().bytes;

        fillAHome (parent, "THEIRS");
        ::setenv ("HOME", parent.c_str(), 1);
        {
            auto processor = createProcessor();
            auto& manager = *processor->getPresetManager();
            ASSERT_TRUE (manager.selectPresetByName ("Acid Line", true));
            manager.setFavourite (manager.getCurrentPreset(), true);
            manager.saveFavourites();
        }

        // A home that holds a user preset and the same settings, as a
        // user's would: none of it may be listed, read as settings or
        // changed.
        fillAHome (home, "MINE");
        const auto settings = fs::path (".config") / "KAVRON" / "KAVRON Vorlen FX" / "KAVRON Vorlen FX.settings";
        ASSERT_TRUE (fs::is_regular_file (parent / settings));
        fs::copy_file (parent / settings, home / settings);
        ::setenv ("HOME", home.c_str(), 1);
    }

    void TearDown() override
    {
        ::setenv ("HOME", previousHome.c_str(), 1);
        std::error_code ignored;
        fs::remove_all (base, ignored);
    }

    static void fillAHome (const fs::path& folder, const std::string& presetName)
    {
        const auto presets = folder / "Documents" / "KAVRON" / "KAVRON Vorlen FX" / "Presets";
        fs::create_directories (presets);
        std::ofstream (presets / (presetName + ".msprs")) << "<plist version=\"1.0\"><dict/></plist>\n";
        fs::create_directories (folder / ".config" / "KAVRON" / "KAVRON Vorlen FX");
    }

    static std::unique_ptr<VorlenFXProcessor> createProcessor()
    {
        std::unique_ptr<VorlenFXProcessor> processor;
        finishWithin (30.0, "creating a processor", [&]
                      { processor = std::make_unique<VorlenFXProcessor>(); });
        return processor;
    }

    std::string previousHome;
    fs::path base, parent, home;
};

TEST_P (NonUtf8HomeTest, FactoryPresetsWorkAndNothingOfTheHomeIsUsed)
{
    const auto before = treeOf (base);
    const auto lockRequests = SettingsFileLock::countRequests();
    testing::internal::CaptureStderr();

    {
        auto processor = createProcessor();
        auto& manager = *processor->getPresetManager();

        // The factory presets load; no user preset is listed, and no star
        // stored anywhere shows.
        ASSERT_TRUE (manager.selectPresetByName ("Acid Line", true));
        EXPECT_EQ (manager.getCurrentPresetName(), "ACID LINE");
        for (auto* preset : manager.getPresets())
            EXPECT_NE (preset->source, Preset::Source::user) << preset->name;
        auto* acidLine = manager.getCurrentPreset();
        EXPECT_FALSE (manager.isFavourite (acidLine));

        // The editor opens and draws.
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
            ASSERT_NE (editor, nullptr);
            const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
            EXPECT_TRUE (image.isValid());
            processor->editorBeingDeleted (editor.get());
        }

        // A save fails and says so; nothing is written.
        EXPECT_FALSE (manager.savePresetAs ("MINE TOO", {}));

        // A star shows in this instance, and is not stored anywhere.
        manager.setFavourite (acidLine, true);
        manager.saveFavourites();
        EXPECT_TRUE (manager.isFavourite (acidLine));

        // A host's project still restores.
        setPlainValue (*processor, "DryWet", 40.0f);
        const auto state = savedState (*processor);
        setPlainValue (*processor, "DryWet", 70.0f);
        processor->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        EXPECT_FLOAT_EQ (plainValue (*processor, "DryWet"), 40.0f);
    }

    // A second instance says nothing again.
    createProcessor().reset();

    // One line for the preset folder and one for the settings file, each
    // naming a path in this home.
    const auto said = testing::internal::GetCapturedStderr();
    EXPECT_EQ (occurrences (said, "user presets are unavailable"), 1u) << said;
    EXPECT_EQ (occurrences (said, "favourites and settings are not stored"), 1u) << said;
    // The star the first instance closed with was said to be lost already:
    // one line per use, each naming the home itself.
    EXPECT_EQ (occurrences (said, "\n"), 2u) << said;
    EXPECT_EQ (occurrences (said, "\"" + printed (home.native()) + "/"), 2u) << said;
    EXPECT_EQ (treeOf (base), before);
    EXPECT_EQ (SettingsFileLock::countRequests(), lockRequests) << "no settings folder to lock";
}

// A lead byte inside the name, and names of continuation bytes alone, one
// to three of them.
INSTANTIATE_TEST_SUITE_P (LeadAndContinuationBytes,
                          NonUtf8HomeTest,
                          ::testing::Values (HomeName { "byte80", "h\x80me" },
                                             HomeName { "bytec0", "h\xc0me" },
                                             HomeName { "bytee0", "h\xe0me" },
                                             HomeName { "bytef0", "h\xf0me" },
                                             HomeName { "only80", "\x80" },
                                             HomeName { "onlyA9", "\xa9" },
                                             HomeName { "onlyBFBF", "\xbf\xbf" },
                                             HomeName { "onlyA9A9A9", "\xa9\xa9\xa9" }),
                          [] (const auto& info)
                          { return std::string (info.param.label); });
} // namespace
