#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

// Small signal-analysis helpers for the effect tests: test tones, levels and
// single-frequency magnitudes (Goertzel), all in double precision.
namespace ToneAnalysis
{
constexpr double pi = 3.14159265358979323846;

inline std::vector<float> sine (double frequency, double sampleRate, size_t length, double amplitude = 1.0)
{
    std::vector<float> samples (length);

    for (size_t i = 0; i < length; ++i)
        samples[i] = static_cast<float> (amplitude * std::sin (2.0 * pi * frequency * static_cast<double> (i) / sampleRate));

    return samples;
}

inline double rms (const float* samples, size_t length)
{
    double sum = 0.0;

    for (size_t i = 0; i < length; ++i)
        sum += static_cast<double> (samples[i]) * samples[i];

    return length > 0 ? std::sqrt (sum / static_cast<double> (length)) : 0.0;
}

// Amplitude of the component at frequency over samples (a sine of
// amplitude a reads a when the length spans whole periods), with a Hann
// window against leakage from neighbouring components.
inline double magnitudeAt (const float* samples, size_t length, double frequency, double sampleRate)
{
    const double w = 2.0 * pi * frequency / sampleRate;
    const double coefficient = 2.0 * std::cos (w);
    double s1 = 0.0, s2 = 0.0, windowSum = 0.0;

    for (size_t i = 0; i < length; ++i)
    {
        const double window = 0.5 - 0.5 * std::cos (2.0 * pi * static_cast<double> (i) / static_cast<double> (length));
        windowSum += window;
        const double s0 = samples[i] * window + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }

    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    return windowSum > 0.0 ? 2.0 * std::sqrt (std::max (power, 0.0)) / windowSum : 0.0;
}

// The frequency between low and high (in steps of step Hz) where the
// magnitude peaks.
inline double peakFrequency (const float* samples, size_t length, double sampleRate, double low, double high, double step)
{
    double best = low, bestMagnitude = -1.0;

    for (double f = low; f <= high; f += step)
    {
        const double magnitude = magnitudeAt (samples, length, f, sampleRate);

        if (magnitude > bestMagnitude)
        {
            bestMagnitude = magnitude;
            best = f;
        }
    }

    return best;
}

inline double decibels (double ratio)
{
    return 20.0 * std::log10 (std::max (ratio, 1.0e-12));
}
} // namespace ToneAnalysis
