/*
 * Turns a plug-in's file descriptors and timers into GLib sources on the default main context.
 * Each source carries a heap Watch or Timeout that GLib frees through deleteWatch or deleteTimeout
 * when the source goes. The loop keeps a handler and source id pair for each source, so it can
 * remove sources by handler on unregister and all of them in the destructor. Every callback raises
 * the shared callbacks counter.
 */
#include "GtkRunLoop.h"

#include <algorithm>

using namespace Steinberg;

namespace
{
struct Watch
{
    Linux::IEventHandler* handler;
    int fd;
    // A reference to the loop's counter, so the destructor must remove every source before the
    // counter goes.
    long& callbacks;
};

struct Timeout
{
    Linux::ITimerHandler* handler;
    long& callbacks;
};

gboolean onWatch (GIOChannel*, GIOCondition, gpointer data)
{
    const auto* watch = static_cast<Watch*> (data);
    ++watch->callbacks;
    watch->handler->onFDIsSet (watch->fd);
    // TRUE keeps the source alive; it ends only through g_source_remove.
    return TRUE;
}

gboolean onTimeout (gpointer data)
{
    const auto* timeout = static_cast<Timeout*> (data);
    ++timeout->callbacks;
    timeout->handler->onTimer();
    return TRUE;
}

void deleteWatch (gpointer data)
{
    // GLib calls this once the source is removed, freeing the data given at registration.
    delete static_cast<Watch*> (data);
}

void deleteTimeout (gpointer data)
{
    delete static_cast<Timeout*> (data);
}
} // namespace

GtkRunLoop::~GtkRunLoop()
{
    // Removing each source runs its destroy notify, freeing its Watch or Timeout.
    for (const auto& source : watches)
        g_source_remove (source.id);

    for (const auto& source : timers)
        g_source_remove (source.id);
}

tresult PLUGIN_API GtkRunLoop::registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    if (handler == nullptr)
        return kInvalidArgument;

    auto* channel = g_io_channel_unix_new (fd);
    // HUP and ERR as well, so a closed or failing descriptor still reaches the handler.
    const auto conditions = GIOCondition (G_IO_IN | G_IO_HUP | G_IO_ERR);
    const auto id = g_io_add_watch_full (channel, G_PRIORITY_DEFAULT, conditions, onWatch, new Watch { handler, fd, callbacks }, deleteWatch);
    // The watch holds its own reference to the channel.
    g_io_channel_unref (channel);
    watches.push_back ({ handler, id });
    return kResultOk;
}

tresult PLUGIN_API GtkRunLoop::unregisterEventHandler (Linux::IEventHandler* handler)
{
    const auto before = watches.size();
    removeAll (watches, handler);
    // kResultOk if at least one source went; a handler registered twice loses all its sources
    // here.
    return watches.size() != before ? kResultOk : kInvalidArgument;
}

tresult PLUGIN_API GtkRunLoop::registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    if (handler == nullptr)
        return kInvalidArgument;

    // A zero interval becomes 1 ms.
    const auto interval = guint (std::max<Linux::TimerInterval> (1, milliseconds));
    timers.push_back ({ handler, g_timeout_add_full (G_PRIORITY_DEFAULT, interval, onTimeout, new Timeout { handler, callbacks }, deleteTimeout) });
    return kResultOk;
}

tresult PLUGIN_API GtkRunLoop::unregisterTimer (Linux::ITimerHandler* handler)
{
    const auto before = timers.size();
    removeAll (timers, handler);
    return timers.size() != before ? kResultOk : kInvalidArgument;
}

void GtkRunLoop::removeAll (std::vector<Source>& sources, FUnknown* handler)
{
    // A handler may unregister itself from its own callback: GLib then
    // drops the source once the callback returns.
    sources.erase (std::remove_if (sources.begin(), sources.end(), [handler] (const Source& source)
                                   {
                                       if (source.handler != handler)
                                           return false;

                                       g_source_remove (source.id);
                                       return true; }),
                   sources.end());
}
