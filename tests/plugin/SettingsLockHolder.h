#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

// Another process (util-linux's flock) holding the settings folder's lock,
// as a second host's instance stuck in a write would: stopped, or waiting
// on a slow disk. It holds the lock until released or destroyed.
class SettingsLockHolder
{
public:
    explicit SettingsLockHolder (const juce::File& folder);
    ~SettingsLockHolder();

    SettingsLockHolder (const SettingsLockHolder&) = delete;
    SettingsLockHolder& operator= (const SettingsLockHolder&) = delete;

    // Waits until the other process holds the lock; false when it never
    // does (it could not be started, or ended).
    bool holdsTheLock();
    // Lets go of the lock and waits for the process to end; true once it has.
    bool release();

private:
    // Whether another open file holds the folder's lock now.
    bool isLockedElsewhere() const;
    // Whether the process has ended (and was waited for).
    bool hasEnded();

    const juce::File folder;
    pid_t child = -1;
    int toChild = -1;
};
