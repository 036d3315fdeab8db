/*
 * Paints the granulizer's floor grid. buildGrid() projects lines on a plane below the eye into a
 * path, which stays cached until resized() clears it. paint() rebuilds the path when it is empty
 * and strokes it in a darkened accent colour.
 */
#include "ui/look/kit/GranulizerViewBackground.h"

#include "ui/look/UIColours.h"
#include "ui/look/kit/GranulizerProjection.h"

using GranulizerProjection::project;

namespace
{
// The floor lies below the eye; the grid runs from just in front of it to
// the far end, across 48 units.
constexpr float floorHeight = -4.0f;
constexpr float nearDepth = 0.1f;
constexpr float farDepth = 14.0f;
} // namespace

juce::Colour GranulizerViewBackground::gridColour()
{
    const auto scale = [] (juce::uint8 c)
    { return static_cast<juce::uint8> (static_cast<float> (c) * 0.71428573f); };
    const auto accent = UIColours::accent;
    return juce::Colour (scale (accent.getRed()), scale (accent.getGreen()), scale (accent.getBlue()), accent.getAlpha());
}

void GranulizerViewBackground::resized()
{
    gridPath.clear();
}

void GranulizerViewBackground::buildGrid()
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto addLine = [this] (juce::Point<float> from, juce::Point<float> to)
    {
        gridPath.startNewSubPath (from);
        gridPath.lineTo (to);
    };
    // Seventeen lines run into the depth, 3 units apart from x = -24 to 24, each from depth 0.1 to
    // 14; their near ends project far outside the view.
    for (int i = -8; i <= 8; ++i)
    {
        const auto x = 3.0f * static_cast<float> (i);
        addLine (project (x, floorHeight, nearDepth, w, h), project (x, floorHeight, farDepth, w, h));
    }
    // Seven cross lines sit at depths 2, 4 ... 14, each spanning the grid's full width.
    for (int z = 2; z <= 14; z += 2)
    {
        const auto depth = static_cast<float> (z);
        addLine (project (-24.0f, floorHeight, depth, w, h), project (24.0f, floorHeight, depth, w, h));
    }
}

void GranulizerViewBackground::paint (juce::Graphics& g)
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;
    if (gridPath.isEmpty())
        buildGrid();
    g.setColour (gridColour());
    // A 0.5 hairline, not scaled with the UI.
    g.strokePath (gridPath, juce::PathStrokeType (0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
