/*
 * Keeps the descriptor handlers and timers that plug-in views register, and serves them on
 * whichever thread calls serve. Each pass makes one poll over every registered descriptor plus an
 * optional extra one, waiting no longer than the nearest timer deadline, then calls the handlers
 * of ready descriptors and of due timers. Callbacks may register or unregister entries, so both
 * passes walk copies of the lists and check that an entry is still registered before calling it.
 */
#include "HostRunLoop.h"

#include <algorithm>
#include <chrono>
#include <poll.h>

using namespace Steinberg;

namespace
{
// Milliseconds on the monotonic clock; only differences and comparisons with due times use it, so
// its starting point does not matter.
long long now()
{
    using namespace std::chrono;
    return duration_cast<milliseconds> (steady_clock::now().time_since_epoch()).count();
}
} // namespace

tresult PLUGIN_API HostRunLoop::registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    if (handler == nullptr)
        return kInvalidArgument;

    handlers.push_back ({ handler, fd });
    return kResultOk;
}

tresult PLUGIN_API HostRunLoop::unregisterEventHandler (Linux::IEventHandler* handler)
{
    const auto before = handlers.size();
    handlers.erase (std::remove_if (handlers.begin(), handlers.end(), [handler] (const Handler& entry)
                                    { return entry.handler == handler; }),
                    handlers.end());
    return handlers.size() != before ? kResultOk : kInvalidArgument;
}

tresult PLUGIN_API HostRunLoop::registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    if (handler == nullptr)
        return kInvalidArgument;

    // An interval of 0 or less becomes 1 ms, so the timer is not due on every pass with poll
    // waiting 0: 0 gives an interval of 1, first due at now() + 1.
    const auto interval = std::max<long long> (1, (long long) milliseconds);
    timers.push_back ({ handler, interval, now() + interval });
    return kResultOk;
}

tresult PLUGIN_API HostRunLoop::unregisterTimer (Linux::ITimerHandler* handler)
{
    const auto before = timers.size();
    timers.erase (std::remove_if (timers.begin(), timers.end(), [handler] (const Timer& entry)
                                  { return entry.handler == handler; }),
                  timers.end());
    return timers.size() != before ? kResultOk : kInvalidArgument;
}

bool HostRunLoop::serve (int milliseconds, int extraFd)
{
    std::vector<pollfd> fds;

    for (const auto& entry : handlers)
        fds.push_back ({ entry.fd, POLLIN, 0 });

    if (extraFd >= 0)
        fds.push_back ({ extraFd, POLLIN, 0 });

    auto wait = (long long) milliseconds;

    // The wait shrinks to the nearest timer's remaining time and never goes below 0: with 50 ms
    // asked and a timer due in 12 ms, poll waits 12.
    for (const auto& timer : timers)
        wait = std::min (wait, std::max (0LL, timer.due - now()));

    const auto readyCount = poll (fds.data(), fds.size(), int (wait));

    // A handler may register or unregister others while it runs.
    const auto ready = handlers;

    // fds[i] lines up with ready[i] because fds was built from handlers in the same order before
    // any callback ran; extraFd, appended last, has no handler and is never reached here.
    for (size_t i = 0; i < ready.size(); ++i)
        if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && stillRegistered (ready[i]))
            ready[i].handler->onFDIsSet (ready[i].fd);

    fireDueTimers();
    return readyCount > 0;
}

void HostRunLoop::fireDueTimers()
{
    const auto snapshot = timers;

    for (const auto& timer : snapshot)
    {
        // A timer that an earlier callback of this pass unregistered is skipped.
        if (timer.due > now() || ! stillRegistered (timer.handler))
            continue;

        // The next due time counts from this firing, not from the old due time, so periods missed
        // during a long wait are not caught up.
        for (auto& entry : timers)
            if (entry.handler == timer.handler)
                entry.due = now() + entry.interval;

        timer.handler->onTimer();
    }
}

// An entry matches only on both handler and descriptor, so a handler still registered for another
// descriptor does not count.
bool HostRunLoop::stillRegistered (const Handler& entry) const
{
    return std::any_of (handlers.begin(), handlers.end(), [&] (const Handler& other)
                        { return other.handler == entry.handler && other.fd == entry.fd; });
}

bool HostRunLoop::stillRegistered (const Linux::ITimerHandler* handler) const
{
    return std::any_of (timers.begin(), timers.end(), [&] (const Timer& other)
                        { return other.handler == handler; });
}
