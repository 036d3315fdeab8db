/*
 * Draws a compressor's static curve from the threshold, knee, slope and make-up gain fields,
 * shades it by the level, and turns drags into writes to two host parameters. paint strokes the
 * open curve over the dashed 1:1 line, then hands the closed curve to paintLevel as the clip for
 * the shading. mouseDown opens the edit and records the press point and both parameters'
 * normalised values. mouseDrag writes offsets from those recorded values, and mouseUp or the
 * destructor ends the edit.
 */
#include "ui/look/kit/CompressorWindow.h"

#include "ui/look/UIScale.h"
#include "ui/look/kit/CompressorLevelScale.h"

#include <cmath>

using CompressorLevelScale::drawable;

namespace
{
constexpr float range = CompressorLevelScale::rangeDecibels;

float normalisedValueOf (const juce::RangedAudioParameter* parameter)
{
    return parameter != nullptr ? parameter->getValue() : 0.0f;
}

void writeNormalised (HostParameterEdit& edit, juce::RangedAudioParameter* parameter, float normalised)
{
    // Non-finite results are dropped. The rest are held in 0..1 and converted to the parameter's
    // own units before writing.
    if (parameter != nullptr && std::isfinite (normalised))
        edit.write (parameter, parameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalised)));
}
} // namespace

CompressorWindow::~CompressorWindow()
{
    edit.end();
}

void CompressorWindow::setState (juce::AudioProcessorValueTreeState* newState)
{
    state = newState;
    edit.setState (newState);
}

juce::Path CompressorWindow::createCurve (bool closed) const
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    // Values far outside what a compressor uses only bend the curve at the
    // view's edge; they are held where the picture stays the same.
    const auto b = h * drawable (makeupGain, -range, range) / range;
    const auto e = (drawable (threshold, -range, 0.0f) + range) / range;
    const auto k = drawable (knee, 0.0f, range) / range;
    const auto s = drawable (slope, -1.0f, 10.0f);

    // e is the threshold's place 0..1 and k the knee's half-width, so the knee spans e - k to e +
    // k on the 1:1 line lifted by b. Above it, output rises s per unit of input. Example: -20 dB
    // gives e = 0.667, and slope 0.25 ends the curve at 0.667 + 0.25 * 0.333 = 0.75 of the height,
    // before make-up.
    juce::Path curve;
    curve.startNewSubPath (0.0f, h - b);
    curve.lineTo (w * (e - k), (1.0f - (e - k)) * h - b);
    curve.quadraticTo (w * e, (1.0f - e) * h - b, w * (e + k), h * (1.0f - e - k * s) - b);
    curve.lineTo (w, h * (1.0f - e) * (1.0f - s) - b);
    if (closed)
    {
        curve.lineTo (w, h);
        curve.lineTo (0.0f, h);
        curve.closeSubPath();
    }
    return curve;
}

void CompressorWindow::paint (juce::Graphics& g)
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    const auto lineWidth = scaledLineWidth();
    const auto outline = juce::Colours::white;
    CompressorLevelScale::drawDashedDiagonal (g, static_cast<float> (getWidth()), static_cast<float> (getHeight()), outline);

    g.setColour (colour);
    g.strokePath (createCurve (false), juce::PathStrokeType (lineWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    g.setColour (outline);
    g.drawRect (getLocalBounds().toFloat(), lineWidth / 2.0f);
    paintLevel (g, createCurve (true), outline);
}

void CompressorWindow::paintLevel (juce::Graphics& g, const juce::Path& area, juce::Colour outline)
{
    // The engine's level is 20 at rest and reaches the full width at 80
    // above that.
    const auto rest = std::isnan (level) ? 1.0f : juce::jlimit (0.0f, 1.0f, 1.5f * (1.0f - (level - 20.0f) / 80.0f));

    // Example: level 60 gives 1.5 * 0.5 = 0.75, so the left quarter is shaded; at 20 or below, or
    // NaN, nothing is shaded. The saved state undoes the clip to the curve on return.
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (area);
    if (1.0f - rest > 0.01f)
    {
        g.setColour (colour.withAlpha (juce::uint8 (0x33)));
        g.fillRect (0.0f, 0.0f, static_cast<float> (getWidth()) * (1.0f - rest), static_cast<float> (getHeight()));
    }
    g.setColour (outline);
    g.drawRect (getLocalBounds().toFloat(), scaledLineWidth() / 2.0f);
}

void CompressorWindow::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;
    edit.begin();
    pressPosition = event.getPosition();
    diagonalAtPress = normalisedValueOf (diagonalHostParameter);
    crossAtPress = normalisedValueOf (crossHostParameter);
}

void CompressorWindow::mouseDrag (const juce::MouseEvent& event)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto diagonal = std::sqrt (w * w + h * h);
    if (event.mods.isRightButtonDown() || ! edit.isActive() || diagonal <= 0.0f)
        return;

    constexpr float c = 0.7071f;
    const auto at = event.getPosition();
    // The move is split along both diagonals, with c about 1 / sqrt 2. Example, in a 100 x 100
    // view: 10 px right gives along = across = 10, so the diagonal parameter moves 0.7071 * 10 /
    // 141.4 = 0.05 and the cross one 0.10.
    const auto along = static_cast<float> ((at.x - at.y) - (pressPosition.x - pressPosition.y));
    const auto across = static_cast<float> ((at.x + at.y) - (pressPosition.x + pressPosition.y));
    writeNormalised (edit, diagonalHostParameter, c * along / diagonal + diagonalAtPress);
    writeNormalised (edit, crossHostParameter, c * across / (diagonal / 2.0f) + crossAtPress);
}

void CompressorWindow::mouseUp (const juce::MouseEvent&)
{
    edit.end();
}
