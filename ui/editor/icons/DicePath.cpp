#include "ui/editor/icons/DicePath.h"

juce::Path DicePath::createPath (float, float, float width, float height)
{
    juce::Path path;
    if (! hasUsableSize (width, height))
        return path;

    const auto side = 0.64f * height;
    const auto corner = 0.1f * side;
    path.addRoundedRectangle ((width - side) / 2.0f, (height - side) / 2.0f, side, side, corner, corner, true, true, true, true);

    const auto centre = juce::Point<float> (width / 2.0f, height / 2.0f);
    const auto offset = side / 4.0f;
    const juce::Point<float> pips[] = {
        centre,
        centre.translated (-offset, -offset),
        centre.translated (-offset, offset),
        centre.translated (offset, -offset),
        centre.translated (offset, offset),
    };

    // Each pip starts at its centre, so stroking it also draws a short
    // radius: at the pips' size it only makes them look filled.
    const auto radius = 0.02f * height;
    for (const auto pip : pips)
    {
        path.startNewSubPath (pip);
        path.addCentredArc (pip.x, pip.y, radius, radius, 0.0f, 0.0f, juce::MathConstants<float>::twoPi, false);
    }
    return path;
}
