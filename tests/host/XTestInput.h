#pragma once

// A test's own connection to the test display: real input through XTest,
// as a user's mouse and keyboard give it, and the X focus read back.

#include <X11/Xlib.h>

#include <string>

struct XTestInput
{
    // A connection to the test display (TestDisplay's server); null, with
    // the reason in error, when there is none or it lacks the XTEST
    // extension.
    static ::Display* connect (std::string& error);

    // One press and release; false when no key gives symbol.
    static bool pressKey (::Display* display, KeySym symbol);

    // The window holding the X keyboard focus (or PointerRoot, None).
    static ::Window focusedWindow (::Display* display);

    // Whether window is ancestor or lies below it.
    static bool isInside (::Display* display, ::Window window, ::Window ancestor);
};
