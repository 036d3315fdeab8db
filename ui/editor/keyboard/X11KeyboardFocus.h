#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The X keyboard focus of an editor whose window is embedded in a host's
// window, done the way X hosts keep their focus. Every request goes through
// the framework's own display connection, in order with its requests and
// under its lock, and no error a request raises (a host window destroyed in
// the meantime) reaches the host's error handler, which may end the host.
// Without an X display, for an editor that is a top-level window of its own,
// and on other systems, it does nothing.
class X11KeyboardFocus
{
public:
    explicit X11KeyboardFocus (juce::Component& editor);

    // Whether the editor's window is embedded in a host's window.
    bool isEmbedded() const;
    bool holdsFocus() const;

    // The editor's window takes the X focus, and the window it is embedded
    // in is asked the XEmbed way to give it: a host that manages its
    // embedded windows' focus then focuses the editor itself instead of
    // taking the focus back.
    void take();

    // If the editor's window holds the X focus, it goes to where the host's
    // top-level keeps its own: the focus window the top-level names, else
    // the top-level asked to take it, else the top-level itself. Never a
    // window manager's frame, the embedding window, or another top-level.
    void giveBack();

private:
    juce::Component& editor;
};
