/*
 * Draws a link icon as two open strokes scaled to the box: a square open at its top-right corner,
 * and a diagonal arrow out of that gap.
 */
#include "ui/editor/icons/WebUrlPath.h"

juce::Path WebUrlPath::createPath (float, float, float width, float height)
{
    juce::Path path;
    if (! hasUsableSize (width, height))
        return path;

    const auto at = [width, height] (float fx, float fy)
    { return juce::Point<float> (fx * width, fy * height); };

    path.startNewSubPath (at (0.5f, 0.15f));
    path.lineTo (at (0.15f, 0.15f));
    path.lineTo (at (0.15f, 0.85f));
    path.lineTo (at (0.85f, 0.85f));
    path.lineTo (at (0.85f, 0.5f));

    path.startNewSubPath (at (0.5f, 0.5f));
    path.lineTo (at (0.85f, 0.15f));
    // The head's top arm is drawn out and back, then its right arm.
    path.lineTo (at (0.625f, 0.15f));
    path.lineTo (at (0.85f, 0.15f));
    path.lineTo (at (0.85f, 0.375f));
    return path;
}
