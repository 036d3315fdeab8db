/*
 * Helpers shared by the preset tests: a default parameter state with accessors, a fake processor
 * for the preset manager to drive, in-memory ZIP archives of generated preset files, a HOME folder
 * per test, a guard that makes file writes fail, and file-system helpers for long paths.
 * ManagerRig ties these together. It creates a PresetManager over an archive or a pack folder,
 * points the fake processor back at that manager, then initialises the manager with the
 * processor's state. The fake counts state replacements and favourites loads and saves, so tests
 * can check how often the manager called it.
 */
#include "PresetTestSupport.h"

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace presets_test
{
// Sorting by id makes the child order independent of the order in which the list holds its
// parameters. Each child stores its plain default as a double.
juce::ValueTree makeDefaultState (const ParameterList& list)
{
    std::vector<const Parameter*> sorted (list.getAutomatable().begin(), list.getAutomatable().end());
    std::sort (sorted.begin(), sorted.end(), [] (const Parameter* a, const Parameter* b)
               { return a->id < b->id; });

    juce::ValueTree state ("Parameters");

    for (const auto* parameter : sorted)
    {
        juce::ValueTree child ("PARAM");
        child.setProperty ("id", juce::String (parameter->id), nullptr);
        child.setProperty ("value", static_cast<double> (parameter->defaultValue), nullptr);
        state.appendChild (child, nullptr);
    }

    return state;
}

void setStateValue (juce::ValueTree& state, const juce::String& id, double value)
{
    state.getChildWithProperty ("id", id).setProperty ("value", value, nullptr);
}

double getStateValue (const juce::ValueTree& state, const juce::String& id)
{
    return static_cast<double> (state.getChildWithProperty ("id", id).getProperty ("value"));
}

FakeProcessor::FakeProcessor()
    : state (makeDefaultState (parameters))
{
}

// Keeps a copy so that later edits to the caller's tree cannot reach state, and counts the call.
void FakeProcessor::replaceState (juce::ValueTree newState)
{
    state = newState.createCopy();
    ++replaceCount;
}

// With failWrites set, returns nullopt and leaves both the store and the counter as they were.
// Otherwise it applies the changes to the stored text and returns the new text.
std::optional<juce::String> FakeProcessor::changeFavourites (const std::vector<FavouritesText::Change>& changes)
{
    if (failWrites)
        return std::nullopt;

    storedFavourites = FavouritesText::change (storedFavourites, changes);
    ++saveFavouritesCount;
    return storedFavourites;
}

// Counts every call, but pushes favourites into the manager only when one is attached and
// something has been stored.
void FakeProcessor::loadFavourites()
{
    ++loadFavouritesCount;

    if (manager != nullptr && storedFavourites.isNotEmpty())
        manager->applyFavourites (storedFavourites);
}

// Folder entries, whose names end in '/', are stored at compression level 0 and files at level 6.
// Every entry gets the same fixed time, so the archive does not depend on when the test runs. The
// true flag makes each stream keep its own copy of the text.
juce::MemoryBlock buildArchive (const std::vector<std::pair<juce::String, juce::String>>& entries)
{
    juce::ZipFile::Builder builder;

    for (const auto& [name, text] : entries)
        builder.addEntry (new juce::MemoryInputStream (text.toRawUTF8(), text.getNumBytesAsUTF8(), true),
                          name.endsWithChar ('/') ? 0 : 6,
                          name,
                          juce::Time (2026, 0, 1, 0, 0));

    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}

// Builds a fresh list and its defaults, overrides only the given ids, and writes through
// toFileText as the parser tests do.
juce::String presetText (const std::map<juce::String, double>& values, const std::vector<juce::String>& categories)
{
    VorlenSequencerParameterList parameters;
    auto state = makeDefaultState (parameters);

    for (const auto& [id, value] : values)
        setStateValue (state, id, value);

    PresetParser parser;
    return PresetParser::toFileText (*parser.writePreset (state, &parameters, categories));
}

void TemporaryHomeTest::SetUp()
{
    previousHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
    // CTest runs test processes in parallel: a name unique to this process
    // keeps their homes apart (getNonexistentChildFile alone races).
    home = juce::File::getSpecialLocation (juce::File::tempDirectory)
               .getChildFile ("vorlen-presets-home-" + juce::Uuid().toString());
    // Asserting that the documents location now resolves below home stops the test before any
    // write could land in a real user folder.
    ASSERT_TRUE (home.createDirectory().wasOk());
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    ASSERT_EQ (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory), documents());
}

void TemporaryHomeTest::TearDown()
{
    ::setenv ("HOME", previousHome.toRawUTF8(), 1);
    home.deleteRecursively();
}

const juce::MemoryBlock& smallFactoryArchive()
{
    // Built once on first use and shared by all callers. The folders are added in the order K, A,
    // F rather than by name, and one file name starts with a space.
    static const auto archive = buildArchive ({
        { "Presets/", {} },
        { "Presets/K. Delay/", {} },
        { "Presets/K. Delay/-Init Delay.msprs", presetText ({ { "EffectType", 10 } }) },
        { "Presets/A. Low Pass/", {} },
        { "Presets/A. Low Pass/Rise R.msprs", presetText ({ { "DryWet", 40 } }, { "lead" }) },
        { "Presets/A. Low Pass/-Init Low Pass.msprs", presetText ({}) },
        { "Presets/A. Low Pass/Four Low.msprs", presetText ({ { "DryWet", 75 }, { "SequencerLength", 4 } }, { "bass" }) },
        { "Presets/F. Pitch/", {} },
        { "Presets/F. Pitch/ Major Octave Down.msprs", presetText ({ { "EffectType", 5 } }, { "bass", "lead" }) },
    });

    return archive;
}

ManagerRig::ManagerRig (const juce::MemoryBlock& archive)
    : ManagerRig (archive.getData(), archive.getSize())
{
}

ManagerRig::ManagerRig (const void* archiveData, size_t archiveSize)
    : manager (std::make_unique<PresetManager> ("msprs", archiveData, archiveSize, "Default", new PresetParser()))
{
    processor.manager = manager.get();
    // processor.manager is set before initialise, so the fake's loadFavourites can reach the
    // manager from then on.
    manager->initialise (&processor, nullptr, processor.copyState());
}

ManagerRig::ManagerRig (const juce::File& packRoot)
    : manager (std::make_unique<PresetManager> ("msprs", nullptr, 0, "Default", new PresetParser()))
{
    processor.manager = manager.get();
    // The source mode and the pack root are set before initialise, which comes last as in the
    // archive constructor.
    manager->setSourceMode (PresetManager::SourceMode::folderPacks);
    manager->setPackRootFolder (packRoot);
    manager->initialise (&processor, nullptr, processor.copyState());
}

ManagerRig::~ManagerRig()
{
    // Resets the manager first, while processor, which the manager was given during initialise, is
    // still alive.
    manager.reset();
}

Preset* ManagerRig::find (const juce::String& name, Preset::Source source) const
{
    // Returns the first preset matching both name and source, or nullptr when none does.
    for (auto* preset : manager->getPresets())
        if (preset->name == name && preset->source == source)
            return preset;

    return nullptr;
}

std::vector<juce::String> ManagerRig::names (const std::vector<Preset*>& list) const
{
    std::vector<juce::String> result;

    for (const auto* preset : list)
        result.push_back (preset->name);

    return result;
}
// Holds what the constructor replaced so the destructor can put it back: the file-size limit and
// the previous SIGXFSZ handler.
struct FailingWrites::Saved
{
    rlimit limit {};
    void (*handler) (int) = nullptr;
};

FailingWrites::FailingWrites()
    : saved (std::make_unique<Saved>())
{
    getrlimit (RLIMIT_FSIZE, &saved->limit);
    // Past the limit a write fails with EFBIG instead of ending the process.
    saved->handler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit small = saved->limit;
    // Only the soft limit drops, to 8 bytes. The hard limit stays as it was, so the destructor can
    // raise the soft limit back.
    small.rlim_cur = 8;
    setrlimit (RLIMIT_FSIZE, &small);
}

FailingWrites::~FailingWrites()
{
    setrlimit (RLIMIT_FSIZE, &saved->limit);
    std::signal (SIGXFSZ, saved->handler);
}

juce::File makeFolderOfPathLength (const juce::File& base, size_t pathBytes)
{
    auto path = base.getFullPathName().toStdString();

    // Appends components of at most 200 'd's, each sized to the bytes still missing. For example,
    // from a 20-byte base toward 500 it appends 200, then 200, then 500 - 422 - 1 = 77, ending at
    // exactly 500 bytes. If only one byte is missing, max keeps the name at one character, which
    // overshoots by one.
    while (path.size() < pathBytes)
        path += "/" + std::string (std::min<size_t> (200, std::max<size_t> (1, pathBytes - path.size() - 1)), 'd');

    std::filesystem::create_directories (path);
    return juce::File (path);
}

bool writeFileIn (const juce::File& folder, const std::string& name, const std::string& text)
{
    // Opening the folder first and then the file through openat means only the name, not the whole
    // path, meets the path-length limit.
    const auto folderDescriptor = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    if (folderDescriptor < 0)
        return false;

    const auto descriptor = ::openat (folderDescriptor, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ::close (folderDescriptor);

    if (descriptor < 0)
        return false;

    // Succeeds only if a single write took every byte and close also succeeded.
    const auto written = ::write (descriptor, text.data(), text.size()) == static_cast<ssize_t> (text.size());
    return ::close (descriptor) == 0 && written;
}

int countEntries (const juce::File& folder)
{
    // Counts the folder's direct children only, not those further down.
    return folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*");
}

FolderContents contentsBelow (const juce::File& folder)
{
    // The leading :: picks the global contentsBelow taking a filesystem path, rather than this
    // function, which would call itself.
    return ::contentsBelow (std::filesystem::path (folder.getFullPathName().toStdString()));
}
} // namespace presets_test
