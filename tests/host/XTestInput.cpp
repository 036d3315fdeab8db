/*
 * Opens the test's own connection once TestDisplay has a server and drives it with XTest. It
 * presses keys and waits for the server, reads the current X focus, and walks up the window tree
 * to test ancestry.
 */
#include "XTestInput.h"
#include "TestDisplay.h"

#include <X11/extensions/XTest.h>

::Display* XTestInput::connect (std::string& error)
{
    juce::String displayError;

    if (TestDisplay::connect (displayError) == nullptr)
    {
        error = displayError.toStdString();
        return nullptr;
    }

    auto* display = XOpenDisplay (nullptr);
    int event = 0, errorBase = 0, major = 0, minor = 0;

    // The event base, error base and version are asked for only to learn that the extension is
    // there.
    if (display == nullptr || ! XTestQueryExtension (display, &event, &errorBase, &major, &minor))
    {
        error = "the test display has no XTEST extension";
        return nullptr;
    }

    return display;
}

bool XTestInput::pressKey (::Display* display, KeySym symbol)
{
    const auto code = XKeysymToKeycode (display, symbol);

    if (code == 0)
        return false;

    XTestFakeKeyEvent (display, code, True, CurrentTime);
    XTestFakeKeyEvent (display, code, False, CurrentTime);
    // Waits until the server has processed both fake events, so a focus read just after sees their
    // effect.
    XSync (display, False);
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
    while (window != None && window != PointerRoot)
    {
        if (window == ancestor)
            return true;

        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;

        if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
            return false;

        if (children != nullptr)
            XFree (children);

        // Stops below the root, so a window under the root is never found inside it. With W in F
        // on root R, isInside (W, F) is true but isInside (W, R) is false.
        window = parent == root ? None : parent;
    }

    return false;
}
