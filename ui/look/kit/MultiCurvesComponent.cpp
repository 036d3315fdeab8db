/*
 * Animates the sine curves. The animation timer calls update(), which adds the frame's
 * milliseconds to elapsed. curvePath() turns elapsed, the layer and the curve into a phase-shifted
 * sine, sampled at pointCount + 1 points with the steps that resized() stores. paint() fills the
 * tinted background and strokes every curve, back layer first. resized() must run before the
 * curves spread across the width, since xStep and phaseStep start at zero.
 */
#include "ui/look/kit/MultiCurvesComponent.h"

#include "ui/look/UIColours.h"
#include "ui/look/UIScale.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float darkening = 0.71428573f;

juce::uint8 darkened (juce::uint8 component)
{
    return static_cast<juce::uint8> (static_cast<float> (component) * darkening);
}

juce::Colour darker (juce::Colour colour)
{
    return juce::Colour (darkened (colour.getRed()), darkened (colour.getGreen()), darkened (colour.getBlue()), colour.getAlpha());
}
} // namespace

MultiCurvesComponent::MultiCurvesComponent()
{
    const std::array<juce::Colour, 4> base { UIColours::accent, UIColours::green, UIColours::orange, UIColours::red };
    for (size_t i = 0; i < curveColours.size(); ++i)
        curveColours[i] = { base[i], darker (base[i]) };
    setOpaque (false);
    setFramesPerSecond (60);
}

void MultiCurvesComponent::update()
{
    advance (getMillisecondsSinceLastUpdate());
}

void MultiCurvesComponent::advance (int milliseconds)
{
    // A clock that steps back moves nothing.
    if (! paused && milliseconds > 0)
        elapsed += static_cast<float> (milliseconds);
}

void MultiCurvesComponent::mouseDown (const juce::MouseEvent&)
{
    paused = ! paused;
}

void MultiCurvesComponent::resized()
{
    centreY = getHeight() / 2;
    const auto usable = pointCount >= 1.0f;
    // Example: 700 pixels and 70 points give xStep 10 and phaseStep 4 pi / 70, which is two full
    // sine periods across the width; fewer than one point leaves both steps at 0.
    xStep = usable ? static_cast<float> (getWidth()) / pointCount : 0.0f;
    phaseStep = usable ? 4.0f * juce::MathConstants<float>::pi / pointCount : 0.0f;
}

juce::Colour MultiCurvesComponent::backgroundColour() const
{
    // Example: brightness 1 gives k = 1 / 3.9 ≈ 0.256, so a darkened channel of 100 becomes 255 -
    // 155 × 0.256 ≈ 215. Brightness 30 gives k = 1, the darkened accent itself.
    const auto k = 1.0f / ((30.0f - brightness) / 10.0f + 1.0f);
    const auto lightened = [k] (juce::uint8 component)
    {
        const auto value = 255.0f - (255.0f - static_cast<float> (darkened (component))) * k;
        // A brightness that makes k infinite or not a number gives black.
        return value >= 0.0f ? static_cast<juce::uint8> (std::min (value, 255.0f)) : juce::uint8 (0);
    };
    const auto accent = UIColours::accent;
    return juce::Colour (lightened (accent.getRed()), lightened (accent.getGreen()), lightened (accent.getBlue()), static_cast<juce::uint8> (0x0d));
}

float MultiCurvesComponent::scrollOffset() const
{
    // Measured in sample points: speed 5 after 1000 ms gives sqrt(5) / 30 × 1000 × 0.4 ≈ 29.8. A
    // negative speed stands still.
    return std::sqrt (std::max (0.0f, speed)) / 30.0f * elapsed * 0.4f;
}

juce::Path MultiCurvesComponent::curvePath (int layer, int curve) const
{
    const auto twoPi = juce::MathConstants<float>::twoPi;
    const auto centre = static_cast<float> (centreY);
    const auto amplitude = (layer == 1 || fullAmplitude) ? backLayerAmplitude : frontLayerAmplitude;
    const auto curves = static_cast<float> (std::max (1, curveCount));
    // Each layer and each curve starts at its own phase. With the defaults, layer 1 is 0.3 of a
    // period behind layer 0, and each curve is 0.05 of a period behind the one before.
    const auto phase = twoPi * (-layerPhaseStep * static_cast<float> (layer) / 2.0f - colourPhaseStep * static_cast<float> (curve) / 2.0f / curves);
    const auto shift = scrollOffset();
    // A pointCount below 1 skips the loop, which leaves a flat line along the centre.
    const auto points = pointCount >= 1.0f ? static_cast<int> (pointCount) : -1;

    juce::Path path;
    path.startNewSubPath (0.0f, centre);
    for (int i = 0; i <= points; ++i)
    {
        // Subtracting the shift moves the wave to the right as elapsed grows.
        const auto theta = phase + (static_cast<float> (i) - shift) * phaseStep;
        path.lineTo (static_cast<float> (i) * xStep, std::sin (theta) * centre * amplitude + centre);
    }
    path.lineTo (static_cast<float> (getWidth()), centre);
    return path;
}

void MultiCurvesComponent::paint (juce::Graphics& g)
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    g.fillAll (backgroundColour());

    const auto lineWidth = scaledLineWidth();
    const juce::PathStrokeType stroke ((1.0f + lineWidthFactor) * lineWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    // The colour table holds four colours of two layers; counts beyond it
    // draw what it holds.
    const auto layers = std::min (layerCount, 2);
    const auto curves = std::min (curveCount, static_cast<int> (curveColours.size()));
    // The back layer and the last curve are drawn first, so layer 0 and curve 0 end up on top.
    for (int layer = layers - 1; layer >= 0; --layer)
    {
        for (int curve = curves - 1; curve >= 0; --curve)
        {
            g.setColour (curveColours[static_cast<size_t> (curve)][static_cast<size_t> (layer)]);
            g.strokePath (curvePath (layer, curve), stroke);
        }
    }

    g.setColour (UIColours::white);
    g.drawRect (getLocalBounds(), static_cast<int> (lineWidth));
}
