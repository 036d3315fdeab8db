#pragma once

#include "ui/editor/icons/IconPath.h"

// A folder with a tab: the preset browser's symbol of a preset pack.
class PresetPackPath : public IconPath
{
public:
    juce::Path createPath (float x, float y, float width, float height) override;
};
