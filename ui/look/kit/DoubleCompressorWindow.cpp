/*
 * Draws a two-threshold transfer curve with level shading, and turns vertical drags into a
 * ThresholdDrag on both thresholds. The curve is rebuilt on every paint: once open for the stroke,
 * and once closed as the clip for the shading. The dimmed flag fades the outline and the curve.
 * The mouse handlers only pass the pointer's height, as a proportion, to drag.
 */
#include "ui/look/kit/DoubleCompressorWindow.h"

#include "ui/look/UIScale.h"
#include "ui/look/kit/CompressorLevelScale.h"

#include <cmath>

using CompressorLevelScale::drawable;

namespace
{
constexpr float range = CompressorLevelScale::rangeDecibels;

float bendAt (float threshold)
{
    // Converts a threshold in dB to a place 0..1 across the square: -60 gives 0, -30 gives 0.5 and
    // 0 gives 1.
    return (drawable (threshold, -range, 0.0f) + range) / range;
}
} // namespace

void DoubleCompressorWindow::setState (juce::AudioProcessorValueTreeState* newState)
{
    state = newState;
    drag.setState (newState);
}

juce::Path DoubleCompressorWindow::createCurve (bool closed)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto u = bendAt (upperThreshold);
    const auto k = drawable (knee, 0.0f, range) / range;
    const auto su = drawable (upperSlope, -1.0f, 10.0f);
    auto l = 0.0f;
    auto sl = 1.0f;
    // Without the lower segment, l = 0 and sl = 1, which make everything below the upper knee the
    // 1:1 line from the bottom-left corner.
    if (lowerSegmentOn)
    {
        l = bendAt (lowerThreshold);
        sl = drawable (lowerSlope, -1.0f, 10.0f);
    }
    else
    {
        lowerSlope = 1.0f;
    }

    // xa, ya end the lower knee and xb, yb start the upper one, both on the 1:1 line. Example: l =
    // 0.4, u = 0.5 and k = 0.1 give xa = 0.5w and xb = 0.4w, so both knees stop at xm = 0.45w.
    const auto xa = w * (l + k);
    const auto xb = w * (u - k);
    const auto xm = (xa + xb) / 2.0f;
    const auto ya = h * (1.0f - l - k);
    const auto yb = h * (1.0f - (u - k));
    const auto ym = (ya + yb) / 2.0f;

    juce::Path curve;
    // Below the lower threshold, output changes sl times as fast as input. At input 0 it sits at l
    // * (1 - sl), which is below the view when sl > 1.
    curve.startNewSubPath (0.0f, h * (1.0f - l * (1.0f - sl)));
    curve.lineTo (w * (l - k), h * (1.0f - l + k * sl));
    // Two knees that overlap meet at their midpoint.
    curve.quadraticTo (w * l, h * (1.0f - l), std::min (xa, xm), std::max (ya, ym));
    curve.lineTo (std::max (xb, xm), std::min (yb, ym));
    curve.quadraticTo (w * u, h * (1.0f - u), w * (u + k), h * (1.0f - u - k * su));
    curve.lineTo (w, h * (1.0f - u) * (1.0f - su));
    if (closed)
    {
        curve.lineTo (w, h);
        curve.lineTo (0.0f, h);
        curve.closeSubPath();
    }
    return curve;
}

void DoubleCompressorWindow::paint (juce::Graphics& g)
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto lineWidth = scaledLineWidth();
    const auto outline = dimmed ? juce::Colours::white.withAlpha (juce::uint8 (0x66)) : juce::Colours::white;
    CompressorLevelScale::drawDashedDiagonal (g, w, h, outline);

    g.setColour (dimmed ? colour.withAlpha (juce::uint8 (0x80)) : colour);
    g.strokePath (createCurve (false), juce::PathStrokeType (lineWidth));

    const auto bounds = getLocalBounds().toFloat();
    g.setColour (outline);
    g.drawRect (bounds, lineWidth / 2.0f);

    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (createCurve (true));
    if (showMeter == nullptr || *showMeter)
    {
        // The shaded width is the level's proportion, so -30 dB shades the left half.
        const auto rest = 1.0f - CompressorLevelScale::proportionOf (level, range);
        if (1.0f - rest > 0.01f)
        {
            g.setColour (colour.withAlpha (juce::uint8 (0x33)));
            g.fillRect (0.0f, 0.0f, w * (1.0f - rest), h);
        }
    }
    g.setColour (outline);
    g.drawRect (bounds, lineWidth / 2.0f);
}

float DoubleCompressorWindow::proportionAt (const juce::MouseEvent& event) const
{
    return 1.0f - event.position.y / static_cast<float> (getHeight());
}

void DoubleCompressorWindow::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() || getHeight() <= 0)
        return;
    drag.range = range;
    drag.begin (proportionAt (event), upperThresholdParameter, lowerThresholdParameter, ThresholdDrag::Which::both);
}

void DoubleCompressorWindow::mouseDrag (const juce::MouseEvent& event)
{
    if (! event.mods.isRightButtonDown() && getHeight() > 0)
        drag.dragTo (proportionAt (event));
}

void DoubleCompressorWindow::mouseUp (const juce::MouseEvent&)
{
    drag.end();
}
