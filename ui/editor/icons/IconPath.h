#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>

// A small symbol of the editor built as a vector path, so it stays sharp at
// every editor size. Callers stroke or fill it themselves.
//
// Each icon is laid out in the box (0, 0, width, height) and ignores x and y.
// A box with no area (or a size that is not a finite number) gives an empty
// path. The shapes are meant for boxes at least as wide as they are tall;
// some are sized by the height alone and would reach past the sides of a
// narrower box.
class IconPath
{
public:
    virtual ~IconPath() = default;

    virtual juce::Path createPath (float x, float y, float width, float height) = 0;

protected:
    static bool hasUsableSize (float width, float height)
    {
        return std::isfinite (width) && std::isfinite (height) && width > 0.0f && height > 0.0f;
    }
};
