#pragma once

#include "ui/editor/icons/IconPath.h"

// An open box with an arrow leaving it at the top right: the pack
// information view's web-link symbol.
class WebUrlPath : public IconPath
{
public:
    juce::Path createPath (float x, float y, float width, float height) override;
};
