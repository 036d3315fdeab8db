#pragma once

#include "ui/editor/icons/IconPath.h"

// A five-pointed star, point up: the preset browser's favourite symbol. It
// is laid out by the height alone, so in a box wider than tall it sits at
// the left.
class StarPath : public IconPath
{
public:
    juce::Path createPath (float x, float y, float width, float height) override;
};
