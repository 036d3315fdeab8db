#pragma once

// A window manager (openbox) on the test display for as long as the object
// lives: click to focus, WM_TAKE_FOCUS and frames around top-levels, as on
// a user's desktop. The constructor returns once the manager owns the
// screen and has answered a client's request from its event loop; the
// destructor stops it and waits until it has let go, so the tests after it
// see the bare display again.

#include <X11/Xlib.h>

#include <string>
#include <sys/types.h>

class WindowManagerSession
{
public:
    // display: a connection of the test's own, used to watch the manager.
    explicit WindowManagerSession (::Display* display);
    ~WindowManagerSession();

    WindowManagerSession (const WindowManagerSession&) = delete;
    WindowManagerSession& operator= (const WindowManagerSession&) = delete;

    // Empty when the manager runs, else why not.
    const std::string& getStartError() const { return startError; }

    // The frame the manager put around top-level, or top-level itself when
    // it has none.
    ::Window frameOf (::Window topLevel) const;

    // A round trip through the manager's event loop: it has handled every
    // event that reached it before (a click it answered by focusing a
    // window and passing the click on to the window under it). False where
    // it never answered.
    bool roundTrip();

    // The top-level the manager takes for the focused one (its
    // _NET_ACTIVE_WINDOW): what its window switcher starts from. None
    // where it names none.
    ::Window activeWindow() const;

    // Alt+Tab as a user types it: Alt held down until the manager shows its
    // window switcher, then let go, which focuses the next window. Keys
    // given all at once would be let go before the manager has grabbed
    // the keyboard for the switch, and it would never see Alt go up. False
    // where the switcher never showed.
    bool switchToNextWindow() const;

private:
    bool ownsScreen() const;
    // Owns the screen, redirects the root's maps and has announced itself.
    bool isManaging() const;
    // Has answered a request for a window's frame extents, asking again on
    // every look that finds no answer.
    bool answersRequests();
    void askForFrameExtents() const;
    bool hasFrameExtents() const;

    ::Display* display;
    // Never mapped: only the manager's answer is set on it.
    ::Window asking = 0;
    pid_t pid = -1;
    std::string startError;
};
