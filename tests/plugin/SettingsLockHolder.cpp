/*
 * Keeps an exclusive flock on a folder held by a separate process, so the lock cannot be released
 * from inside this one. A pipe links the two processes, and this object keeps only the pipe's
 * write end. Closing that end ends the child's input, which lets the child exit and drop the lock.
 * hasEnded reaps the child, and isLockedElsewhere probes the lock through a descriptor of its own.
 */
#include "SettingsLockHolder.h"

#include "Eventually.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char** environ;

SettingsLockHolder::SettingsLockHolder (const juce::File& lockedFolder)
    : folder (lockedFolder)
{
    folder.createDirectory();
    int pipeEnds[2];

    // If the pipe fails, child and toChild both stay -1, so hasEnded is true at once and
    // holdsTheLock returns false.
    if (pipe2 (pipeEnds, O_CLOEXEC) != 0)
        return;

    // flock takes the lock, then runs cat, which reads its input until this
    // process closes the pipe: the lock is held until then. --close keeps
    // the lock out of cat, so it goes with flock however cat ends.
    const auto path = folder.getFullPathName().toStdString();
    const char* arguments[] = { "flock", "--exclusive", "--close", path.c_str(), "cat", nullptr };
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    // The pipe's read end becomes the child's standard input, and standard output is discarded.
    posix_spawn_file_actions_adddup2 (&actions, pipeEnds[0], 0);
    posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);

    if (posix_spawnp (&child, "flock", &actions, nullptr, const_cast<char**> (arguments), environ) != 0)
        child = -1;

    posix_spawn_file_actions_destroy (&actions);
    ::close (pipeEnds[0]);
    // The read end was closed just above, so the only reader left is the child, and closing
    // toChild gives it end of input.
    toChild = pipeEnds[1];
}

SettingsLockHolder::~SettingsLockHolder()
{
    // The process is killed only if it did not end within release's wait.
    if (! release())
    {
        kill (child, SIGKILL);
        waitpid (child, nullptr, 0);
    }
}

bool SettingsLockHolder::isLockedElsewhere() const
{
    const auto descriptor = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    if (descriptor < 0)
        return false;

    // A successful probe takes the lock for a moment, and closing the descriptor gives it back.
    const auto free = ::flock (descriptor, LOCK_EX | LOCK_NB) == 0;
    ::close (descriptor);
    return ! free;
}

bool SettingsLockHolder::hasEnded()
{
    // The child is reaped once, and -1 then marks it as gone.
    if (child > 0 && waitpid (child, nullptr, WNOHANG) == child)
        child = -1;

    return child <= 0;
}

bool SettingsLockHolder::holdsTheLock()
{
    // The check after the wait tells a process that ended apart from one that holds the lock.
    return waitUntil ([this]
                      { return hasEnded() || isLockedElsewhere(); })
           && ! hasEnded();
}

bool SettingsLockHolder::release()
{
    // Exchanging with -1 means a second release does not close the descriptor again.
    if (toChild >= 0)
        ::close (std::exchange (toChild, -1));

    return waitUntil ([this]
                      { return hasEnded(); });
}
