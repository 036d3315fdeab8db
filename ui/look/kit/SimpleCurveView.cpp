/*
 * Draws and edits a shaping curve bound to one host parameter. paint reads the parameter's current
 * shape and strokes the curve through 100 samples of shape. It may add a faint curve for the live
 * value and dots placed by inverseShape, then a frame. The mouse handlers bracket a drag in one
 * edit: mouseDown begins it and records the press and the shape, mouseDrag writes a new shape from
 * that start, and mouseUp ends it. The destructor also ends any edit still open.
 */
#include "ui/look/kit/SimpleCurveView.h"

#include "ui/look/OpacityByte.h"
#include "ui/look/UIScale.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr juce::uint8 dimmedCurveAlpha = 0x1a;
constexpr juce::uint8 dimmedAlpha = 0x66;

// A NaN or infinite shape falls back to 0, the straight line; the rest clamp to -1 .. 1.
float clampedShape (float shapeValue)
{
    return std::isfinite (shapeValue) ? juce::jlimit (-1.0f, 1.0f, shapeValue) : 0.0f;
}

// a / b, where b reaches 0 only at a shape of -1 or 1 and there a is 0 too:
// the function's limit there is the input itself.
float ratioOrLimit (float numerator, float denominator, float input)
{
    return denominator != 0.0f ? numerator / denominator : input;
}
} // namespace

SimpleCurveView::~SimpleCurveView()
{
    edit.end();
}

float SimpleCurveView::shape (float u, float shapeValue)
{
    const auto x = clampedShape (shapeValue);
    // With x = 0.5 and u = 0.5 this gives 0.25 / (1.5 - 0.5) = 0.25, and u = 1 gives 0.5 / 0.5 =
    // 1, so the ends stay fixed while the middle bends.
    return ratioOrLimit (u * (1.0f - x), 1.0f + x - 2.0f * std::abs (u) * x, u);
}

float SimpleCurveView::inverseShape (float o, float shapeValue)
{
    const auto x = clampedShape (shapeValue);
    // It is the same formula with the sign of x flipped: for x = 0.5, an output of 0.25 gives
    // 0.375 / 0.75 = 0.5, the input traced above.
    return ratioOrLimit (o * (1.0f + x), 1.0f - x + 2.0f * std::abs (o) * x, o);
}

void SimpleCurveView::setState (juce::AudioProcessorValueTreeState* newState)
{
    state = newState;
    edit.setState (newState);
}

float SimpleCurveView::currentShape() const
{
    // convertFrom0to1 maps the parameter's normalised value into its own range, the units the
    // shape formulas take.
    return curveHostParameter != nullptr ? curveHostParameter->convertFrom0to1 (curveHostParameter->getValue()) : 0.0f;
}

float SimpleCurveView::curveThickness (bool mayHighlight) const
{
    // Only the main curve passes mayHighlight, so hovering thickens it and never the faint live
    // curve.
    return scaledLineWidth() * (mayHighlight && hovering ? 2.2f : 1.8f);
}

juce::Point<float> SimpleCurveView::pointAtOutput (float output, float shapeValue) const
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    const auto input = inverseShape (output, shapeValue);
    // In bipolar mode both axes span -1 .. 1, so each is mapped to 0 .. 1 before scaling; output 1
    // lands at the top, y 0.
    if (bipolar)
        return { width * (input / 2.0f + 0.5f), (1.0f - (output / 2.0f + 0.5f)) * height };
    return { width * input, (1.0f - output) * height };
}

void SimpleCurveView::paintCurve (juce::Graphics& g, float shapeValue, float opacity, bool mayHighlight) const
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    // bipolar may be written from another thread, so it is loaded once to give the whole curve one
    // mode.
    const auto isBipolar = bipolar.load();
    const auto yScale = isBipolar ? 0.5f : 1.0f;

    juce::Path path;
    path.startNewSubPath (0.0f, height);
    for (int i = 0; i < 100; ++i)
    {
        const auto g01 = static_cast<float> (i) / 100.0f;
        const auto u = isBipolar ? 2.0f * g01 - 1.0f : g01;
        // In bipolar mode u = -1 gives (1 - -1) * 0.5 = 1, the bottom, and u = 0 gives 0.5, the
        // middle.
        path.lineTo (width * g01, (1.0f - shape (u, shapeValue)) * yScale * height);
    }
    // The loop stops at 0.99. Because shape maps 1 to 1, the top-right corner is where u = 1 lands
    // in both modes.
    path.lineTo (width, 0.0f);

    // Dimming overrides the requested opacity.
    g.setColour (dimmed ? colour.withAlpha (dimmedCurveAlpha) : colour.withAlpha (opacityToAlphaByte (opacity)));
    g.strokePath (path, juce::PathStrokeType (curveThickness (mayHighlight), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void SimpleCurveView::paintPoints (juce::Graphics& g, float shapeValue) const
{
    const auto diameter = 5.0f * scaledLineWidth();
    g.setColour (dimmed ? colour.withAlpha (dimmedAlpha) : colour);
    for (size_t i = 0; i < points.size(); ++i)
    {
        const auto output = points[i];
        // The negated test also skips NaN levels, which fail every comparison.
        if (! (output >= -1.0f && output <= 1.0f))
            continue;
        // Equal levels draw one dot.
        if (std::find (points.begin(), points.begin() + static_cast<std::ptrdiff_t> (i), output) != points.begin() + static_cast<std::ptrdiff_t> (i))
            continue;
        const auto centre = pointAtOutput (output, shapeValue);
        g.fillEllipse (centre.x - diameter / 2.0f, centre.y - diameter / 2.0f, diameter, diameter);
    }
}

void SimpleCurveView::paint (juce::Graphics& g)
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    const auto current = currentShape();
    paintCurve (g, current, 0.5f, true);
    // The faint live curve is drawn only when it differs from the parameter's shape, and it is
    // never highlighted.
    if (liveSource != nullptr && liveValue != current)
        paintCurve (g, liveValue, 0.2f, false);
    if (pointSource != nullptr)
        paintPoints (g, current);

    g.setColour (dimmed ? juce::Colours::white.withAlpha (dimmedAlpha) : juce::Colours::white);
    g.drawRect (getLocalBounds().toFloat(), scaledLineWidth() / 2.0f);
}

void SimpleCurveView::mouseDown (const juce::MouseEvent& event)
{
    // A right-button press opens no edit, so later drags with that button write nothing.
    if (event.mods.isRightButtonDown())
        return;
    edit.begin();
    pressPosition = event.getPosition();
    // The drag offsets from this value rather than accumulating, so each move is measured from the
    // press.
    valueAtPress = currentShape();
}

void SimpleCurveView::mouseDrag (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() || ! edit.isActive() || curveHostParameter == nullptr)
        return;
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    // A 300 x 400 view has a half diagonal of 250. Moving 50 right and 50 down gives moved = 100
    // and a change of 0.7071 * 100 / 250 ≈ 0.28. Moving straight along the diagonal by half its
    // length changes the shape by 1.
    const auto halfDiagonal = std::sqrt (width * width + height * height) / 2.0f;
    // This is negated so NaN returns too: a zero-size view has no diagonal to scale by.
    if (! (halfDiagonal > 0.0f))
        return;
    const auto moved = static_cast<float> ((event.x + event.y) - (pressPosition.x + pressPosition.y));
    edit.write (curveHostParameter, valueAtPress + 0.7071f * moved / halfDiagonal);
}

void SimpleCurveView::mouseUp (const juce::MouseEvent& event)
{
    if (! event.mods.isRightButtonDown())
        edit.end();
}

void SimpleCurveView::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (! event.mods.isRightButtonDown() && curveHostParameter != nullptr)
        edit.write (curveHostParameter, defaultValue);
}

void SimpleCurveView::mouseEnter (const juce::MouseEvent&)
{
    hovering = true;
    // Hovering only raises needsRepaint; it does not repaint here.
    needsRepaint = true;
}

void SimpleCurveView::mouseExit (const juce::MouseEvent&)
{
    hovering = false;
    needsRepaint = true;
}
