#pragma once

// The host's message loop in a window test: runs it for a while, or until a
// condition holds (false when the deadline passed first).

#include <juce_events/juce_events.h>

inline void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

template <typename Condition>
bool pumpUntil (Condition condition, int timeoutMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + juce::uint32 (timeoutMilliseconds);

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        pumpMessages (10);
    }

    return true;
}
