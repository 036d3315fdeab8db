#pragma once

#include "ui/editor/icons/IconPath.h"

// A curved arrow turning back to the left: the header's undo symbol (and,
// mirrored, its redo symbol).
class UndoPath : public IconPath
{
public:
    juce::Path createPath (float x, float y, float width, float height) override;
};
