/*
 * Hosts one VST3 plug-in view in a pair of X11 windows for tests: a top-level window and a child
 * window whose ID is given to the view as its X11 embed parent. attach sizes both windows to the
 * view's reported size, makes this object the view's frame and calls attached, and detach undoes
 * that and releases the view. Resize requests from the view through resizeView are only recorded.
 * They take effect when the test calls grantPendingResize, which resizes the windows and the
 * plug-in's own window, then calls onSize.
 */
#include "HostFrameWindow.h"

#include <algorithm>

using namespace Steinberg;

namespace
{
// Each window opens a little below and right of the previous one, so two
// side by side never cover each other's middle.
int nextOffset()
{
    static int count = 0;
    // Alternates y between 20 and 380: the first call gives 20, the second 380, the third 20
    // again.
    return 20 + 360 * (count++ % 2);
}
} // namespace

HostFrameWindow::HostFrameWindow (::Display* displayToUse, HostRunLoop& loop)
    : HostFrameWindow (displayToUse, loop, 10, nextOffset())
{
}

HostFrameWindow::HostFrameWindow (::Display* displayToUse, HostRunLoop& loop, int x, int y)
    : display (displayToUse)
    , runLoop (loop)
    , screenX (x)
    , screenY (y)
{
    const auto root = DefaultRootWindow (display);
    XSetWindowAttributes attributes {};
    attributes.background_pixel = BlackPixel (display, DefaultScreen (display));
    attributes.event_mask = KeyPressMask | KeyReleaseMask | FocusChangeMask | StructureNotifyMask;
    // Only the top-level window gets the event mask; the child is created with just CWBackPixel.
    // Both start at 100x100 until attach resizes them.
    topLevel = XCreateWindow (display, root, screenX, screenY, 100, 100, 0, CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attributes);
    child = XCreateWindow (display, topLevel, 0, 0, 100, 100, 0, CopyFromParent, InputOutput, CopyFromParent, CWBackPixel, &attributes);
    XStoreName (display, topLevel, "Raw VST3 test host");
    XMapWindow (display, child);
    XMapRaised (display, topLevel);
    // Waits for the server to process the create and map requests before the constructor returns.
    XSync (display, False);
}

HostFrameWindow::~HostFrameWindow()
{
    // The view is detached while its windows still exist; destroying topLevel also destroys child
    // and any plug-in window inside it.
    detach();
    XDestroyWindow (display, topLevel);
    XSync (display, False);
}

bool HostFrameWindow::attach (IPlugView* viewToAttach)
{
    // A view without X11 embed support is refused with nothing changed and no reference released.
    if (viewToAttach == nullptr || viewToAttach->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID) != kResultTrue)
        return false;

    ViewRect size {};
    viewToAttach->getSize (&size);
    setSize (size.getWidth(), size.getHeight());
    viewToAttach->setFrame (this);
    // The view may ask for another size while it attaches.
    view = viewToAttach;

    // view is set before attached so that a resizeView made during attaching passes the requester
    // check.
    if (viewToAttach->attached (reinterpret_cast<void*> (child), kPlatformTypeX11EmbedWindowID) != kResultOk)
    {
        viewToAttach->setFrame (nullptr);
        view = nullptr;
        return false;
    }

    // On success this window holds one reference to the view, which detach releases.
    return true;
}

void HostFrameWindow::detach()
{
    if (view == nullptr)
        return;

    // The view is told it is removed while its frame is still set, and only then is the frame
    // cleared and the view released.
    view->removed();
    view->setFrame (nullptr);
    view->release();
    view = nullptr;
}

void HostFrameWindow::resizeByHost (int width, int height)
{
    setSize (width, height);

    // Ardour's toolkit resizes the embedded window along with its own,
    // before it tells the view.
    if (const auto pluginWindow = getPluginWindow())
    {
        // Clamped to at least 1, since X rejects zero window sizes.
        XResizeWindow (display, pluginWindow, unsigned (std::max (1, width)), unsigned (std::max (1, height)));
        XFlush (display);
    }

    if (view != nullptr)
    {
        ViewRect rect { 0, 0, width, height };
        view->onSize (&rect);
    }
}

void HostFrameWindow::grantPendingResize()
{
    if (! resizePending)
        return;

    // Clearing the flag first means a resizeView made from inside onSize stays pending instead of
    // being lost.
    resizePending = false;
    resizeByHost (lastRequest.getWidth(), lastRequest.getHeight());
}

tresult PLUGIN_API HostFrameWindow::resizeView (IPlugView* requester, ViewRect* newSize)
{
    if (requester != view || newSize == nullptr)
        return kInvalidArgument;

    // A later request overwrites an earlier one that has not been granted yet.
    ++resizeRequests;
    lastRequest = *newSize;
    resizePending = true;
    return kResultOk;
}

::Window HostFrameWindow::getPluginWindow() const
{
    ::Window rootReturn = 0, parentReturn = 0, *children = nullptr;
    unsigned int count = 0;
    ::Window result = 0;

    // The first child of the embed window is taken as the plug-in's window; the result is 0 if
    // there is none or the query fails.
    if (XQueryTree (display, child, &rootReturn, &parentReturn, &children, &count) != 0 && count > 0)
        result = children[0];

    if (children != nullptr)
        XFree (children);

    return result;
}

bool HostFrameWindow::getPluginWindowSize (int& width, int& height) const
{
    // Syncs first so that resizes already sent are reflected in the attributes read.
    XSync (display, False);
    const auto window = getPluginWindow();
    XWindowAttributes attributes;

    if (window == 0 || XGetWindowAttributes (display, window, &attributes) == 0)
        return false;

    width = attributes.width;
    height = attributes.height;
    return true;
}

tresult PLUGIN_API HostFrameWindow::queryInterface (const TUID iid, void** object)
{
    // The run loop interface is answered by the shared HostRunLoop.
    if (FUnknownPrivate::iidEqual (iid, Linux::IRunLoop_iid))
        return runLoop.queryInterface (iid, object);

    if (FUnknownPrivate::iidEqual (iid, FUnknown_iid) || FUnknownPrivate::iidEqual (iid, IPlugFrame_iid))
    {
        addRef();
        *object = static_cast<IPlugFrame*> (this);
        return kResultOk;
    }

    *object = nullptr;
    return kNoInterface;
}

void HostFrameWindow::setSize (int width, int height)
{
    // Non-positive sizes become 1, so a 0x300 request gives 1x300.
    width = width > 0 ? width : 1;
    height = height > 0 ? height : 1;
    XResizeWindow (display, topLevel, unsigned (width), unsigned (height));
    XResizeWindow (display, child, unsigned (width), unsigned (height));
    XFlush (display);
}
