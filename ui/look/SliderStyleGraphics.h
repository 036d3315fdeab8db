#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <string>
#include <vector>

// The small graphics a knob shows instead of its value text. Each builder
// returns the path to stroke; v is the slider's value, w and h the slider's
// size and (cx, cy) its centre.
namespace SliderStyleGraphics
{
// A pass band whose edges move inwards as v (0 .. 1) leaves 0.5.
juce::Path doubleFilter (float v, float w, float h);

// A window from a bell (v = 0) to a flat top (v = 100).
juce::Path shape (float v, float cx, float y, float w, float h);

// A saturation curve whose drive grows with v (0 .. 100).
juce::Path warmth (float v, float cx, float cy, float w, float h);

// The shapes and the duty flag named by a "waveform|sin|sqr|duty" style.
struct WaveformStyle
{
    std::vector<int> shapeCodes;
    bool duty = false;
};

WaveformStyle parseWaveformStyle (const std::string& styleName);

// How much of each shape (indexed by shape code) the waveform shows at
// level l (0 .. 1), and the square's switch point.
struct WaveformMix
{
    std::array<float, 5> weights {};
    float dutyPoint = 0.5f;
};

WaveformMix waveformMix (const std::vector<int>& shapeCodes, float level, bool duty);

// One period of the mixed waveform in the middle third of the slider.
juce::Path waveform (const WaveformMix& mix, float w, float h);
} // namespace SliderStyleGraphics
