// A home folder whose name is not UTF-8 (a user name in Latin-1): the
// environment comes from outside like any other text. The stated outcome:
// the factory presets work, the user preset folder and the settings file
// are not used (one line on stderr says why, once), and nothing is read or
// written outside the plug-in's memory or inside that home.

#include "HostileInputSupport.h"
#include "PresetManager.h"
#include "ProcessorTestSupport.h"
#include "SettingsFileLock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{
namespace fs = std::filesystem;
using namespace hostile_test;

// Names and sizes of everything below folder, by their bytes; but for the
// cache folder, where the desktop's own libraries the process loads (dconf)
// keep what they like.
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

        entries.push_back (entry->path().native() + (entry->is_regular_file() ? " " + std::to_string (entry->file_size()) : std::string()));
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

class NonUtf8HomeTest : public ::testing::TestWithParam<unsigned char>
{
protected:
    void SetUp() override
    {
        previousHome = std::getenv ("HOME") != nullptr ? std::getenv ("HOME") : "";
        base = fs::temp_directory_path() / ("vorlen-latin1-home-" + juce::Uuid().toString().toStdString());
        home = base / ("h" + std::string (1, static_cast<char> (GetParam())) + "me");

        // A home that holds a user preset and settings, as a user's would:
        // none of it may be listed, read as settings or changed.
        const auto presets = home / "Documents" / "KAVRON" / "KAVRON Vorlen FX" / "Presets";
        fs::create_directories (presets);
        std::ofstream (presets / "MINE.msprs") << "<plist version=\"1.0\"><dict/></plist>\n";
        fs::create_directories (home / ".config" / "KAVRON" / "KAVRON Vorlen FX");
        ::setenv ("HOME", home.c_str(), 1);
    }

    void TearDown() override
    {
        ::setenv ("HOME", previousHome.c_str(), 1);
        std::error_code ignored;
        fs::remove_all (base, ignored);
    }

    static std::unique_ptr<VorlenFXProcessor> createProcessor()
    {
        std::unique_ptr<VorlenFXProcessor> processor;
        finishWithin (30.0, "creating a processor", [&]
                      { processor = std::make_unique<VorlenFXProcessor>(); });
        return processor;
    }

    std::string previousHome;
    fs::path base, home;
};

TEST_P (NonUtf8HomeTest, FactoryPresetsWorkAndNothingOfTheHomeIsUsed)
{
    const auto before = treeOf (base);
    const auto lockRequests = SettingsFileLock::countRequests();
    testing::internal::CaptureStderr();

    {
        auto processor = createProcessor();
        auto& manager = *processor->getPresetManager();

        // The factory presets load; no user preset is listed.
        ASSERT_TRUE (manager.selectPresetByName ("Acid Line", true));
        EXPECT_EQ (manager.getCurrentPresetName(), "ACID LINE");
        for (auto* preset : manager.getPresets())
            EXPECT_NE (preset->source, Preset::Source::user) << preset->name;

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
        auto* acidLine = manager.getCurrentPreset();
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

    const auto said = testing::internal::GetCapturedStderr();
    EXPECT_EQ (occurrences (said, "user presets are unavailable"), 1u) << said;
    EXPECT_EQ (occurrences (said, "favourites and settings are not stored"), 1u) << said;
    // The star the first instance closed with was said to be lost already.
    EXPECT_EQ (occurrences (said, "\n"), 2u) << said;
    EXPECT_EQ (occurrences (said, "\\x" + juce::String::toHexString (static_cast<int> (GetParam())).toStdString()), 2u) << said;
    EXPECT_EQ (treeOf (base), before);
    EXPECT_EQ (SettingsFileLock::countRequests(), lockRequests) << "no settings folder to lock";
}

INSTANTIATE_TEST_SUITE_P (LeadAndContinuationBytes, NonUtf8HomeTest, ::testing::Values (0x80, 0xc0, 0xe0, 0xf0), [] (const auto& info)
                          { return "byte" + juce::String::toHexString (static_cast<int> (info.param)).toStdString(); });
} // namespace
