#pragma once

// A test's own connection to the test display: real input through XTest,
// as a user's mouse and keyboard give it, the X focus read back, and sync
// points with the host under test.

#include <X11/Xlib.h>

#include <string>

struct XTestInput
{
    // A connection to the test display (TestDisplay's server); null, with
    // the reason in error, when there is none or it lacks the XTEST
    // extension.
    static ::Display* connect (std::string& error);

    // The pointer moved to x, y (screen coordinates) and button pressed and
    // released there.
    static void click (::Display* display, int x, int y, unsigned int button = 1);

    // One press and release; false when no key gives symbol.
    static bool pressKey (::Display* display, KeySym symbol);

    // Lower-case letters, digits and '.', one key each; false when a
    // character has no key.
    static bool type (::Display* display, const std::string& text);

    // The window holding the X keyboard focus (or PointerRoot, None).
    static ::Window focusedWindow (::Display* display);

    // Whether window is ancestor or lies below it.
    static bool isInside (::Display* display, ::Window window, ::Window ancestor);

    // Whether window and every window above it are mapped.
    static bool isViewable (::Display* display, ::Window window);

    // The window's parent; None when that is the root (or the window is
    // gone).
    static ::Window parentOf (::Display* display, ::Window window);

    // The deepest viewable window at x, y (screen coordinates): what a
    // click there reaches.
    static ::Window windowAt (::Display* display, int x, int y);

    // A sync point before a check that something did not happen: the X
    // server has processed every request of this connection (the input
    // given, the focus moved) and the host has handled what that sent it.
    // handlePending is the host's round trip: it returns once the host has
    // handled every event and message waiting for it. Twice, since handling
    // them may ask the server for more (a focus change, a resize) whose
    // events come back to the host.
    template <typename HandlePending>
    static void syncWith (::Display* display, HandlePending handlePending)
    {
        for (int round = 0; round < 2; ++round)
        {
            XSync (display, False);
            handlePending();
        }
    }
};
