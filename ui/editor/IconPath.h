#pragma once

#include <juce_graphics/juce_graphics.h>

// A small symbol built as a vector path, so that it stays sharp at every
// editor size. The path fills a box of the given size whose top-left corner
// is (0, 0).
class IconPath
{
public:
    virtual ~IconPath() = default;

    virtual juce::Path createPath (float x, float y, float width, float height) = 0;
};
