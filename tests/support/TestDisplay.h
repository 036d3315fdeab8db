#pragma once

// TestDisplay: the X server a test opens real windows on, and a second
// connection to it for reading back what the windows show.
//
//   juce::String error;
//   auto* display = TestDisplay::connect (error);   // before any window
//   ASSERT_NE (display, nullptr) << error;
//   auto image = display->grab (window->getScreenBounds());
//
// The server is the one CTest's fixture started (its number in the file
// named by VORLEN_TEST_DISPLAY_FILE), else the one DISPLAY names. connect
// points DISPLAY at it before the framework opens its own connections, in
// this process and in a hosted plug-in, so call it before the first window.
//
// The server resets whenever its last client leaves; connect waits for it.
// It creates no atoms for the framework: the windows open on a server
// with none of a window manager's atoms, as on a bare CI display.

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

class TestDisplay
{
public:
    // The process's display, connected on the first call; null (with the
    // reason in error) when there is no server to connect to.
    static TestDisplay* connect (juce::String& error);

    // The screen's pixels in area (screen coordinates), read back from the
    // server; an empty image when the area lies off the screen.
    juce::Image grab (juce::Rectangle<int> area) const;

    // The share of bright pixels (text, a highlighted row) in area (screen
    // coordinates): near 0 where the screen shows nothing there.
    double brightShare (juce::Rectangle<int> area) const;
    // The same for a picture already taken.
    static double brightShareOf (const juce::Image& image);

    // The share of pixels in area (screen coordinates) within tolerance of
    // colour in each of red, green and blue: 0 for an exact match only.
    double colourShare (juce::Rectangle<int> area, juce::Colour colour, int tolerance = 0) const;
    static double colourShareOf (const juce::Image& image, juce::Colour colour, int tolerance = 0);

    // Every window below the root, at any depth: the windows a process has
    // not destroyed stay in this count.
    int countWindows() const;

    // The size of the deepest window inside the top-level window that
    // contains screen point: where a hosted plug-in draws inside its host's
    // window. Empty when no window holds the point.
    juce::Rectangle<int> innermostWindowAt (juce::Point<int> screenPoint) const;

    TestDisplay (const TestDisplay&) = delete;
    TestDisplay& operator= (const TestDisplay&) = delete;
    ~TestDisplay();

private:
    explicit TestDisplay (void* nativeDisplay);

    void* native;
};
