// Favourites shared by every instance of the plug-in, in one process and
// across processes: a star changes only itself in the settings file, an
// instance shows the stars others stored once it reads them again (as its
// browser does when it opens), and no write of the file, the delayed one of
// other settings included, loses or tears what another instance stored.
// Only writes take the settings lock: an instance that another process
// holds the lock against opens, shows the stars and closes without asking
// for it, and a star it could not write then is written once it can; one
// it closes with waits for the lock longer, within one wait that all the
// instances closing meanwhile share (each still asks once), and is named on
// stderr, with what kept it, when it still could not be written.

#include "FavouritesText.h"
#include "InputGuard.h"
#include "PresetFiles.h"
#include "ProcessorTestSupport.h"
#include "SettingsFileLock.h"
#include "SettingsLockHolder.h"
#include "SettingsStore.h"
#include "StderrLine.h"
#include "TemporaryHome.h"

#include "Eventually.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace
{
using Names = std::set<juce::String>;

juce::File settingsFile()
{
    return SettingsStore::createOptions().getDefaultFile();
}

// The favourites the settings file holds as "DIRECTORY/NAME"; nothing when
// it cannot be read whole (a torn write).
std::optional<Names> storedFavourites()
{
    if (! settingsFile().existsAsFile())
        return Names {};

    // Read as the store reads it: the size is the opened file's, not that
    // of one renamed over it meanwhile.
    const auto bytes = InputGuard::readFile (settingsFile(), InputGuard::maximumTextBytes);
    juce::StringPairArray values;

    if (! bytes.has_value() || ! SettingsStore::parse (bytes->getData(), bytes->getSize(), values))
        return std::nullopt;

    Names names;

    for (const auto& [directory, name] : FavouritesText::read (values[SettingsStore::favouritesKey]))
        names.insert (directory + "/" + name);

    return names;
}

juce::String entryOf (const Preset& preset)
{
    return preset.directory->name + "/" + preset.name;
}

// The settings file holding values, written straight, as another instance
// would have left it: the test writes it while the lock is held elsewhere.
void writeSettings (const juce::StringPairArray& values)
{
    const auto data = SettingsStore::serialise (values);
    settingsFile().getParentDirectory().createDirectory();
    ASSERT_TRUE (replaceFileWithData (settingsFile(), data.getData(), data.getSize()));
}

juce::StringPairArray settingsWithFavourites (const juce::String& favourites)
{
    juce::StringPairArray values;
    values.set (SettingsStore::productKey, SettingsStore::productName);
    values.set (SettingsStore::favouritesKey, favourites);
    return values;
}

juce::MemoryBlock settingsBytes()
{
    juce::MemoryBlock bytes;
    settingsFile().loadFileAsData (bytes);
    return bytes;
}

// The browser's star: the row's mark, then the save the editor asks for.
void star (PresetManager& manager, Preset* preset, bool on)
{
    preset->setFavourite (on);
    manager.saveFavourites();
}

// What the editor does as its browser opens, then what the FAVOURITES
// folder lists.
Names listedOnOpening (VorlenFXProcessor& processor)
{
    processor.loadFavourites();
    auto& manager = *processor.getPresetManager();
    const auto directories = manager.getDirectories();
    const auto favourites = std::find_if (directories.begin(), directories.end(), [] (auto* directory)
                                          { return directory->getType() == PresetDirectory::Type::favourites; });
    manager.setDirectoryFilter (*favourites);
    Names names;

    for (const auto* preset : manager.getFilteredPresets())
        names.insert (entryOf (*preset));

    manager.setDirectoryFilter (nullptr);
    return names;
}

// A star as the line about unstored stars names it: the browser's name,
// the folder and what was done.
std::string shownStar (const Preset& preset, const char* state)
{
    return ("\"" + preset.name + "\" (" + preset.directory->name + ", " + state + ")").toStdString();
}

std::vector<std::string> linesOf (const std::string& text)
{
    std::vector<std::string> lines;

    for (size_t start = 0, end; (end = text.find ('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back (text.substr (start, end - start));

    return lines;
}

// Set in the child process of the two-process test.
constexpr const char* roleVariable = "VORLEN_FAVOURITES_TOGGLER";

bool isChild()
{
    return std::getenv (roleVariable) != nullptr;
}

class SharedFavouritesTest : public testing::Test
{
protected:
    // The tests of one run share the process's home; the child of the
    // two-process test shares its parent's file.
    void SetUp() override
    {
        if (! isChild())
            settingsFile().deleteFile();
    }
};

TEST_F (SharedFavouritesTest, StarsOfTwoInstancesAreBothKeptAndShownByBoth)
{
    // Two tracks with the plug-in, both open before either stars anything,
    // and a favourite of a preset this machine no longer has.
    SettingsStore().saveFavourites ("USER/GONE\n");
    auto first = std::make_unique<VorlenFXProcessor>();
    VorlenFXProcessor second;
    auto* firstDefault = first->getPresetManager()->getPresets()[0];
    auto* secondThird = second.getPresetManager()->getPresets()[2];
    const Names both { entryOf (*firstDefault), entryOf (*secondThird) };

    star (*first->getPresetManager(), firstDefault, true);
    star (*second.getPresetManager(), secondThird, true);

    EXPECT_EQ (storedFavourites(), (Names { "USER/GONE", entryOf (*firstDefault), entryOf (*secondThird) }));
    EXPECT_EQ (listedOnOpening (*first), both);
    EXPECT_EQ (listedOnOpening (second), both);

    // Clearing a star is shared the same way, and an instance that goes
    // away takes no star with it, not even one it never saw.
    star (*first->getPresetManager(), first->getPresetManager()->getPresets()[2], false);
    auto* secondFifth = second.getPresetManager()->getPresets()[5];
    star (*second.getPresetManager(), secondFifth, true);
    first.reset();

    const Names left { entryOf (*second.getPresetManager()->getPresets()[0]), entryOf (*secondFifth) };
    EXPECT_EQ (storedFavourites(), (Names { "USER/GONE", *left.begin(), *left.rbegin() }));
    EXPECT_EQ (listedOnOpening (second), left);
}

TEST_F (SharedFavouritesTest, TheDelayedWriteOfOtherSettingsKeepsStarsStoredMeanwhile)
{
    // An instance with a setting still to write, which read the file before
    // another instance starred a preset.
    auto waiting = std::make_unique<SettingsStore>();
    waiting->getProperties().setValue (SettingsStore::productKey, "an older name");

    VorlenFXProcessor starring;
    auto* preset = starring.getPresetManager()->getPresets()[1];
    star (*starring.getPresetManager(), preset, true);

    EXPECT_TRUE (waiting->save());
    EXPECT_EQ (storedFavourites(), (Names { entryOf (*preset) }));

    // The write on destruction as well.
    waiting->getProperties().setValue (SettingsStore::productKey, SettingsStore::productName);
    waiting.reset();
    EXPECT_EQ (storedFavourites(), (Names { entryOf (*preset) }));
    EXPECT_EQ (SettingsStore().loadFavourites(), entryOf (*preset) + "\n");
}

//==============================================================================
// Two processes (this test and the same test run again as a child) toggle
// favourites of their own, many times each, at the same time.

constexpr int toggles = 120;
constexpr std::array<size_t, 4> parentRows { 1, 2, 3, 4 };
constexpr std::array<size_t, 4> childRows { 5, 6, 7, 8 };

// The marks a toggler means in the end: each row starred once at the
// start, then toggled in turn.
std::map<size_t, bool> finalMarks (const std::array<size_t, 4>& rows)
{
    std::map<size_t, bool> marks;

    for (auto row : rows)
        marks[row] = true;

    for (int i = 0; i < toggles; ++i)
        marks[rows[static_cast<size_t> (i) % rows.size()]] = ! marks[rows[static_cast<size_t> (i) % rows.size()]];

    return marks;
}

// Stars its rows, waits for the other process's first star, then toggles.
// After each of its own writes the file must hold its marks as it means
// them (a lost write of its own, or another process writing back an old
// copy, shows here) and read whole (a torn write shows here).
void toggle (const std::array<size_t, 4>& mine, const std::array<size_t, 4>& theirs)
{
    VorlenFXProcessor processor;
    auto& manager = *processor.getPresetManager();
    const auto presets = manager.getPresets();
    std::map<size_t, bool> marks;

    for (auto row : mine)
        star (manager, presets[row], marks[row] = true);

    ASSERT_TRUE (waitUntil ([&]
                            {
                                const auto stored = storedFavourites();
                                return stored.has_value() && stored->count (entryOf (*presets[theirs[0]])) != 0; }))
        << "the other process never starred";

    for (int i = 0; i < toggles; ++i)
    {
        const auto row = mine[static_cast<size_t> (i) % mine.size()];
        star (manager, presets[row], marks[row] = ! marks[row]);
        const auto stored = storedFavourites();
        ASSERT_TRUE (stored.has_value()) << "the file did not read whole after toggle " << i;

        for (const auto& [each, on] : marks)
            ASSERT_EQ (stored->count (entryOf (*presets[each])) != 0, on) << entryOf (*presets[each]) << " after toggle " << i;
    }
}

// This test executable, run again with only this test as the child
// toggler, in this process's home; its output goes to a file there.
class ChildToggler
{
public:
    explicit ChildToggler (const juce::String& testName)
    {
        const auto executable = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName().toStdString();
        const auto filter = "--gtest_filter=" + testName.toStdString();
        const auto role = std::string (roleVariable) + "=1";
        const auto home = std::string (sharedHomeVariable) + "=" + std::getenv ("HOME");
        std::vector<char*> environment { const_cast<char*> (role.c_str()), const_cast<char*> (home.c_str()) };

        for (auto** variable = environ; *variable != nullptr; ++variable)
            environment.push_back (*variable);

        environment.push_back (nullptr);
        char* arguments[] = { const_cast<char*> (executable.c_str()), const_cast<char*> (filter.c_str()), nullptr };

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, 1, output.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2 (&actions, 1, 2);
        started = posix_spawn (&child, executable.c_str(), &actions, nullptr, arguments, environment.data()) == 0;
        posix_spawn_file_actions_destroy (&actions);
    }

    ~ChildToggler()
    {
        if (started && ! finished)
        {
            kill (child, SIGKILL);
            waitpid (child, nullptr, 0);
        }
    }

    bool hasStarted() const { return started; }

    // Whether the child ended with every check passed.
    bool succeeded()
    {
        int status = 0;
        finished = waitUntil ([&]
                              { return waitpid (child, &status, WNOHANG) == child; },
                              std::chrono::minutes (3),
                              std::chrono::milliseconds (10));
        return finished && WIFEXITED (status) && WEXITSTATUS (status) == 0;
    }

    juce::String getOutput() const { return output.loadFileAsString(); }

private:
    const juce::File output { juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("toggler.log") };
    pid_t child = 0;
    bool started = false;
    bool finished = false;
};

TEST_F (SharedFavouritesTest, TwoProcessesTogglingAtOnceLoseAndTearNothing)
{
    if (isChild())
    {
        toggle (childRows, parentRows);
        return;
    }

    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    ChildToggler child (juce::String (info->test_suite_name()) + "." + info->name());
    ASSERT_TRUE (child.hasStarted());

    toggle (parentRows, childRows);
    ASSERT_TRUE (child.succeeded()) << child.getOutput();

    // Exactly what both meant.
    VorlenFXProcessor reader;
    const auto presets = reader.getPresetManager()->getPresets();
    Names expected;

    for (const auto& rows : { parentRows, childRows })
        for (const auto& [row, on] : finalMarks (rows))
            if (on)
                expected.insert (entryOf (*presets[row]));

    EXPECT_EQ (storedFavourites(), expected);
}

TEST_F (SharedFavouritesTest, AStarAClosingCannotWriteWithTheLockHadIsNamedWithTheCause)
{
    // A folder stands where the settings file goes: the lock is free, but
    // no write can replace the file.
    ASSERT_TRUE (settingsFile().createDirectory().wasOk());
    auto processor = std::make_unique<VorlenFXProcessor>();
    auto& manager = *processor->getPresetManager();
    auto* starred = manager.getPresets()[2];
    star (manager, starred, true);
    const auto shown = shownStar (*starred, "set");

    testing::internal::CaptureStderr();
    processor.reset();
    const auto said = testing::internal::GetCapturedStderr();
    settingsFile().deleteRecursively();

    // The line says what failed and why, not that the lock was held.
    const auto cause = std::make_error_code (std::errc::is_a_directory).message();
    EXPECT_EQ (said, StderrLine::prefix + ("the settings file could not be written while this instance closed (" + cause + "), so this star was not stored: " + shown + ".\n"));
}

//==============================================================================
// Another process holds the settings folder's lock (stuck in a write, or
// stopped) the whole time.

class BusySettingsLockTest : public SharedFavouritesTest
{
protected:
    void SetUp() override
    {
        SharedFavouritesTest::SetUp();
        holdTheLockWithAStarStored();
    }

    // The file holds the second preset's star, stored by an instance that
    // had the lock (so the process's closing wait is whole again, whatever
    // an earlier test spent of it), and the other process holds the lock.
    void holdTheLockWithAStarStored()
    {
        const VorlenFXProcessor lister;
        const auto* preset = lister.getPresetManager()->getPresets()[1];
        storedStar = entryOf (*preset);
        stored = settingsWithFavourites (FavouritesText::write ({ { preset->directory->name, preset->name } }));
        ASSERT_TRUE (SettingsStore().saveFavourites (stored[SettingsStore::favouritesKey]));
        ASSERT_EQ (storedFavourites(), Names { storedStar });
        holder = std::make_unique<SettingsLockHolder> (settingsFile().getParentDirectory());
        ASSERT_TRUE (holder->holdsTheLock());
    }

    // What the closing of an instance with an unwritten star did.
    struct Closing
    {
        // How often it asked for the lock, and how long, added up, those
        // requests were allowed to wait.
        int requests;
        juce::int64 timeoutsMs;
        // What it wrote on stderr.
        std::string said;
        // The star's entry, and the star as a line names it.
        juce::String starred;
        std::string shown;
    };

    // An instance that stars the preset at index (the star stays
    // unwritten), lets beforeClosing run, then closes.
    Closing closeWithAStarOn (size_t index, const std::function<void()>& beforeClosing = nullptr)
    {
        auto processor = std::make_unique<VorlenFXProcessor>();
        auto& manager = *processor->getPresetManager();
        auto* preset = manager.getPresets()[index];
        star (manager, preset, true);
        const auto starred = entryOf (*preset);
        const auto shown = shownStar (*preset, "set");

        if (beforeClosing)
            beforeClosing();

        const auto requestsBefore = SettingsFileLock::countRequests();
        const auto timeoutsBefore = SettingsFileLock::sumOfTimeoutsMs();
        testing::internal::CaptureStderr();
        processor.reset();
        const auto said = testing::internal::GetCapturedStderr();
        return { SettingsFileLock::countRequests() - requestsBefore, SettingsFileLock::sumOfTimeoutsMs() - timeoutsBefore, said, starred, shown };
    }

    static constexpr int closingLockRequests = SettingsStore::closingLockTimeoutMs / SettingsStore::lockTimeoutMs;
    static constexpr int lateClosingLockRequests = SettingsStore::lateClosingLockTimeoutMs / SettingsStore::lockTimeoutMs;

    // A closing's line when the lock stayed held: one, naming its star.
    static void expectNamedForTheHeldLock (const Closing& closing)
    {
        const auto lines = linesOf (closing.said);
        ASSERT_EQ (lines.size(), 1u) << closing.said;
        EXPECT_EQ (lines[0].rfind (StderrLine::prefix, 0), 0u) << closing.said;
        EXPECT_NE (lines[0].find ("another process held the settings lock"), std::string::npos) << closing.said;
        EXPECT_NE (lines[0].find ("this star was not stored: " + closing.shown + "."), std::string::npos) << closing.said;
    }

    juce::String storedStar;
    juce::StringPairArray stored;
    std::unique_ptr<SettingsLockHolder> holder;
};

TEST_F (BusySettingsLockTest, AnInstanceWithNothingToStoreTakesNoLock)
{
    juce::StringPairArray noFavourites;
    noFavourites.set (SettingsStore::productKey, SettingsStore::productName);

    const std::vector<std::pair<const char*, juce::StringPairArray>> files {
        { "a file with a star", stored },
        { "a file with every star cleared", settingsWithFavourites ({}) },
        { "a file without favourites", noFavourites },
    };
    // How the instance is used while it lives; those that read the stars
    // must show the stored one.
    struct Use
    {
        const char* name;
        bool readsTheStars;
        std::function<void (VorlenFXProcessor&)> run;
    };
    const std::vector<Use> uses {
        { "opened and closed", false, [] (VorlenFXProcessor&) {} },
        { "its browser opened and followed the file", true, [] (VorlenFXProcessor& processor)
          {
              processor.loadFavourites();
              processor.followStoredFavourites(); } },
        { "a browser that saves the stars it never changed", true, [] (VorlenFXProcessor& processor)
          {
              processor.loadFavourites();
              processor.getPresetManager()->saveFavourites(); } },
    };

    for (const auto& [fileName, values] : files)
    {
        for (const auto& use : uses)
        {
            SCOPED_TRACE (juce::String (fileName) + ", " + use.name);
            writeSettings (values);
            const auto bytesBefore = settingsBytes();
            const auto requestsBefore = SettingsFileLock::countRequests();

            {
                VorlenFXProcessor processor;
                use.run (processor);
                auto& manager = *processor.getPresetManager();

                if (use.readsTheStars)
                    EXPECT_EQ (manager.isFavourite (manager.getPresets()[1]), values[SettingsStore::favouritesKey].isNotEmpty());
            }

            EXPECT_EQ (SettingsFileLock::countRequests(), requestsBefore);
            EXPECT_EQ (settingsBytes(), bytesBefore);
        }
    }
}

TEST_F (BusySettingsLockTest, AStarSetMeanwhileStaysShownAndIsWrittenOnceTheLockIsFree)
{
    for (const auto withNextStar : { true, false })
    {
        SCOPED_TRACE (withNextStar ? "written with the next star" : "written when the instance closes");

        if (! withNextStar)
            holdTheLockWithAStarStored();

        auto processor = std::make_unique<VorlenFXProcessor>();
        auto& manager = *processor->getPresetManager();
        auto* starred = manager.getPresets()[2];
        const auto requestsBefore = SettingsFileLock::countRequests();

        // The star waits a little for the lock, then stays shown unwritten,
        // the stars read meanwhile with it.
        star (manager, starred, true);
        EXPECT_EQ (SettingsFileLock::countRequests(), requestsBefore + 1);
        EXPECT_EQ (storedFavourites(), Names { storedStar });
        Names expected { storedStar, entryOf (*starred) };
        EXPECT_EQ (listedOnOpening (*processor), expected);

        ASSERT_TRUE (holder->release());

        if (withNextStar)
        {
            auto* next = manager.getPresets()[3];
            star (manager, next, true);
            expected.insert (entryOf (*next));
            EXPECT_EQ (storedFavourites(), expected);
            EXPECT_EQ (listedOnOpening (*processor), expected);
        }

        processor.reset();
        EXPECT_EQ (storedFavourites(), expected);
    }
}

TEST_F (BusySettingsLockTest, AStarIsStoredWhenTheLockIsFreedWhileTheInstanceCloses)
{
    auto processor = std::make_unique<VorlenFXProcessor>();
    auto& manager = *processor->getPresetManager();
    auto* starred = manager.getPresets()[2];
    const auto starredEntry = entryOf (*starred);
    star (manager, starred, true);
    ASSERT_EQ (storedFavourites(), Names { storedStar }) << "the lock was not held";

    // The other process finishes its write only after the closing has asked
    // for the lock a second time: its first request, as long as any
    // write's, found the lock held. Had the closing given up by then, the
    // lock is let go as soon as it has.
    const auto requestsBefore = SettingsFileLock::countRequests();
    std::atomic<bool> closed { false };
    std::thread otherProcess ([&]
                              {
                                  waitUntil ([&]
                                             { return closed.load() || SettingsFileLock::countRequests() >= requestsBefore + 2; });
                                  holder->release(); });
    testing::internal::CaptureStderr();
    processor.reset();
    closed = true;
    otherProcess.join();
    const auto said = testing::internal::GetCapturedStderr();

    EXPECT_GE (SettingsFileLock::countRequests(), requestsBefore + 2) << "the closing asked for the lock only once";
    EXPECT_EQ (storedFavourites(), (Names { storedStar, starredEntry }));
    VorlenFXProcessor next;
    EXPECT_EQ (listedOnOpening (next), (Names { storedStar, starredEntry }));
    EXPECT_EQ (said, "") << "every star was stored";
}

TEST_F (BusySettingsLockTest, StarsAnInstanceClosesWithWhileTheLockStaysHeldAreNamedOnce)
{
    auto processor = std::make_unique<VorlenFXProcessor>();
    auto& manager = *processor->getPresetManager();
    auto* cleared = manager.getPresets()[1];
    auto* starred = manager.getPresets()[2];
    ASSERT_EQ (entryOf (*cleared), storedStar);
    star (manager, cleared, false);
    star (manager, starred, true);
    const auto clearedStar = shownStar (*cleared, "cleared");
    const auto setStar = shownStar (*starred, "set");
    const auto bytesBefore = settingsBytes();

    const auto requestsBefore = SettingsFileLock::countRequests();
    testing::internal::CaptureStderr();
    processor.reset();
    const auto closingRequests = SettingsFileLock::countRequests() - requestsBefore;
    // Nothing else waits on the held lock: an instance with nothing to
    // store comes and goes without asking for it.
    std::make_unique<VorlenFXProcessor>().reset();
    const auto said = testing::internal::GetCapturedStderr();

    // The closing kept asking for as long as its bound, then gave up.
    EXPECT_EQ (closingRequests, closingLockRequests);
    EXPECT_EQ (SettingsFileLock::countRequests(), requestsBefore + closingRequests);
    EXPECT_EQ (settingsBytes(), bytesBefore);

    // One line, naming both stars and whether each was set or cleared.
    EXPECT_EQ (std::count (said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ (said.rfind (StderrLine::prefix, 0), 0u) << said;
    EXPECT_NE (said.find ("settings lock"), std::string::npos) << said;
    EXPECT_NE (said.find (clearedStar), std::string::npos) << said;
    EXPECT_NE (said.find (setStar), std::string::npos) << said;
}

TEST_F (BusySettingsLockTest, InstancesClosingTogetherShareOneWaitAndEachNamesItsStar)
{
    using Instances = std::vector<std::unique_ptr<VorlenFXProcessor>>;
    struct Way
    {
        const char* name;
        std::function<void (Instances&)> closeAll;
        // Every instance after the first finds the wait spent, and asks
        // once; those that close at once may all share it.
        bool laterOnesFindTheWaitSpent;
    };
    const std::vector<Way> closings {
        { "one after another, as a host closes a project", [] (Instances& instances)
          {
              for (auto& instance : instances)
                  instance.reset(); },
          true },
        { "at once, each on a thread of its own", [] (Instances& instances)
          {
              std::vector<std::thread> threads;

              for (auto& instance : instances)
                  threads.emplace_back ([&instance]
                                        { instance.reset(); });

              for (auto& thread : threads)
                  thread.join(); },
          false },
    };

    for (const auto& [closingName, closeAll, laterOnesFindTheWaitSpent] : closings)
    {
        SCOPED_TRACE (closingName);

        // The process's wait whole again: the star stored with the lock.
        ASSERT_TRUE (holder->release());
        holdTheLockWithAStarStored();

        // Four instances, each with a star of its own left unwritten.
        Instances instances;
        std::vector<std::string> starsShown;

        for (size_t index = 2; index < 6; ++index)
        {
            auto& manager = *instances.emplace_back (std::make_unique<VorlenFXProcessor>())->getPresetManager();
            star (manager, manager.getPresets()[index], true);
            starsShown.push_back (shownStar (*manager.getPresets()[index], "set"));
        }

        ASSERT_EQ (storedFavourites(), Names { storedStar }) << "the lock was not held";

        const auto requestsBefore = SettingsFileLock::countRequests();
        testing::internal::CaptureStderr();
        closeAll (instances);
        const auto said = testing::internal::GetCapturedStderr();

        // Together they kept asking as long as one instance may; those
        // that found that spent asked once each, no more.
        const auto requests = SettingsFileLock::countRequests() - requestsBefore;
        const auto later = static_cast<int> (instances.size()) - 1;
        EXPECT_GE (requests, closingLockRequests + (laterOnesFindTheWaitSpent ? later : 0));
        EXPECT_LE (requests, closingLockRequests + later);
        EXPECT_EQ (storedFavourites(), Names { storedStar });

        // A line for each instance, naming its own star.
        const auto lines = linesOf (said);
        ASSERT_EQ (lines.size(), starsShown.size()) << said;

        for (const auto& shown : starsShown)
            EXPECT_EQ (std::count_if (lines.begin(), lines.end(), [&] (const auto& line)
                                      { return line.rfind (StderrLine::prefix, 0) == 0 && line.find ("settings lock") != std::string::npos
                                               && line.find ("this star was not stored: " + shown + ".") != std::string::npos; }),
                       1)
                << shown << " in\n"
                << said;
    }
}

TEST_F (BusySettingsLockTest, AClosingOnceTheWaitIsSpentStoresItsStarWhenTheLockIsFree)
{
    // One closing spends the process's wait while the lock is held.
    const auto spent = closeWithAStarOn (2);
    ASSERT_EQ (spent.requests, closingLockRequests);
    ASSERT_EQ (linesOf (spent.said).size(), 1u) << spent.said;

    // Another instance stars a preset while the lock is still held; then
    // the other process lets go, and nothing writes the file before this
    // instance closes too.
    const auto later = closeWithAStarOn (3, [this]
                                         {
                                             ASSERT_EQ (storedFavourites(), Names { storedStar }) << "the lock was not held";
                                             ASSERT_TRUE (holder->release()); });

    EXPECT_EQ (later.requests, 1) << "the closing did not ask for the free lock";
    EXPECT_EQ (storedFavourites(), (Names { storedStar, later.starred }));
    EXPECT_EQ (later.said, "") << "every star was stored";
}

TEST_F (BusySettingsLockTest, HavingTheLockAgainGivesTheNextClosingTheWholeWait)
{
    // The first closing spends the process's wait; the next asks once and
    // names its star.
    const auto first = closeWithAStarOn (2);
    EXPECT_EQ (first.requests, closingLockRequests);
    const auto next = closeWithAStarOn (3);
    EXPECT_EQ (next.requests, 1);
    expectNamedForTheHeldLock (next);

    // The other process lets go and a star is written; when the lock is
    // held again, a closing waits as long as ever.
    ASSERT_TRUE (holder->release());
    {
        VorlenFXProcessor writer;
        auto& manager = *writer.getPresetManager();
        star (manager, manager.getPresets()[4], true);
    }
    holder = std::make_unique<SettingsLockHolder> (settingsFile().getParentDirectory());
    ASSERT_TRUE (holder->holdsTheLock());

    const auto renewed = closeWithAStarOn (5);
    EXPECT_EQ (renewed.requests, closingLockRequests);
    expectNamedForTheHeldLock (renewed);
}

TEST_F (BusySettingsLockTest, ClosingsWhileTheLockStaysHeldEachAskOnceWithinABoundForAll)
{
    // The first closing spends the process's wait.
    const auto first = closeWithAStarOn (2);
    EXPECT_EQ (first.requests, closingLockRequests);
    EXPECT_EQ (first.timeoutsMs, SettingsStore::closingLockTimeoutMs);
    expectNamedForTheHeldLock (first);
    auto waitedMs = first.timeoutsMs;

    // Every later one asks once: as long as a write waits while the late
    // requests last, then only trying the lock. Each names its star.
    for (int later = 0; later < lateClosingLockRequests + 2; ++later)
    {
        SCOPED_TRACE ("later closing " + std::to_string (later));
        const auto closing = closeWithAStarOn (3);
        EXPECT_EQ (closing.requests, 1);
        EXPECT_EQ (closing.timeoutsMs, later < lateClosingLockRequests ? SettingsStore::lockTimeoutMs : 0);
        expectNamedForTheHeldLock (closing);
        waitedMs += closing.timeoutsMs;
    }

    // However many close, the host waits no longer than this in all.
    EXPECT_EQ (waitedMs, SettingsStore::closingLockTimeoutMs + SettingsStore::lateClosingLockTimeoutMs);
    EXPECT_EQ (storedFavourites(), Names { storedStar });
}
} // namespace
