#pragma once

#include "ButtonPainting.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cmath>

// Pixel checks for the dynamics views, at places given as proportions of a
// view's size (x from the left, y from the top).
namespace KitCompressorPainting
{
inline juce::Point<float> at (const juce::Image& image, float x, float y)
{
    return { x * static_cast<float> (image.getWidth()), y * static_cast<float> (image.getHeight()) };
}

inline bool sameHue (juce::Colour actual, juce::Colour expected, int tolerance)
{
    return std::abs (actual.getRed() - expected.getRed()) <= tolerance && std::abs (actual.getGreen() - expected.getGreen()) <= tolerance
           && std::abs (actual.getBlue() - expected.getBlue()) <= tolerance;
}

// A line of the colour passes within radius pixels of the place: some pixel
// there has its hue and is mostly opaque (lines are anti-aliased).
inline testing::AssertionResult lineNear (const juce::Image& image, juce::Point<float> place, juce::Colour colour, int radius = 2, int minimumAlpha = 0x90)
{
    const auto cx = static_cast<int> (place.x);
    const auto cy = static_cast<int> (place.y);
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x)
            if (image.getBounds().contains (x, y))
                if (const auto pixel = image.getPixelAt (x, y); pixel.getAlpha() >= minimumAlpha && sameHue (pixel, colour, 12))
                    return testing::AssertionSuccess();
    return testing::AssertionFailure() << "no " << colour.toDisplayString (true) << " within " << radius << " px of (" << cx << ", " << cy
                                       << "); the pixel there is " << image.getPixelAt (cx, cy).toDisplayString (true);
}

// The pixel's alpha, for the translucent shadings.
inline int alphaAt (const juce::Image& image, juce::Point<float> place)
{
    return image.getPixelAt (static_cast<int> (place.x), static_cast<int> (place.y)).getAlpha();
}
} // namespace KitCompressorPainting
