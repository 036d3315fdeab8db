/*
 * Draws an undo arrow in two subpaths: a closed triangular head pointing left at the top, then an
 * open stroke running right, round a half circle and back left.
 */
#include "ui/editor/icons/UndoPath.h"

juce::Path UndoPath::createPath (float, float, float width, float height)
{
    juce::Path path;
    if (! hasUsableSize (width, height))
        return path;

    const auto centreX = width / 2.0f;
    const auto top = 0.3f * height;
    const auto bottom = 0.7f * height;
    const auto radius = 0.2f * height;

    path.startNewSubPath (centreX - radius, top);
    path.lineTo (centreX - 0.08f * height, 0.24f * height);
    path.lineTo (centreX - 0.08f * height, 0.36f * height);
    path.closeSubPath();

    path.startNewSubPath (centreX - radius, top);
    path.lineTo (centreX, top);
    // Arc angles run clockwise from twelve o'clock, so 0 to pi goes from (centreX, top) round the
    // right side to (centreX, bottom).
    path.addCentredArc (centreX, height / 2.0f, radius, radius, 0.0f, 0.0f, juce::MathConstants<float>::pi, false);
    path.lineTo (centreX - 0.14f * height, bottom);
    return path;
}
