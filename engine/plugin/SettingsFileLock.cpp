#include "SettingsFileLock.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#if ! JUCE_WINDOWS
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace
{
// Every store of this process shares it: the folder's lock is taken once
// per process at a time, so instances of this process never poll for it
// against each other.
std::mutex& processWideLock()
{
    static std::mutex lock;
    return lock;
}

// Counted for tests: every request, had or not, and the waits they were
// allowed.
std::atomic<int> requests { 0 };
std::atomic<juce::int64> timeoutsMs { 0 };
} // namespace

SettingsFileLock::SettingsFileLock (const juce::File& folder, int timeoutMs)
    : processLock (processWideLock())
{
    ++requests;
    timeoutsMs += timeoutMs;
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);
    locked = lockFolder (folder, deadline);
}

int SettingsFileLock::countRequests() noexcept
{
    return requests.load();
}

juce::int64 SettingsFileLock::sumOfTimeoutsMs() noexcept
{
    return timeoutsMs.load();
}

SettingsFileLock::~SettingsFileLock()
{
#if ! JUCE_WINDOWS
    // Closing the folder releases its lock.
    if (descriptor >= 0)
        ::close (descriptor);
#endif
}

#if JUCE_WINDOWS
bool SettingsFileLock::lockFolder (const juce::File&, juce::uint32)
{
    // Windows builds are not made; there only this process's instances
    // are held apart.
    return true;
}
#else
bool SettingsFileLock::lockFolder (const juce::File& folder, juce::uint32 deadline)
{
    descriptor = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    // A folder that cannot be opened cannot be locked either: as on a file
    // system without locks, this process's lock is all there is.
    if (descriptor < 0)
        return true;

    for (;;)
    {
        if (::flock (descriptor, LOCK_EX | LOCK_NB) == 0)
            return true;

        if (errno != EWOULDBLOCK && errno != EINTR)
            return true; // the file system keeps no locks (a network share)

        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;

        // Another process writes the file: that takes a few milliseconds.
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
}
#endif
