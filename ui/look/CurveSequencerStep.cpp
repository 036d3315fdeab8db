/*
 * Draws one sequencer step from members its owner writes, and keeps its value and shape in step
 * with two host parameters. parameterChanged stores into the atomics value and shape, copies the
 * shape to the footer and sets dirty. paint reads value once per frame. resized splits the
 * component into the value area on top and the footer strip below, and every drawing pass works
 * inside valueArea. Drawing order is curve and fill, then flash, then handle, then playhead on
 * top.
 */
#include "ui/look/CurveSequencerStep.h"

#include "ui/look/OpacityByte.h"
#include "ui/look/UIScale.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// A value as drawn: limited to 0..1, the fallback when it is not a number.
float drawableUnit (float v, float fallback)
{
    return std::isfinite (v) ? std::clamp (v, 0.0f, 1.0f) : fallback;
}

// The handle's colour: each channel a little closer to white.
juce::Colour brightenedForHandle (juce::Colour c)
{
    // Each channel keeps 0.769 of its distance from 255: a channel of 0 becomes 255 − 196.15,
    // stored as 58. Alpha is fixed at 178.
    const auto brighten = [] (uint8_t channel)
    { return static_cast<uint8_t> (255.0f - static_cast<float> (255 - channel) * 0.7692308f); };

    return juce::Colour (brighten (c.getRed()), brighten (c.getGreen()), brighten (c.getBlue()), static_cast<uint8_t> (178));
}
} // namespace

CurveSequencerStep::CurveSequencerStep (int32_t stepIndex, Parameter* valueParameterToShow, Parameter* curveParameterToShow)
    : footer (std::make_unique<CurveSequencerStepFooter>())
    , valueParameter (valueParameterToShow)
    , curveParameter (curveParameterToShow)
    , index (stepIndex)
{
    // A binding exists only for a parameter given here, and the destructor relies on that.
    if (valueParameter != nullptr)
        valueBinding = std::make_unique<ParameterBinding> (*valueParameter);

    if (curveParameter != nullptr)
        curveBinding = std::make_unique<ParameterBinding> (*curveParameter);

    setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*footer);
}

CurveSequencerStep::~CurveSequencerStep()
{
    // Listeners are removed under the bindings' IDs, and only when a state was set.
    if (state == nullptr)
        return;

    if (valueBinding != nullptr)
        state->removeParameterListener (valueBinding->parameterID, this);

    if (curveBinding != nullptr)
        state->removeParameterListener (curveBinding->parameterID, this);
}

void CurveSequencerStep::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (valueBinding != nullptr && parameterID == juce::StringRef (valueBinding->parameterID.c_str()))
    {
        // Turns the plain value into 0..1 over the step's range. Example: range −1..1 and 0 give
        // 0.5.
        value = (newValue - valueRangeStart) / (valueRangeEnd - valueRangeStart);
    }
    else if (curveBinding != nullptr && parameterID == juce::StringRef (curveBinding->parameterID.c_str()))
    {
        const auto newShape = shapeFromCurveValue (newValue);
        shape = newShape;
        footer->shape = newShape;
    }

    // Set for any ID, matched or not.
    dirty = true;
}

int32_t CurveSequencerStep::shapeFromCurveValue (float curveValue) const
{
    if (! std::isfinite (curveValue))
        return shape.load();

    // Limited first: lround of a value beyond long's range is undefined.
    const auto limited = std::clamp (curveValue, -1.0e6f, 1.0e6f);
    // Example: 2.5 gives 3, and −0.5 gives −1.
    return static_cast<int32_t> (std::lround (limited));
}

float CurveSequencerStep::plainValueOf (float normalisedValue) const
{
    // The inverse of the normalisation in parameterChanged: range −1..1 and 0.75 give 0.5.
    return valueRangeStart + (valueRangeEnd - valueRangeStart) * normalisedValue;
}

void CurveSequencerStep::resized()
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    // A fraction that is no number leaves no value area: a pixel position
    // made of it would be undefined.
    const auto fraction = std::isfinite (valueAreaFraction) ? valueAreaFraction : 0.0f;
    // The top valueAreaFraction of the height is the value area, and the footer takes the rest.
    valueArea = { 0.0f, 0.0f, width, fraction * height };
    footer->setBounds (0,
                       static_cast<int> (fraction * height),
                       getWidth(),
                       static_cast<int> ((1.0f - fraction) * height));
}

void CurveSequencerStep::paint (juce::Graphics& g)
{
    // One read of the value for the whole frame: the host may change it
    // meanwhile.
    const auto shownValue = value.load();

    if (std::isfinite (shownValue))
        drawShape (g, std::clamp (shownValue, 0.0f, 1.0f));

    drawFlash (g);

    if (std::isfinite (shownValue))
        drawHandle (g, std::clamp (shownValue, 0.0f, 1.0f));

    drawPlayhead (g);
}

void CurveSequencerStep::drawShape (juce::Graphics& g, float shownValue)
{
    const auto w = valueArea.getWidth();
    const auto h = valueArea.getHeight();
    const auto next = drawableUnit (nextValue, shownValue);
    const auto currentShape = shape.load();

    auto start = shownValue;
    auto end = shownValue;

    // Codes 1 and 4 run from the value to the next step's value, 2 rises to 1, and 3 falls from 1.
    // Any other code holds the value flat. A next value that is not a number counts as this step's
    // own.
    if (currentShape == 1 || currentShape == 4)
        end = next;
    else if (currentShape == 2)
        end = 1.0f;
    else if (currentShape == 3)
        start = 1.0f;

    juce::Path curve;
    curve.startNewSubPath (0.0f, (1.0f - start) * h);

    if (currentShape == 4)
    {
        // Code 4 is a raised-cosine blend in 21 points: blend is 0 at t 0, 0.5 at t 0.5 and 1 at t
        // 1.
        for (int i = 0; i <= 20; ++i)
        {
            const auto t = static_cast<float> (i) / 20.0f;
            const auto blend = std::sin (t * pi - pi / 2.0f) * 0.5f + 0.5f;
            curve.lineTo (t * w, ((1.0f - blend) * (1.0f - start) + blend * (1.0f - end)) * h);
        }
    }

    curve.lineTo (w, (1.0f - end) * h);

    g.setColour (dimmed ? colour.withAlpha (static_cast<uint8_t> (0x33)) : colour);
    g.strokePath (curve, juce::PathStrokeType (1.5f * scaledLineWidth(), juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    // The stroke is taken before the path is closed down to the reference level for the fill, so
    // the closing edges are never stroked.
    const auto level = drawableUnit (referenceLevel, 0.0f);
    curve.lineTo (w, (1.0f - level) * h);
    curve.lineTo (0.0f, (1.0f - level) * h);
    curve.closeSubPath();

    const auto upper = colour.withAlpha (static_cast<uint8_t> (dimmed ? 0x33 : 0x80));
    const auto lower = colour.withAlpha (static_cast<uint8_t> (dimmed ? 0x0d : 0x33));
    g.setGradientFill (juce::ColourGradient (upper, 0.0f, h / 2.0f, lower, 0.0f, h, false));
    g.fillPath (curve);
}

void CurveSequencerStep::drawFlash (juce::Graphics& g)
{
    const auto alpha = opacityToAlphaByte (flashAlpha);

    if (alpha == 0)
        return;

    g.setColour (UIColours::white.withAlpha (alpha));
    g.fillRect (getLocalBounds());
}

void CurveSequencerStep::drawHandle (juce::Graphics& g, float shownValue)
{
    if (dimmed)
        return;

    const auto w = valueArea.getWidth();
    const auto h = valueArea.getHeight();
    const auto y = (1.0f - shownValue) * h;
    // Spread 1 makes the handle h long plus its round ends; no spread gives a dot twice the radius
    // across.
    const auto halfLength = (std::isfinite (spread) ? std::clamp (spread, 0.0f, 1.0f) : 0.0f) * h / 2.0f;

    // A round-ended vertical stroke, drawn as the rounded rectangle it
    // covers: JUCE strokes nothing for a zero-length line, and the handle
    // must show as a dot when there is no spread.
    const auto radius = 4.0f * scaledLineWidth();
    const auto handle = juce::Rectangle<float> (w / 2.0f - radius, y - halfLength - radius, 2.0f * radius, 2.0f * (halfLength + radius));

    g.setColour (brightenedForHandle (colour));
    g.fillRoundedRectangle (handle, radius);
}

void CurveSequencerStep::drawPlayhead (juce::Graphics& g)
{
    // Negative or non-finite positions draw nothing; the first test also rejects NaN.
    if (dimmed || ! (playheadPosition >= 0.0f) || ! std::isfinite (playheadPosition))
        return;

    const auto w = valueArea.getWidth();
    const auto h = valueArea.getHeight();
    const auto lineWidth = scaledLineWidth();
    // The line covers the full height, footer included, and positions past 1 sit on the right
    // edge.
    const auto x = std::min (playheadPosition, 1.0f) * w;

    g.setColour (UIColours::light);
    g.fillRect (x - lineWidth / 2.0f, 0.0f, lineWidth, static_cast<float> (getHeight()));

    if (! std::isfinite (playheadValue))
        return;

    const auto diameter = 8.0f * lineWidth;
    // The dot's value is clamped, so −1 puts it at the value area's bottom.
    const auto y = (1.0f - std::clamp (playheadValue, 0.0f, 1.0f)) * h;
    g.fillEllipse (x - diameter / 2.0f, y - diameter / 2.0f, diameter, diameter);
}
