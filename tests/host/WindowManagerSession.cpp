#include "WindowManagerSession.h"
#include "Eventually.h"
#include "XTestInput.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <csignal>
#include <fcntl.h>
#include <set>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Between two looks at the screen's owner, each a round trip to the server.
constexpr std::chrono::milliseconds betweenLooks { 10 };

// The windows shown on top of every other, outside the manager's care (its
// switcher and menus among them).
std::set<::Window> shownOverrideWindows (::Display* display)
{
    std::set<::Window> shown;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;

    if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) == 0)
        return shown;

    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes {};

        if (XGetWindowAttributes (display, children[i], &attributes) != 0 && attributes.map_state == IsViewable
            && attributes.override_redirect)
            shown.insert (children[i]);
    }

    if (children != nullptr)
        XFree (children);

    return shown;
}

// Whether window has the property name, of type and count items.
bool hasProperty (::Display* display, ::Window window, const char* name, Atom type, unsigned long count)
{
    Atom foundType = None;
    int format = 0;
    unsigned long foundCount = 0, remaining = 0;
    unsigned char* data = nullptr;
    const auto found = XGetWindowProperty (display, window, XInternAtom (display, name, False), 0, long (count), False, type, &foundType, &format, &foundCount, &remaining, &data) == Success
                       && foundType == type && foundCount == count;

    if (data != nullptr)
        XFree (data);

    return found;
}
} // namespace

WindowManagerSession::WindowManagerSession (::Display* displayToWatch)
    : display (displayToWatch)
{
    if (ownsScreen())
    {
        startError = "another window manager already runs on the test display";
        return;
    }

    pid = fork();

    if (pid == 0)
    {
        // The manager's own configuration, never a user's: the system's
        // defaults (click to focus, new windows focused). It has no desktop
        // menu here, which it would complain of on every start.
        // Nor does it keep the test's output open: CTest reads that until
        // every writer has closed it, and would wait for a manager whose
        // test has died. It goes with the test, however that ends.
        if (const auto quiet = open ("/dev/null", O_WRONLY); quiet >= 0)
        {
            dup2 (quiet, 1);
            dup2 (quiet, 2);
        }

        prctl (PR_SET_PDEATHSIG, SIGTERM);

        execlp ("openbox", "openbox", "--sm-disable", "--config-file", "/etc/xdg/openbox/rc.xml", static_cast<char*> (nullptr));
        _exit (127);
    }

    // The selection comes first in the manager's start; windows mapped
    // before it redirects the root's maps to itself and announces itself
    // (_NET_SUPPORTING_WM_CHECK) may be left unmanaged and unmapped.
    if (pid < 0 || ! waitUntil ([this]
                                { return isManaging() || waitpid (pid, nullptr, WNOHANG) == pid; },
                                Eventually::deadline,
                                betweenLooks)
        || ! isManaging())
    {
        startError = "openbox did not take the test display (is it installed?)";
        return;
    }

    // Announced is not yet listening. openbox reads the events that reach
    // it during the rest of its start into a queue of its own, which its
    // event loop looks into only when more traffic comes: a map request
    // sent then (a host's new top-level) waits, unmanaged and unmapped,
    // until some other event reaches the manager. A request it has
    // answered shows its loop running; every request after that is
    // handled as it comes.
    if (! waitUntil ([this]
                     { return answersRequests(); },
                     Eventually::deadline,
                     betweenLooks))
        startError = "openbox took the test display but answered no request from its event loop";
}

WindowManagerSession::~WindowManagerSession()
{
    if (asking != None)
    {
        XDestroyWindow (display, asking);
        XFlush (display);
    }

    if (pid <= 0)
        return;

    kill (pid, SIGTERM);

    if (! waitUntil ([this]
                     { return waitpid (pid, nullptr, WNOHANG) == pid; },
                     Eventually::deadline,
                     betweenLooks))
    {
        kill (pid, SIGKILL);
        waitpid (pid, nullptr, 0);
    }

    // A destructor has no test to fail: the next session's start tells
    // when the screen stayed taken.
    waitUntil ([this]
               { return ! ownsScreen(); },
               Eventually::deadline,
               betweenLooks);
}

bool WindowManagerSession::ownsScreen() const
{
    const auto selection = XInternAtom (display, ("WM_S" + std::to_string (DefaultScreen (display))).c_str(), False);
    const auto owner = XGetSelectionOwner (display, selection);
    return owner != None;
}

bool WindowManagerSession::isManaging() const
{
    const auto root = DefaultRootWindow (display);
    XWindowAttributes attributes {};

    return ownsScreen() && XGetWindowAttributes (display, root, &attributes) != 0
           && (attributes.all_event_masks & SubstructureRedirectMask) != 0
           && hasProperty (display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1);
}

bool WindowManagerSession::answersRequests()
{
    if (asking == None)
        asking = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1, 1, 0, 0, 0);

    if (hasFrameExtents())
        return true;

    // A request that came during the manager's start may never be read:
    // the next one is new traffic, which wakes its loop.
    askForFrameExtents();
    return false;
}

bool WindowManagerSession::roundTrip()
{
    // Every answer from now on is to a request made after what came before.
    if (asking != None)
        XDeleteProperty (display, asking, XInternAtom (display, "_NET_FRAME_EXTENTS", False));

    return waitUntil ([this]
                      { return answersRequests(); },
                      Eventually::deadline,
                      betweenLooks);
}

// The manager answers by setting _NET_FRAME_EXTENTS on the window, from its
// event loop and nowhere else.
void WindowManagerSession::askForFrameExtents() const
{
    XEvent request {};
    request.xclient.type = ClientMessage;
    request.xclient.window = asking;
    request.xclient.message_type = XInternAtom (display, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    XSendEvent (display, DefaultRootWindow (display), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush (display);
}

bool WindowManagerSession::hasFrameExtents() const
{
    return hasProperty (display, asking, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4);
}

::Window WindowManagerSession::frameOf (::Window topLevel) const
{
    auto window = topLevel;

    for (auto parent = XTestInput::parentOf (display, window); parent != None; parent = XTestInput::parentOf (display, window))
        window = parent;

    return window;
}

::Window WindowManagerSession::activeWindow() const
{
    const auto active = XInternAtom (display, "_NET_ACTIVE_WINDOW", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    ::Window window = None;

    if (XGetWindowProperty (display, DefaultRootWindow (display), active, 0, 1, False, XA_WINDOW, &type, &format, &count, &remaining, &data) == Success
        && type == XA_WINDOW && format == 32 && count == 1)
        window = *reinterpret_cast<::Window*> (data);

    if (data != nullptr)
        XFree (data);

    return window;
}

bool WindowManagerSession::switchToNextWindow() const
{
    const auto alt = XKeysymToKeycode (display, XK_Alt_L);
    const auto tab = XKeysymToKeycode (display, XK_Tab);

    if (alt == 0 || tab == 0)
        return false;

    const auto before = shownOverrideWindows (display);
    XTestFakeKeyEvent (display, alt, True, CurrentTime);
    XTestFakeKeyEvent (display, tab, True, CurrentTime);
    XTestFakeKeyEvent (display, tab, False, CurrentTime);
    XSync (display, False);
    const auto switching = waitUntil ([&]
                                      { return shownOverrideWindows (display) != before; },
                                      Eventually::deadline,
                                      betweenLooks);
    XTestFakeKeyEvent (display, alt, False, CurrentTime);
    XSync (display, False);
    return switching;
}
