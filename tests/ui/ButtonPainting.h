#pragma once

#include "MouseEvents.h"
#include "UIScaleReset.h"
#include "ui/look/ButtonLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>

// Shared by the button-look tests and their contact sheet: the editor's
// scale at a chosen size, buttons put into a mouse state by real mouse
// events, and painting into an image.
namespace ButtonPainting
{
using ScopedScale = ScopedUIScale;

enum class MouseState
{
    normal,
    hover,
    pressed
};

inline const char* nameOf (MouseState state)
{
    switch (state)
    {
        case MouseState::hover:
            return "hover";
        case MouseState::pressed:
            return "pressed";
        case MouseState::normal:
            break;
    }
    return "normal";
}

inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position)
{
    return mouseEvent (component, position, juce::ModifierKeys(), position);
}

// The page selector's buttons as the editor configures them.
inline void pageSelectorStyle (ButtonLookAndFeel& look)
{
    look.useCustomColours = true;
    look.onTextColour = 0xff1d1d1d;
    look.offTextColour = 0xffffffff;
    look.onFillColour = 0xffeee2df;
    look.offFillColour = 0xff00b8f8;
    look.darkFillWhenOff = true;
    look.smallText = true;
}

// Moves the pointer onto the button and, for pressed, presses it there; the
// button is never released, so a toggle keeps its state.
inline void putInto (juce::Button& button, MouseState state)
{
    const auto centre = button.getLocalBounds().getCentre().toFloat();
    const auto event = mouseEventAt (button, centre);
    // Button's handlers are protected; the component's are the public door.
    juce::Component& component = button;
    component.mouseExit (event);
    if (state != MouseState::normal)
        component.mouseEnter (event);
    if (state == MouseState::pressed)
        component.mouseDown (event);
}

inline juce::Image paint (juce::Component& component, juce::Colour background = juce::Colours::transparentBlack)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    juce::Graphics g (image);
    g.fillAll (background);
    component.paintEntireComponent (g, true);
    return image;
}

// A visible button of the given size drawn with the look.
template <typename ButtonType>
void prepare (ButtonType& button, juce::LookAndFeel& look, int width, int height, const juce::String& text = {})
{
    button.setLookAndFeel (&look);
    button.setButtonText (text);
    button.setBounds (0, 0, width, height);
    button.setVisible (true);
}

// Paints a fresh button of that kind, text and toggle state with the look.
template <typename ButtonType = juce::ToggleButton>
juce::Image paintNew (juce::LookAndFeel& look, int width, int height, const juce::String& text, bool on = false)
{
    ButtonType button;
    prepare (button, look, width, height, text);
    button.setToggleState (on, juce::dontSendNotification);
    return paint (button);
}

inline bool isNear (juce::Colour actual, juce::Colour expected, int tolerance)
{
    const auto close = [tolerance] (int a, int b)
    { return std::abs (a - b) <= tolerance; };
    return close (actual.getAlpha(), expected.getAlpha()) && close (actual.getRed(), expected.getRed())
           && close (actual.getGreen(), expected.getGreen()) && close (actual.getBlue(), expected.getBlue());
}

inline testing::AssertionResult pixelIs (const juce::Image& image, juce::Point<float> at, juce::Colour expected, int tolerance = 3)
{
    const auto x = static_cast<int> (at.x);
    const auto y = static_cast<int> (at.y);
    const auto actual = image.getPixelAt (x, y);
    if (isNear (actual, expected, tolerance))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << actual.toDisplayString (true)
                                       << ", expected " << expected.toDisplayString (true);
}

// Number of pixels in the area whose colour is within tolerance of colour.
inline int countNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 8)
{
    int count = 0;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += isNear (image.getPixelAt (x, y), colour, tolerance) ? 1 : 0;
    return count;
}

// The rows between the first and the last one holding a pixel near colour.
inline juce::Range<int> rowsHolding (const juce::Image& image, juce::Colour colour, int tolerance = 8)
{
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.getHeight(); ++y)
    {
        if (countNear (image, { 0, y, image.getWidth(), 1 }, colour, tolerance) > 0)
        {
            first = first < 0 ? y : first;
            last = y;
        }
    }
    return first < 0 ? juce::Range<int>() : juce::Range<int> (first, last + 1);
}

inline bool sameImages (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}
} // namespace ButtonPainting
