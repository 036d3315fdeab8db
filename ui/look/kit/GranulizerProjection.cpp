/*
 * Maps depth-scaled points onto a view and trims streaks to the depth that can be projected;
 * GrainsComponent clips a streak before projecting its ends.
 */
#include "ui/look/kit/GranulizerProjection.h"

#include <cmath>

namespace GranulizerProjection
{
juce::Point<float> project (float x, float y, float z, float width, float height)
{
    const juce::Point<float> nowhere (-1.0f, -1.0f);
    // Behind the eye a point would come out mirrored, at the eye infinite.
    if (! (z > 0.0f))
        return nowhere;
    // Example: x 1, y 0 and z 2 in a 200 x 100 view give (150, 50); y grows upward, hence the
    // flip.
    const auto px = (x / z + 1.0f) / 2.0f * width;
    const auto py = (1.0f - (y / z + 1.0f) / 2.0f) * height;
    return std::isfinite (px) && std::isfinite (py) ? juce::Point<float> (px, py) : nowhere;
}

bool clipToVisibleDepth (float& zFrom, float& zTo)
{
    if (! std::isfinite (zFrom) || ! std::isfinite (zTo) || (zFrom < nearestDepth && zTo < nearestDepth))
        return false;
    zFrom = std::max (zFrom, nearestDepth);
    zTo = std::max (zTo, nearestDepth);
    return true;
}
} // namespace GranulizerProjection
