#pragma once

#include "UIScaleReset.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace SliderAndMeterTestSupport
{
using ScopedScale = ScopedUIScale;

using PixelTest = std::function<bool (juce::Colour)>;

// A transparent image with room around the component, which is painted with
// its top-left corner at (margin, margin) and no clipping, so anything drawn
// outside the component's bounds shows in the margin.
inline juce::Image paintUnclipped (juce::Component& component, int margin)
{
    juce::Image image (juce::Image::ARGB, component.getWidth() + 2 * margin, component.getHeight() + 2 * margin, true);
    juce::Graphics g (image);
    g.setOrigin (margin, margin);
    component.paintEntireComponent (g, true);
    return image;
}

inline juce::Image paintInto (juce::Component& component)
{
    return paintUnclipped (component, 0);
}

// The smallest rectangle holding every pixel that passes the test (empty
// when none does).
inline juce::Rectangle<int> boundsOf (const juce::Image& image, const PixelTest& test)
{
    juce::Rectangle<int> bounds;
    auto found = false;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (test (image.getPixelAt (x, y)))
            {
                const juce::Rectangle<int> pixel (x, y, 1, 1);
                bounds = found ? bounds.getUnion (pixel) : pixel;
                found = true;
            }
    return bounds;
}

inline bool isOpaque (juce::Colour c)
{
    return c.getAlpha() > 200;
}
inline bool isVisible (juce::Colour c)
{
    return c.getAlpha() > 0;
}

// Text and outlines are white; the accent and its shades have no red.
inline bool isWhitish (juce::Colour c)
{
    return c.getAlpha() > 60 && c.getRed() > 100;
}

inline bool isNear (juce::Colour actual, juce::Colour expected, int tolerance)
{
    return std::abs (actual.getRed() - expected.getRed()) <= tolerance
           && std::abs (actual.getGreen() - expected.getGreen()) <= tolerance
           && std::abs (actual.getBlue() - expected.getBlue()) <= tolerance
           && std::abs (actual.getAlpha() - expected.getAlpha()) <= tolerance;
}
} // namespace SliderAndMeterTestSupport
