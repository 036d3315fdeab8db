/*
 * Draws a folder with a tab as one closed outline scaled to width and height, ignoring x and y.
 */
#include "ui/editor/icons/PresetPackPath.h"

juce::Path PresetPackPath::createPath (float, float, float width, float height)
{
    juce::Path path;
    if (! hasUsableSize (width, height))
        return path;

    path.startNewSubPath (0.18f * width, 0.25f * height);
    path.lineTo (0.18f * width, 0.75f * height);
    path.lineTo (0.82f * width, 0.75f * height);
    path.lineTo (0.82f * width, 0.33f * height);
    path.lineTo (0.5f * width, 0.33f * height);
    // The tab spans the left half and rises to 0.25 of the height, above the body's 0.33.
    path.lineTo (0.5f * width, 0.25f * height);
    path.closeSubPath();
    return path;
}
