#pragma once

#include "ui/editor/keyboard/HostKeyForwarding.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The X keyboard focus of an editor whose window is embedded in a host's
// window, asked for the way X clients ask for it: every request carries the
// server time of the key or click that caused it, so the server drops one
// that comes after the user went to another window; and no error a request
// raises (a host window destroyed in the meantime) reaches the host's error
// handler, which may end the host.
//
// The requests go through the framework's own display connection, in order
// with its own, and only on the message thread: the error trap is
// process-wide and the framework's display lock does nothing in a plug-in.
// Each operation is one trapped group of requests (nested in the trap the
// framework opens around every call from the host) that waits on the server
// a few times only, and the host's windows are looked up once per field the
// user opens, not at every request: over a remote X connection each wait
// costs milliseconds.
//
// Without an X display, for an editor that is a top-level window of its own,
// and on other systems, it does nothing.
class X11KeyboardFocus
{
public:
    explicit X11KeyboardFocus (juce::Component& editor);

    // Looks up the window the editor's window is embedded in and the host's
    // top-level above it, and where that top-level keeps its own focus.
    void locateHost();

    // Whether the editor's window is embedded in a host's top-level, as
    // last located (located now if the editor's window changed since).
    bool isEmbedded();

    // The editor's window takes the X focus, and the window it is embedded
    // in is asked the XEmbed way to give it: a host that manages its
    // embedded windows' focus then focuses the editor itself instead of
    // taking the focus back. Then field, if given and not focused yet, gets
    // the framework's keyboard focus, which it could not get while the host
    // held the keyboard: one trapped operation, the framework's own
    // requests for the field included. fromTheHost: the host took the
    // keyboard since the click; where it forwards the keys it gets (it keeps
    // its focus on a window of its own and answers pings), those typed
    // meanwhile still reach the editor before any the server delivers
    // from now on.
    void take (juce::Component* field = nullptr, bool fromTheHost = false);

    // The window manager and the host answer the click that opened a field
    // with the click's own time (WM_TAKE_FOCUS, which GDK answers by
    // focusing its focus window), and of focus requests with equal times
    // the server takes the last. A busy host's late answer would take the
    // keyboard from the field the user types into where the editor's take
    // carried the same time: a click whose press and release share a
    // millisecond (synthetic input, a remote desktop). Once the server's
    // clock has passed the take's time, or with a key typed since, the
    // editor's window, if it still holds the X focus, asks for it again
    // with that later time: later answers to the click then change nothing.
    // Nothing the user does after the click comes that soon, and where the
    // focus went elsewhere meanwhile it stays there.
    void outdateAnswersToTheTake();

    // Whether the X focus is on a window outside the host's top-level (another
    // application's, or none): where the user sent it, by a window
    // manager's key or a click, never the host answering a click in its own
    // window.
    bool focusIsOutsideHost();

    // If the editor's window holds the X focus, it goes to where the host's
    // top-level keeps its own: the focus window the top-level names, else
    // the top-level asked to take it, else the top-level itself. Never a
    // window manager's frame, the embedding window, or another top-level.
    // Where the editor's window now lies below another top-level (a host
    // that docks its editors moved it), the host is located again first.
    void giveBack();

    // Where the keyboard goes and comes back from. An X window id is an
    // unsigned long; 0 where there is none.
    struct HostWindows
    {
        unsigned long editor = 0, embedder = 0, topLevel = 0;
        // The child the top-level keeps its focus on (GTK's), if any.
        unsigned long focusWindow = 0;
        // Whether the top-level asks for WM_TAKE_FOCUS messages.
        bool takesFocusMessage = false;
        // Whether it answers _NET_WM_PING messages.
        bool answersPings = false;
    };

    const HostWindows& getHostWindows() const { return host; }

private:
    juce::Component& editor;
    HostWindows host;
    HostKeyForwarding forwarding;
    // X server times (milliseconds); 0 is none.
    unsigned long lastTakeTime = 0, lastRequestTime = 0;
};
