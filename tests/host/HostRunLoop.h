#pragma once

// The run loop a Linux VST3 host hands every plug-in view through its
// frames: one object for all of them, its file descriptors and timers
// served by the host's own loop (serve), on the thread that calls it.

#include "RunLoopObject.h"

#include <vector>

class HostRunLoop : public RunLoopObject
{
public:
    Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler* handler, Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler* handler, Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler* handler) override;

    // Waits up to milliseconds for the registered descriptors and extraFd
    // (when not negative), then calls the handlers of the ready ones and of
    // the timers that are due. Whether any descriptor was ready.
    bool serve (int milliseconds, int extraFd = -1);

    int countEventHandlers() const { return int (handlers.size()); }

private:
    struct Handler
    {
        Steinberg::Linux::IEventHandler* handler;
        int fd;
    };

    struct Timer
    {
        Steinberg::Linux::ITimerHandler* handler;
        long long interval;
        long long due;
    };

    void fireDueTimers();
    bool stillRegistered (const Handler& entry) const;
    bool stillRegistered (const Steinberg::Linux::ITimerHandler* handler) const;

    std::vector<Handler> handlers;
    std::vector<Timer> timers;
};
