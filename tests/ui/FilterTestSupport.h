#pragma once

#include "KitRig.h"

#include "BiquadDesign.h"

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <complex>
#include <limits>
#include <memory>

// Shared by the filter display tests: a processor with two filters' worth of
// parameters, the level a drawn path shows at a pixel column, and the level
// of the engine's design at a frequency, evaluated here on its own.
namespace FilterTestSupport
{
enum Index
{
    lowCutoff = 0,
    lowResonance,
    lowGain,
    lowOn,
    highCutoff,
    highResonance,
    highGain,
    highOn,
    display
};

inline std::unique_ptr<KitRig::Processor> makeRig()
{
    using namespace KitRig;
    return std::make_unique<Processor> (std::vector<Entry> {
        parameter (lowCutoff, "LowCutoff", 20.0f, 20000.0f, 1000.0f, ParameterUnit::Frequency),
        parameter (lowResonance, "LowRes", -12.0f, 30.0f, 0.0f, ParameterUnit::Decibels),
        parameter (lowGain, "LowGain", -24.0f, 24.0f, 0.0f, ParameterUnit::Decibels),
        parameter (lowOn, "LowOn", 0.0f, 1.0f, 1.0f, ParameterUnit::OffOn),
        parameter (highCutoff, "HighCutoff", 20.0f, 20000.0f, 100.0f, ParameterUnit::Frequency),
        parameter (highResonance, "HighRes", -12.0f, 30.0f, 0.0f, ParameterUnit::Decibels),
        parameter (highGain, "HighGain", -24.0f, 24.0f, 0.0f, ParameterUnit::Decibels),
        parameter (highOn, "HighOn", 0.0f, 1.0f, 1.0f, ParameterUnit::OffOn),
        KitRig::display (display, "Scope") });
}

// The y of the path's vertex at column x (NaN when it has none there).
inline float yAtColumn (const juce::Path& path, int x)
{
    juce::Path::Iterator vertex (path);
    while (vertex.next())
        if (vertex.elementType == juce::Path::Iterator::lineTo && vertex.x1 == static_cast<float> (x))
            return vertex.y1;
    return std::numeric_limits<float>::quiet_NaN();
}

// The level in dB that a row of a view of this height shows (±range dB).
inline float levelOfRow (float y, float height, float range = 24.0f)
{
    return (height - y) * 2.0f * range / height - range;
}

// 20 log10 |H(e^jw)| of the engine's 44100 Hz design at a frequency.
inline double designLevel (int type, float frequency, float resonanceDb, float gainDb, double at)
{
    BiquadCoefficients c;
    c.sampleRate = 44100.0f;
    designBiquad (c, frequency, resonanceDb, gainDb, type);
    const auto z = std::exp (std::complex<double> (0.0, -2.0 * 3.14159265358979323846 * at / 44100.0));
    const auto h = (double (c.b0) + double (c.b1) * z + double (c.b2) * z * z) / (1.0 + double (c.a1) * z + double (c.a2) * z * z);
    return 20.0 * std::log10 (std::abs (h));
}

// The frequency under column x of a view width pixels wide (12 Hz, 11
// octaves).
inline double frequencyAtColumn (int x, int width)
{
    return 12.0 * std::exp2 (11.0 * x / width);
}
} // namespace FilterTestSupport
