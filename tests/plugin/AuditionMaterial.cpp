/*
 * Builds the test's program material by synthesising one chord period or one drum bar and
 * repeating it to the requested length. The private builders make a single tile, and normalise
 * scales it to its fixed peak. The drum voices draw from one seeded noise source, so the order of
 * the add calls fixes every sample and each run yields identical material.
 */
#include "AuditionMaterial.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
constexpr double pi = 3.14159265358979323846;

// Deterministic noise in -1 .. 1.
class NoiseSource
{
public:
    explicit NoiseSource (uint32_t seed)
        : state (seed)
    {
    }

    float next()
    {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits, 0 .. 16777215, divided by 2^23 give 0 .. just under 2; subtracting 1
        // gives -1 .. just under 1.
        return static_cast<float> (state >> 8) / static_cast<float> (1u << 23) - 1.0f;
    }

private:
    uint32_t state;
};

std::vector<float> tiled (const std::vector<float>& pattern, size_t length)
{
    std::vector<float> samples (length);

    for (size_t i = 0; i < length; ++i)
        samples[i] = pattern[i % pattern.size()];

    return samples;
}

void addKick (std::vector<float>& bar, size_t start)
{
    const size_t length = 24000;
    double phase = 0.0;

    for (size_t i = 0; i < length && start + i < bar.size(); ++i)
    {
        const double t = static_cast<double> (i) / AuditionMaterial::sampleRate;
        // The pitch falls from 158 Hz at the onset toward 48 Hz. Accumulating phase instead of
        // using frequency times t keeps the wave continuous as it drops.
        const double frequency = 48.0 + 110.0 * std::exp (-t / 0.03);
        phase += 2.0 * pi * frequency / AuditionMaterial::sampleRate;
        bar[start + i] += static_cast<float> (std::sin (phase) * std::exp (-t / 0.16));
    }
}

void addSnare (std::vector<float>& bar, size_t start, NoiseSource& noise)
{
    const size_t length = 14000;

    for (size_t i = 0; i < length && start + i < bar.size(); ++i)
    {
        const double t = static_cast<double> (i) / AuditionMaterial::sampleRate;
        const double body = 0.5 * std::sin (2.0 * pi * 185.0 * t) * std::exp (-t / 0.05);
        const double rattle = 0.55 * noise.next() * std::exp (-t / 0.07);
        bar[start + i] += static_cast<float> (body + rattle);
    }
}

void addHat (std::vector<float>& bar, size_t start, NoiseSource& noise, float level)
{
    const size_t length = 4000;
    float previous = 0.0f;

    for (size_t i = 0; i < length && start + i < bar.size(); ++i)
    {
        // A first difference of white noise: mostly highs.
        const float white = noise.next();
        const double t = static_cast<double> (i) / AuditionMaterial::sampleRate;
        // A difference of two values in -1 .. 1 spans -2 .. 2, and the 0.5 brings it back into -1
        // .. 1.
        bar[start + i] += level * 0.5f * (white - previous) * static_cast<float> (std::exp (-t / 0.018));
        previous = white;
    }
}
} // namespace

std::vector<float> AuditionMaterial::chord (size_t length)
{
    return tiled (chordPeriodSamples(), length);
}

std::vector<float> AuditionMaterial::drums (size_t length)
{
    return tiled (drumBar(), length);
}

std::vector<float> AuditionMaterial::chordPeriodSamples()
{
    // About 50.37 Hz. Every partial is a whole multiple of it, so each sine completes whole cycles
    // in 953 samples and the period tiles without a seam. The 4x voice, about 201.5 Hz, stops
    // after harmonic 44.
    const double grid = sampleRate / static_cast<double> (chordPeriod);
    const double voices[] = { 4.0 * grid, 5.0 * grid, 6.0 * grid, 8.0 * grid };
    std::vector<float> period (chordPeriod, 0.0f);
    double sign = 1.0;

    for (const auto fundamental : voices)
    {
        // Band-limited sawtooths, every other one inverted so the voices do
        // not all peak together. Sines only: the chord is then an odd
        // function of time, so a symmetric distortion of it adds no DC.
        for (int harmonic = 1; fundamental * harmonic < 9000.0; ++harmonic)
            for (size_t i = 0; i < chordPeriod; ++i)
                period[i] += static_cast<float> (sign * std::sin (2.0 * pi * fundamental * harmonic * static_cast<double> (i) / sampleRate) / harmonic);

        sign = -sign;
    }

    normalise (period, chordPeak);
    return period;
}

std::vector<float> AuditionMaterial::drumBar()
{
    std::vector<float> bar (barSamples, 0.0f);
    NoiseSource noise (0x2545F491u);
    // 24000 samples per beat: kicks at 0 and 48000, snares at 24000 and 72000, hats every 12000,
    // with the off-beat hats louder.
    const size_t beat = barSamples / 4;

    addKick (bar, 0);
    addKick (bar, 2 * beat);
    // The snares and then the hats consume the shared noise in this order, so reordering the calls
    // changes the material.
    addSnare (bar, beat, noise);
    addSnare (bar, 3 * beat, noise);

    for (size_t eighth = 0; eighth < 8; ++eighth)
        addHat (bar, eighth * beat / 2, noise, eighth % 2 == 0 ? 0.6f : 1.0f);

    double sum = 0.0;

    for (const auto x : bar)
        sum += x;

    // Removing the mean before scaling keeps the bar's sum at zero, because normalise multiplies
    // every sample by the same factor.
    const auto mean = static_cast<float> (sum / static_cast<double> (bar.size()));

    for (auto& x : bar)
        x -= mean;

    normalise (bar, drumPeak);
    return bar;
}

void AuditionMaterial::normalise (std::vector<float>& samples, float peak)
{
    float largest = 0.0f;

    for (const auto x : samples)
        largest = std::max (largest, std::abs (x));

    // Silence is left unchanged, so there is no division by zero.
    if (largest > 0.0f)
        for (auto& x : samples)
            x *= peak / largest;
}
