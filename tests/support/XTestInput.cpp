/*
 * Gives fake mouse and key input and reads window state over a connection of its own, separate
 * from TestDisplay's. connect calls TestDisplay::connect first, and that call sets DISPLAY, so
 * XOpenDisplay (nullptr) reaches the same server. Each input call ends with XSync, so the server
 * has processed the fake events before it returns.
 */
#include "XTestInput.h"
#include "TestDisplay.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

::Display* XTestInput::connect (std::string& error)
{
    juce::String displayError;

    // This must come first: it is what points DISPLAY at the test server.
    if (TestDisplay::connect (displayError) == nullptr)
    {
        error = displayError.toStdString();
        return nullptr;
    }

    auto* display = XOpenDisplay (nullptr);
    int event = 0, errorBase = 0, major = 0, minor = 0;

    if (display == nullptr || ! XTestQueryExtension (display, &event, &errorBase, &major, &minor))
    {
        error = "the test display has no XTEST extension";
        return nullptr;
    }

    return display;
}

void XTestInput::click (::Display* display, int x, int y, unsigned int button)
{
    // Screen -1 means the pointer's current screen. The move comes first so the press lands at x,
    // y.
    XTestFakeMotionEvent (display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent (display, button, True, CurrentTime);
    XTestFakeButtonEvent (display, button, False, CurrentTime);
    XSync (display, False);
}

bool XTestInput::pressKey (::Display* display, KeySym symbol)
{
    // Keycode 0 means the current keymap has no key for symbol.
    const auto code = XKeysymToKeycode (display, symbol);

    if (code == 0)
        return false;

    XTestFakeKeyEvent (display, code, True, CurrentTime);
    XTestFakeKeyEvent (display, code, False, CurrentTime);
    XSync (display, False);
    return true;
}

bool XTestInput::type (::Display* display, const std::string& text)
{
    for (auto character : text)
        if (! pressKey (display, character == '.' ? XK_period : KeySym (character)))
            return false;

    return true;
}

::Window XTestInput::focusedWindow (::Display* display)
{
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus (display, &focus, &revert);
    return focus;
}

bool XTestInput::isInside (::Display* display, ::Window window, ::Window ancestor)
{
    // Stops at a top-level window, because parentOf gives None there. The root as ancestor
    // therefore only matches when window is the root.
    for (; window != None && window != PointerRoot; window = parentOf (display, window))
        if (window == ancestor)
            return true;

    return false;
}

bool XTestInput::isViewable (::Display* display, ::Window window)
{
    XWindowAttributes attributes {};
    // Zero-initialised, so a failed query reads as not viewable.
    return XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

::Window XTestInput::parentOf (::Display* display, ::Window window)
{
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;

    if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
        return None;

    if (children != nullptr)
        XFree (children);

    // A top-level window gives None, so walkers never step onto the root.
    return parent == root ? None : parent;
}

::Window XTestInput::windowAt (::Display* display, int x, int y)
{
    const auto root = DefaultRootWindow (display);
    ::Window window = root, child = None;
    int childX = 0, childY = 0;

    // From root coordinates, each call reports the child of window under the point, so the loop
    // ends at the deepest window. With nothing over the root there, the result is None.
    while (XTranslateCoordinates (display, root, window, x, y, &childX, &childY, &child) != 0 && child != None)
        window = child;

    return window == root ? None : window;
}
