#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <mutex>

// Holds the settings folder's lock while it lives, against every other
// instance of the plug-in: those of this process and those of other
// processes (a host that runs plug-ins in processes of their own, or a
// second host). Writers of the settings file read, change and write it
// under this lock, so none of them writes over a change it has not seen.
//
// The lock is the folder's, not the file's: the file is replaced by
// renaming a new one over it, which would leave a lock on the old one
// behind, and a lock file of its own could be blocked by whatever stands at
// its name. On a file system that keeps no such locks, the process's own
// lock is all there is. Message thread only: it may wait.
class SettingsFileLock
{
public:
    // Waits at most timeoutMs for other processes (an instance of this
    // process holds the lock only as long as that itself); isLocked() tells
    // whether the lock was had.
    SettingsFileLock (const juce::File& folder, int timeoutMs);
    ~SettingsFileLock();

    bool isLocked() const noexcept { return locked; }

    // How often this process has asked for the lock so far, had or not:
    // what shows that an action needed none, whatever the clock says.
    static int countRequests() noexcept;
    // How long this process's requests so far were allowed to wait for
    // other processes, added up: the most they held up their threads
    // (the host's, on closing), whatever the clock says.
    static juce::int64 sumOfTimeoutsMs() noexcept;

private:
    bool lockFolder (const juce::File& folder, juce::uint32 deadline);

    std::unique_lock<std::mutex> processLock;
    int descriptor = -1;
    bool locked = false;

    JUCE_DECLARE_NON_COPYABLE (SettingsFileLock)
};
