/*
 * Shared helpers that map decibel and parameter values onto the dynamics views and draw their
 * dashed 1:1 reference line.
 */
#include "ui/look/kit/CompressorLevelScale.h"

#include "ui/look/UIScale.h"

#include <cmath>

namespace CompressorLevelScale
{
float proportionOf (float decibels, float range)
{
    if (std::isnan (decibels) || ! (range > 0.0f))
        return 0.0f;
    // With the default 60 dB range, -60 dB gives 0, -30 gives 0.5, 0 gives 1 and +6 is held at 1.
    // A range that is zero, negative or NaN gives 0.
    return juce::jlimit (0.0f, 1.0f, (range + decibels) / range);
}

float drawable (float value, float low, float high, float fallback)
{
    return std::isnan (value) ? fallback : juce::jlimit (low, high, value);
}

float plainValueOf (const juce::RangedAudioParameter* parameter, float fallback)
{
    return parameter != nullptr ? parameter->convertFrom0to1 (parameter->getValue()) : fallback;
}

void drawDashedDiagonal (juce::Graphics& g, float width, float height, juce::Colour colour)
{
    const auto lineWidth = scaledLineWidth();
    juce::Path diagonal;
    diagonal.startNewSubPath (0.0f, height);
    diagonal.lineTo (width, 0.0f);

    const float dashes[] = { 5.0f * lineWidth, 5.0f * lineWidth };
    juce::Path dashed;
    const juce::PathStrokeType stroke (lineWidth / 2.0f);
    stroke.createDashedStroke (dashed, diagonal, dashes, 2);
    g.setColour (colour);
    g.fillPath (dashed);
}
} // namespace CompressorLevelScale
