#pragma once

#include "ui/editor/IconPath.h"

// A die showing five: the header's randomise symbol.
class DicePath : public IconPath
{
public:
    juce::Path createPath (float x, float y, float width, float height) override;
};
