#pragma once

#include <juce_graphics/juce_graphics.h>

// The granulizer views' perspective: a point (x, y) at depth z (farther is
// greater) seen through a view of width by height, (0, 0) at its centre.
namespace GranulizerProjection
{
// Points this close to the eye and closer have no place on the view.
constexpr float nearestDepth = 0.01f;

// The point on the view, or (-1, -1) for a point at or behind the eye
// (z <= 0) or any result that is not a finite number.
juce::Point<float> project (float x, float y, float z, float width, float height);

// Cuts the part of a streak at constant (x, y) from depth zFrom to zTo that
// lies nearer than nearestDepth; false when nothing of it is left.
bool clipToVisibleDepth (float& zFrom, float& zTo);
} // namespace GranulizerProjection
