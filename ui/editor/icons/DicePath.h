#pragma once

#include "ui/editor/icons/IconPath.h"

// A die showing five: the header's randomise symbol.
class DicePath : public IconPath
{
public:
    juce::Path createPath (float x, float y, float width, float height) override;
};
