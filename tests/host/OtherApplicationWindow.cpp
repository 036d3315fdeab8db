/*
 * Creates, focuses, locates and destroys a plain top-level X window on a display connection that
 * the caller owns and must keep open for the object's lifetime. Each call that changes server
 * state ends with XSync, so the change has reached the server before the test goes on. destroy
 * zeroes the handle, so after an explicit call the destructor's second call skips XDestroyWindow.
 */
#include "OtherApplicationWindow.h"
#include "XTestInput.h"

OtherApplicationWindow::OtherApplicationWindow (::Display* display, juce::Rectangle<int> area)
    : x (display)
{
    XSetWindowAttributes attributes {};
    attributes.background_pixel = WhitePixel (x, DefaultScreen (x));
    window = XCreateWindow (x, DefaultRootWindow (x), area.getX(), area.getY(), (unsigned int) area.getWidth(), (unsigned int) area.getHeight(), 0, CopyFromParent, InputOutput, CopyFromParent, CWBackPixel, &attributes);
    XMapRaised (x, window);
    XSync (x, False);
}

OtherApplicationWindow::~OtherApplicationWindow()
{
    destroy();
}

void OtherApplicationWindow::destroy()
{
    if (window != 0)
        XDestroyWindow (x, window);

    XSync (x, False);
    window = 0;
}

void OtherApplicationWindow::takeFocus() const
{
    XSetInputFocus (x, window, RevertToPointerRoot, CurrentTime);
    XSync (x, False);
}

bool OtherApplicationWindow::isViewable() const
{
    return XTestInput::isViewable (x, window);
}

juce::Point<int> OtherApplicationWindow::centre() const
{
    int left = 0, top = 0;
    ::Window child = 0;
    XWindowAttributes state {};
    XGetWindowAttributes (x, window, &state);
    // Translating the window's origin to the root window gives its position on the screen even
    // when it is nested under another window.
    XTranslateCoordinates (x, window, DefaultRootWindow (x), 0, 0, &left, &top, &child);
    return { left + state.width / 2, top + state.height / 2 };
}
