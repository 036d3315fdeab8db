/*
 * Gives each test a throwaway HOME, checked to be where JUCE now finds the documents folder, and
 * removes it afterwards. Free helpers plant awkward files there, record a folder for
 * before-and-after checks, run work under a deadline that aborts the process, and load fuzz inputs
 * and saved state.
 */
#include "HostileInputSupport.h"

#include "HostStateReader.h"
#include "HostStateTarget.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <sys/stat.h>

namespace hostile_test
{
void HostileHomeTest::SetUp()
{
    previousHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
    // A fresh UUID per test keeps homes apart when tests run side by side.
    home = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("vorlen-hostile-home-" + juce::Uuid().toString());
    ASSERT_TRUE (home.createDirectory().wasOk());
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    // Stops the test before any processor runs if JUCE still resolves the documents folder
    // elsewhere, so the real user's folders are never touched.
    ASSERT_EQ (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory), documents());
    ASSERT_TRUE (userPresetFolder().createDirectory().wasOk());
    ASSERT_TRUE (outside().createDirectory().wasOk());
}

void HostileHomeTest::TearDown()
{
    ::setenv ("HOME", previousHome.toRawUTF8(), 1);
    std::error_code error;
    std::filesystem::remove_all (home.getFullPathName().toStdString(), error);
}

std::unique_ptr<VorlenFXProcessor> HostileHomeTest::createProcessor()
{
    std::unique_ptr<VorlenFXProcessor> processor;
    finishWithin (30.0, "creating a processor", [&]
                  { processor = std::make_unique<VorlenFXProcessor>(); });
    return processor;
}

void finishWithin (double seconds, const char* what, const std::function<void()>& action)
{
    // A std::async future blocks in its destructor until its thread ends, so after a hang,
    // returning would wait forever: aborting is the only way out. get() rethrows whatever action
    // threw.
    auto task = std::async (std::launch::async, action);

    if (task.wait_for (std::chrono::duration<double> (seconds)) != std::future_status::ready)
    {
        std::fprintf (stderr, "%s did not finish within %.0f s: a hang\n", what, seconds);
        std::fflush (stderr);
        std::abort();
    }

    task.get();
}

uint64_t bytesReadSoFar()
{
    std::ifstream io ("/proc/self/io");
    std::string key;
    uint64_t value = 0;

    // Lines read as key and number: "rchar: 4096" gives 4096, and rchar counts the bytes read
    // calls returned, cached or not. No such key gives 0.
    while (io >> key >> value)
        if (key == "rchar:")
            return value;

    return 0;
}

void makeFifo (const juce::File& file)
{
    ASSERT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0644), 0) << file.getFullPathName();
}

void makeLink (const juce::File& link, const juce::String& target)
{
    std::error_code error;
    std::filesystem::create_symlink (target.toStdString(), link.getFullPathName().toStdString(), error);
    ASSERT_FALSE (error) << link.getFullPathName();
}

void makeSparseFile (const juce::File& file, uint64_t size)
{
    // The temporary stream writes its byte and closes at the end of the statement. resize_file
    // then extends the file as a hole, so a gigabyte reads as that many bytes yet takes almost no
    // disk.
    std::ofstream (file.getFullPathName().toStdString()).put ('<');
    std::error_code error;
    std::filesystem::resize_file (file.getFullPathName().toStdString(), size, error);
    ASSERT_FALSE (error) << file.getFullPathName();
}

std::vector<std::string> snapshot (const juce::File& folder)
{
    std::vector<std::string> entries;
    const std::filesystem::path root { folder.getFullPathName().toStdString() };
    std::error_code error;

    // Links to folders are listed, not entered. The first error ends the walk with what was
    // gathered so far.
    for (std::filesystem::recursive_directory_iterator entry { root, error }, end; ! error && entry != end; entry.increment (error))
    {
        auto line = std::filesystem::relative (entry->path(), root).string() + " ";

        if (entry->is_symlink())
        {
            line += "-> " + std::filesystem::read_symlink (entry->path()).string();
        }
        else if (entry->is_regular_file())
        {
            std::ifstream in (entry->path(), std::ios::binary);
            // Only regular files are read: opening a FIFO would block.
            line += std::string (std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>());
        }

        entries.push_back (line);
    }

    // Sorted so snapshots compare equal whatever order the listing gave.
    std::sort (entries.begin(), entries.end());
    return entries;
}

juce::MemoryBlock binaryState (const std::string& text)
{
    return HostStateTarget::wrapAsState (text.data(), text.size());
}

juce::MemoryBlock savedState (juce::AudioProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

std::unique_ptr<juce::XmlElement> savedXml (juce::AudioProcessor& processor)
{
    const auto state = savedState (processor);
    return HostStateReader::read (state.getData(), static_cast<int> (state.getSize()));
}

std::vector<std::pair<std::string, std::string>> fuzzInputs (const std::string& kind, const std::string& target)
{
    std::vector<std::pair<std::string, std::string>> inputs;
    // Only files directly in the kind and target folder count, and a missing folder yields none.
    // Sorting keeps replays in one order.
    auto files = juce::File (VORLEN_FUZZ_INPUTS).getChildFile (kind).getChildFile (target).findChildFiles (juce::File::findFiles, false, "*");
    files.sort();

    for (const auto& file : files)
    {
        std::ifstream in (file.getFullPathName().toStdString(), std::ios::binary);
        inputs.emplace_back (file.getFileName().toStdString(), std::string (std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>()));
    }

    return inputs;
}

// First preset of that name in any directory, or null.
Preset* findPreset (PresetManager& manager, const juce::String& name)
{
    for (auto* preset : manager.getPresets())
        if (preset->name == name)
            return preset;

    return nullptr;
}

std::vector<juce::String> favouriteNames (PresetManager& manager)
{
    std::vector<juce::String> names;

    for (auto* preset : manager.getPresets())
        if (manager.isFavourite (preset))
            names.push_back (preset->directory->name + "/" + preset->name);

    return names;
}
} // namespace hostile_test
