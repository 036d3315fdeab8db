/*
 * Draws a waveshaper's transfer curve over a grid and turns mouse drags into writes of two host
 * parameters. Paint builds the grid and curve paths lazily and keeps them until resized clears
 * them; the offset line is rebuilt on every paint. The curve runs through curveInputs, each mapped
 * by curveValues, which evaluates an engine Waveshaper for most types and tubeCurve for the tube
 * type. A press opens the edit and records both parameters' real values, each drag writes from
 * those start values, and release ends the edit.
 */
#include "ui/look/kit/WaveshaperWindow.h"

#include "ui/look/UIScale.h"

#include "Waveshaper.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;
// Points on each side of zero; with zero itself this gives the 201 curve inputs.
constexpr int pointsPerHalf = 100;

// The curves up to the skew hold their input within ±1 and carry the added
// harmonics; the power and tube curves do neither.
bool isClippingShape (int type)
{
    // Relies on the order of the Waveshaper type constants: every type from hardClip up to, but
    // not including, power counts as clipping.
    return type >= Waveshaper::hardClip && type < Waveshaper::power;
}

// The parameter's current value in real units, converted from its normalised value.
float plainValueOf (const juce::RangedAudioParameter& host)
{
    return host.convertFrom0to1 (host.getValue());
}
} // namespace

WaveshaperWindow::WaveshaperWindow()
    : shaper (std::make_unique<Waveshaper>())
{
    // One channel at a fixed rate; in this window the shaper only evaluates curve points.
    shaper->prepare (1, 44100.0);
}

WaveshaperWindow::~WaveshaperWindow() = default;

void WaveshaperWindow::setState (juce::AudioProcessorValueTreeState* newState)
{
    state = newState;
    edit.setState (newState);
}

float WaveshaperWindow::tubeCurve (float input, float tubeDrive)
{
    // k runs from 1 at drive 0 to 5 at drive 1; atan (k x) / atan (k) reaches 1 at x = 1 before
    // the extra division by 1 + 0.1 drive. At drive 0 the curve is atan (x) / atan (1), the tilt 1
    // and the ripple 0.
    const auto k = 1.0 + 4.0 * tubeDrive;
    const auto x = static_cast<double> (input);
    const auto body = std::atan (k * x) / (std::atan (k) * (1.0 + 0.1 * tubeDrive));
    // At x = -0.5 the atan term is 0, so the tilt there is 1 - 0.15 drive; it shrinks the output
    // more as x grows.
    const auto tilt = 1.0 - 0.15 * tubeDrive * (std::atan (2.0 * x + 1.0) / std::atan (2.0) + 1.0);
    // A raised-cosine ripple added only for inputs 0 .. 0.528; it is 0 at x = 0.
    const auto ripple = x >= 0.0 && x <= 0.528 ? 0.26 * tubeDrive * (1.0 - std::cos (6.0 * pi * x / 1.6)) : 0.0;
    return static_cast<float> (body * tilt + ripple);
}

std::vector<float> WaveshaperWindow::curveInputs() const
{
    std::vector<float> inputs;
    inputs.reserve (2 * pointsPerHalf + 1);
    // Evenly spaced: with range 1.6 the step is 0.016 and the middle input is exactly 0.
    for (int i = -pointsPerHalf; i <= pointsPerHalf; ++i)
        inputs.push_back (static_cast<float> (i) * range / static_cast<float> (pointsPerHalf));
    return inputs;
}

std::vector<float> WaveshaperWindow::curveValues (const std::vector<float>& inputs) const
{
    // Types outside hardClip .. tube yield an empty vector, and drawCurve then draws nothing.
    if (shapeType < Waveshaper::hardClip || shapeType > Waveshaper::tube)
        return {};

    auto values = inputs;
    if (shapeType == Waveshaper::tube)
    {
        for (auto& value : values)
            value = tubeCurve (value, drive);
        return values;
    }

    // Clipping shapes see their input held to ±1 first, so their curve is flat beyond ±1.
    if (isClippingShape (shapeType))
        for (auto& value : values)
            value = std::clamp (value, -1.0f, 1.0f);
    // The shaper is set up again on each call, with harmonics, DC filter and positive skew off, so
    // it gives the bare curve for the drive; only the drive is passed, the other three block
    // values being zero. The display adds its own harmonics afterwards.
    shaper->type = shapeType;
    shaper->harmonicsOn = false;
    shaper->dcFilterOn = false;
    shaper->positiveSkew = false;
    const WaveshaperParameters parameters { BlockParameterValue::ofConstant (drive),
                                            BlockParameterValue::ofConstant (0.0f),
                                            BlockParameterValue::ofConstant (0.0f),
                                            BlockParameterValue::ofConstant (0.0f) };
    // Shapes the copied inputs in place as one block.
    shaper->process (values.data(), static_cast<int> (values.size()), 0, parameters);

    if (isClippingShape (shapeType))
        for (auto& value : values)
            value += 0.3f * harmonicsAmount * std::sin ((5.0f * harmonicsRate + 0.1f) * 5.0f * static_cast<float> (pi) * value);
    return values;
}

void WaveshaperWindow::resized()
{
    // Emptied so the next paint rebuilds them at the new size.
    gridPath.clear();
    offsetPath.clear();
    curvePath.clear();
}

void WaveshaperWindow::drawGrid()
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    const auto cx = width / 2.0f;
    const auto cy = height / 2.0f;
    // Pixels per grid unit; the lines sit at 0 and ±1 on both axes.
    const auto u = width / (2.0f * range);
    const auto v = height / (2.0f * range);
    for (const auto x : { cx, cx - u, cx + u })
    {
        gridPath.startNewSubPath (x, 0.0f);
        gridPath.lineTo (x, height);
    }
    for (const auto y : { cy, cy - v, cy + v })
    {
        gridPath.startNewSubPath (0.0f, y);
        gridPath.lineTo (width, y);
    }
}

void WaveshaperWindow::drawCurve()
{
    const auto inputs = curveInputs();
    const auto values = curveValues (inputs);
    if (values.empty())
        return;

    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    const auto cx = width / 2.0f;
    const auto cy = height / 2.0f;
    const auto u = width / (2.0f * range);
    const auto v = height / (2.0f * range);
    // The path starts at the left edge at level -1 and ends at the right edge at +1 whatever the
    // curve's ends; non-finite values are skipped, so the line jumps across them.
    curvePath.startNewSubPath (0.0f, cy + v);
    for (size_t i = 0; i < inputs.size(); ++i)
        if (std::isfinite (values[i]))
            curvePath.lineTo (cx + inputs[i] * u, cy - values[i] * v);
    curvePath.lineTo (width, cy - v);
}

void WaveshaperWindow::paint (juce::Graphics& g)
{
    // The negated test also rejects a NaN range, which would give no usable scale.
    if (getWidth() <= 0 || getHeight() <= 0 || ! (range > 0.0f))
        return;

    const auto lineWidth = std::max (1.0f, scaledLineWidth());
    if (gridPath.isEmpty())
        drawGrid();
    g.setColour (juce::Colour (0xff808080));
    g.strokePath (gridPath, juce::PathStrokeType (lineWidth * 0.5f));

    // The offset line shows only when a first host parameter is bound.
    if (firstHostParameter != nullptr && std::isfinite (offset))
    {
        const auto y = static_cast<float> (getHeight()) / 2.0f - offset * static_cast<float> (getHeight()) / (2.0f * range);
        offsetPath.clear();
        offsetPath.startNewSubPath (0.0f, y);
        offsetPath.lineTo (static_cast<float> (getWidth()), y);
        g.setColour (juce::Colours::white);
        g.strokePath (offsetPath, juce::PathStrokeType (lineWidth));
    }

    // Changing shapeType, drive or the harmonics keeps showing the cached curve until curvePath is
    // emptied, as resized does.
    if (curvePath.isEmpty())
        drawCurve();
    g.setColour (curveDimmed ? curveColour.withAlpha (static_cast<juce::uint8> (0x66)) : curveColour);
    g.strokePath (curvePath, juce::PathStrokeType (lineWidth * 1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    g.setColour (juce::Colours::white);
    g.drawRect (getLocalBounds().toFloat(), lineWidth * 0.5f);
}

bool WaveshaperWindow::canDrag() const
{
    return firstHostParameter != nullptr && secondHostParameter != nullptr && getWidth() > 0 && getHeight() > 0 && range > 0.0f;
}

void WaveshaperWindow::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;
    // The edit opens before the null check, so mouseUp's end closes a begun edit even without
    // parameters.
    edit.begin();
    if (firstHostParameter == nullptr || secondHostParameter == nullptr)
        return;
    dragStart = event.position;
    firstAtDragStart = plainValueOf (*firstHostParameter);
    secondAtDragStart = plainValueOf (*secondHostParameter);
}

void WaveshaperWindow::mouseDrag (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() || ! canDrag() || ! edit.isActive())
        return;
    const auto dx = event.position.x - dragStart.x;
    const auto dy = event.position.y - dragStart.y;
    // Vertically, moving up by one grid unit adds 100: with range 1.6 and height 320 that is 100
    // pixels. Horizontally, the full width adds range / range = 1: with width 320, 100 pixels
    // right adds 0.5.
    edit.write (firstHostParameter, firstAtDragStart - dy / (static_cast<float> (getHeight()) / (2.0f * range)) * 100.0f);
    edit.write (secondHostParameter, secondAtDragStart + dx / (static_cast<float> (getWidth()) / range));
}

void WaveshaperWindow::mouseUp (const juce::MouseEvent&)
{
    edit.end();
}
