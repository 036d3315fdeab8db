#pragma once

#include <atomic>

// A value handed from any thread (host automation arrives on the audio
// thread) to the editor's timer. The writer stores the value, then raises the
// flag; the timer takes the flag before it reads the value, so a value that
// arrives while an earlier one is being applied shows on the next tick
// instead of being lost.
template <typename Value>
class PendingValue
{
public:
    void post (Value newValue) noexcept
    {
        value.store (newValue, std::memory_order_relaxed);
        pending.store (true, std::memory_order_release);
    }

    // True, with the latest value, when one was posted since the last take.
    bool take (Value& destination) noexcept
    {
        if (! pending.exchange (false, std::memory_order_acq_rel))
            return false;
        destination = value.load (std::memory_order_relaxed);
        return true;
    }

    bool isPending() const noexcept { return pending.load (std::memory_order_acquire); }

private:
    std::atomic<Value> value {};
    std::atomic<bool> pending { false };
};
