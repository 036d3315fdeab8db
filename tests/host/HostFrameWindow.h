#pragma once

// A host's window for one plug-in view, as a Linux DAW makes it: a
// top-level X window of the host's own with a child the view is attached to,
// and the frame (IPlugFrame) that hands the view the host's shared run loop.
// The view is resized only through onSize, like Ardour does on every resize
// of its window; a view's request to resize (resizeView) is granted later,
// from the host's loop, with onSize again.

#include "HostRunLoop.h"

#include <X11/Xlib.h>

#include <atomic>
#include <vector>

class HostFrameWindow : public Steinberg::IPlugFrame
{
public:
    // Opens a little below the last window, so two side by side never cover
    // each other's middle.
    HostFrameWindow (::Display* display, HostRunLoop& runLoop);
    // Opens with the view's top-left at x, y on the screen.
    HostFrameWindow (::Display* display, HostRunLoop& runLoop, int x, int y);
    ~HostFrameWindow();

    // Attaches view (which the window then holds a reference to) at its own
    // size; false when the view refuses.
    bool attach (Steinberg::IPlugView* view);
    // The view's removed(), and the window's reference to it released.
    void detach();

    Steinberg::IPlugView* getView() const { return view; }
    ::Window getTopLevel() const { return topLevel; }
    ::Window getViewParent() const { return child; }
    // The top-left of the view's area on the screen.
    int getScreenX() const { return screenX; }
    int getScreenY() const { return screenY; }

    // The host's window resized by the user: the child and the view's own
    // window follow, and the view is told its new size.
    void resizeByHost (int width, int height);
    // Grants the view's latest resizeView request, if any.
    void grantPendingResize();

    // The size the view's own X window (the child's first child) has.
    bool getPluginWindowSize (int& width, int& height) const;
    ::Window getPluginWindow() const;

    int countResizeRequests() const { return resizeRequests; }
    Steinberg::ViewRect getLastRequest() const { return lastRequest; }

    Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }
    Steinberg::uint32 PLUGIN_API release() override { return --references; }

private:
    void setSize (int width, int height);

    ::Display* display;
    HostRunLoop& runLoop;
    ::Window topLevel = 0, child = 0;
    Steinberg::IPlugView* view = nullptr;
    int screenX, screenY;
    int resizeRequests = 0;
    bool resizePending = false;
    Steinberg::ViewRect lastRequest {};
    std::atomic<Steinberg::uint32> references { 1 };
};
