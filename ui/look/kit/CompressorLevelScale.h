#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The dynamics views draw levels and thresholds in decibels over one range:
// 0 dB at the top edge, minus the range at the bottom.
namespace CompressorLevelScale
{
constexpr float rangeDecibels = 60.0f;

// Where a level sits, 0 (bottom) .. 1 (top). NaN sits at the bottom, so a
// broken value never draws as a full level.
float proportionOf (float decibels, float range = rangeDecibels);

// A value a path can take: NaN gives the fallback, the rest is held within
// low .. high, so a wild value bends the picture at its edge instead of
// sending coordinates to infinity.
float drawable (float value, float low, float high, float fallback = 0.0f);

// The host parameter's value in its own units, or the fallback without one.
float plainValueOf (const juce::RangedAudioParameter* parameter, float fallback = 0.0f);

// The 1:1 line from the bottom-left to the top-right corner, in dashes as
// long as their gaps.
void drawDashedDiagonal (juce::Graphics& g, float width, float height, juce::Colour colour);
} // namespace CompressorLevelScale
