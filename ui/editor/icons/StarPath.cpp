/*
 * Draws a five-pointed star sized and centred by the height alone, ignoring width, x and y.
 */
#include "ui/editor/icons/StarPath.h"

juce::Path StarPath::createPath (float, float, float width, float height)
{
    juce::Path path;
    if (! hasUsableSize (width, height))
        return path;

    path.addStar ({ 0.5f * height, 0.5f * height }, 5, 0.15f * height, 0.35f * height, 0.0f);
    return path;
}
