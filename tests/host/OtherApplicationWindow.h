#pragma once

// Another application's top-level window on the test display, made on the
// test's own connection and mapped: a window the X focus can go to that is
// neither the host's nor the plug-in's.

#include <juce_graphics/juce_graphics.h>

#include <X11/Xlib.h>

class OtherApplicationWindow
{
public:
    // Made on display's screen at area (screen coordinates), white.
    OtherApplicationWindow (::Display* display, juce::Rectangle<int> area);
    ~OtherApplicationWindow();

    OtherApplicationWindow (const OtherApplicationWindow&) = delete;
    OtherApplicationWindow& operator= (const OtherApplicationWindow&) = delete;

    // Destroyed now, before the object goes.
    void destroy();

    // The X focus set on it, and the server has done so.
    void takeFocus() const;

    bool isViewable() const;

    // Its centre on the screen.
    juce::Point<int> centre() const;

    ::Window get() const { return window; }

private:
    ::Display* x;
    ::Window window = 0;
};
