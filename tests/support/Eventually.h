#pragma once

// Waiting for what another thread, the message loop or the X server brings
// about: the condition is checked again and again until it holds or a
// generous deadline has passed, never after a fixed sleep. A busy machine
// makes such a wait longer; it never changes a test's result.
//
//   EXPECT_TRUE (waitUntil ([&] { return finished.load(); }));          // any thread
//   EXPECT_TRUE (pumpUntil ([&] { return showsTheEditor (*window); })); // message thread
//
// The deadline only bounds a fault (a condition that never comes): with it
// passed, the test fails with its own message instead of hanging until
// CTest's timeout.

#include <chrono>
#include <thread>

namespace juce
{
// The framework's own message pump step (declared in juce_MessageManager.cpp,
// not in a public header). With returnIfNoPendingMessages it never waits.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace Eventually
{
inline constexpr std::chrono::milliseconds deadline { 30000 };
} // namespace Eventually

// Calls step until condition holds (true) or the deadline has passed (the
// condition's last answer). step does a little of the work the condition
// waits for, or waits a little for it.
template <typename Condition, typename Step>
bool stepUntil (Condition condition, Step step, std::chrono::milliseconds deadline = Eventually::deadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;

    while (! condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return condition();

        step();
    }

    return true;
}

// For a condition another thread or process brings about. A condition that
// costs much to check (a screen grab, a question to another process) takes
// a longer pause between checks, which leaves the machine to the work it
// waits for.
template <typename Condition>
bool waitUntil (Condition condition, std::chrono::milliseconds deadline = Eventually::deadline, std::chrono::milliseconds pause = std::chrono::milliseconds (1))
{
    return stepUntil (
        condition,
        [pause]
        { std::this_thread::sleep_for (pause); },
        deadline);
}

// On the message thread, for a condition the framework's message loop brings
// about (messages, timers, the display's events), which runs meanwhile.
template <typename Condition>
bool pumpUntil (Condition condition, std::chrono::milliseconds deadline = Eventually::deadline)
{
    return stepUntil (
        condition,
        []
        {
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
        },
        deadline);
}

// On the message thread: handles every message already posted and every
// event already waiting, and returns when none is left (or after a thousand,
// as a message may post another each time it is handled). Waits for nothing.
inline void pumpPending()
{
    for (int i = 0; i < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}
