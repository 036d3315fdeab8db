#pragma once

// The Linux run loop a GTK host hands its plug-in views: the plug-in's file
// descriptors become GLib watches and its timers GLib timeouts, all served
// by gtk_main on the host's one GUI thread, as in a GTK DAW.

#include "RunLoopObject.h"

#include <glib.h>

#include <vector>

class GtkRunLoop : public RunLoopObject
{
public:
    ~GtkRunLoop();

    Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler* handler, Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler* handler, Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler* handler) override;

    // How often the loop has called a plug-in's handlers so far: its X
    // events, messages, timers and repaints all come through them.
    long getCallbackCount() const { return callbacks; }

private:
    struct Source
    {
        Steinberg::FUnknown* handler;
        guint id;
    };

    static void removeAll (std::vector<Source>& sources, Steinberg::FUnknown* handler);

    std::vector<Source> watches, timers;
    long callbacks = 0;
};
