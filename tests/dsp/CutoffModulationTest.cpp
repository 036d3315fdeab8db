#include "KernelRig.h"
#include "ToneAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

// The cutoff effects under fast modulation, through the whole kernel as a
// host drives it: whatever the steps, the smoothing and the resonance, a
// closing (or, for the high pass, falling) cutoff must not throw out more
// than the filter's own resonance gives, and a closed step must come down
// to the attenuation the filter has when it stands still.
namespace
{
using List = VorlenSequencerParameterList;

constexpr double tempo = 120.0;
// Four steps per beat at 120 bpm: 125 ms per step.
constexpr double stepSeconds = 0.125;
constexpr int stepCount = 8;
constexpr double settleSeconds = 0.020;

enum Mode
{
    lowPass = 0,
    highPass = 1,
    bandPass = 2
};

const char* modeName (int mode)
{
    return mode == lowPass ? "low pass" : (mode == highPass ? "high pass" : "band pass");
}

// The step value at which a mode shuts out most of the spectrum.
float closedValue (int mode)
{
    return mode == highPass ? 1.0f : 0.0f;
}

// The highest gain of the static response in dB: a low or high pass with
// Q above 1 / sqrt (2) peaks by Q / sqrt (1 - 1 / (4 Q^2)) near its cutoff
// (1.25 dB at 0 dB resonance, about r dB for larger resonances r); the band
// pass peaks at unity.
double staticPeakDb (int mode, float resonanceDb)
{
    const double q = std::pow (10.0, resonanceDb / 20.0);

    if (mode == bandPass || q <= std::sqrt (0.5))
        return 0.0;

    return ToneAnalysis::decibels (q / std::sqrt (1.0 - 1.0 / (4.0 * q * q)));
}

struct Pattern
{
    const char* name;
    std::vector<float> values; // repeated over the steps
};

const std::vector<Pattern> patterns {
    { "open, closed", { 1.0f, 0.0f } },
    { "closed, open", { 0.0f, 1.0f } },
    { "open, open, closed, closed", { 1.0f, 1.0f, 0.0f, 0.0f } },
    { "open, half, closed, quarter", { 1.0f, 0.5f, 0.0f, 0.25f } },
    { "scattered", { 0.9f, 0.05f, 0.7f, 0.0f, 1.0f, 0.3f, 0.0f, 0.6f } },
};

struct Signal
{
    const char* name;
    std::vector<float> samples;
};

// A kick (a falling 50 Hz sine with a fast decay) and a hat (a short burst
// of noise) on every beat and off-beat, peaking near -6 dBFS.
std::vector<float> drums (double sampleRate, size_t length)
{
    std::vector<float> samples (length, 0.0f);
    uint32_t noise = 12345u;
    const auto beat = static_cast<size_t> (sampleRate * 0.25);

    for (size_t i = 0; i < length; ++i)
    {
        const double t = static_cast<double> (i % beat) / sampleRate;
        const double kick = 0.4 * std::exp (-t * 18.0) * std::sin (2.0 * ToneAnalysis::pi * (50.0 * t + 40.0 * (1.0 - std::exp (-t * 30.0)) / 30.0));
        noise = noise * 1664525u + 1013904223u;
        const double hat = 0.1 * std::exp (-t * 150.0) * (static_cast<double> (noise >> 8) / 8388608.0 - 1.0);
        samples[i] = static_cast<float> (kick + hat);
    }

    return samples;
}

std::vector<Signal> signalsAt (double sampleRate, size_t length)
{
    auto mix = ToneAnalysis::sine (1000.0, sampleRate, length, 0.25);
    const auto bass = ToneAnalysis::sine (55.0, sampleRate, length, 0.25);

    for (size_t i = 0; i < length; ++i)
        mix[i] += bass[i];

    return { { "1 kHz at -6 dBFS", ToneAnalysis::sine (1000.0, sampleRate, length, 0.5) },
             { "1 kHz and 55 Hz", mix },
             { "drums", drums (sampleRate, length) } };
}

struct Setting
{
    int mode;
    float resonanceDb;
    float smoothingMs;
    double sampleRate;
};

// Runs signal through the kernel with the steps of pattern (or every step
// at heldValue when pattern is null), fully wet, in 512-sample blocks.
std::vector<float> render (const Setting& setting, const std::vector<float>& signal, const Pattern* pattern, float heldValue)
{
    KernelRig rig (1, setting.sampleRate, tempo);
    rig.set (List::EffectType, static_cast<float> (setting.mode));
    rig.set (List::SequencerStepsPerBeat, 7.0f);
    rig.set (List::SequencerSmoothSize, setting.smoothingMs);
    rig.set (List::SecondaryParameterOne, (setting.resonanceDb + 12.0f) / 24.0f);

    for (int step = 0; step < List::stepCount; ++step)
    {
        const float value = pattern != nullptr ? pattern->values[static_cast<size_t> (step) % pattern->values.size()] : heldValue;
        rig.set (List::stepValueIndex (step), value);
        rig.set (List::stepCurveIndex (step), 0.0f);
    }

    // Held steps start at rest, back at the transport origin; a pattern
    // starts from its first step.
    if (pattern == nullptr)
    {
        rig.settle (static_cast<int> (setting.sampleRate));
        rig.position = 0;
    }

    std::vector<std::vector<float>> channels { signal };
    rig.run (channels, 512);
    return channels[0];
}

double peakOf (const std::vector<float>& samples, size_t from, size_t to)
{
    double peak = 0.0;

    for (size_t i = from; i < to; ++i)
        peak = std::max (peak, static_cast<double> (std::abs (samples[i])));

    return peak;
}

std::string describe (const Setting& s, const char* pattern, const char* signal)
{
    return std::string (modeName (s.mode)) + ", " + std::to_string (static_cast<int> (s.sampleRate)) + " Hz, resonance " + std::to_string (s.resonanceDb) + " dB, smoothing " + std::to_string (s.smoothingMs) + " ms, steps " + pattern + ", " + signal;
}

struct Measurement
{
    double overshootDb; // output peak above the input peak
    // The closed steps' levels against the static level, highest and lowest.
    double settledAboveDb;
    double settledBelowDb;
};

Measurement measure (const Setting& setting, const Pattern& pattern, const Signal& signal)
{
    const auto output = render (setting, signal.samples, &pattern, 0.0f);
    const double inputPeak = peakOf (signal.samples, 0, signal.samples.size());
    Measurement result { ToneAnalysis::decibels (peakOf (output, 0, output.size()) / inputPeak), 0.0, 0.0 };

    const auto stepLength = static_cast<size_t> (stepSeconds * setting.sampleRate);
    const auto settled = static_cast<size_t> ((settleSeconds + setting.smoothingMs * 0.001) * setting.sampleRate);
    const float closed = closedValue (setting.mode);
    std::vector<float> statically;

    for (size_t step = 1; step < static_cast<size_t> (stepCount); ++step)
    {
        const float value = pattern.values[step % pattern.values.size()];
        const float previous = pattern.values[(step - 1) % pattern.values.size()];

        if (value != closed || previous == closed)
            continue;

        if (statically.empty())
            statically = render (setting, signal.samples, nullptr, closed);

        const size_t from = step * stepLength + settled;
        const size_t to = (step + 1) * stepLength;
        const double moving = ToneAnalysis::rms (output.data() + from, to - from);
        const double held = ToneAnalysis::rms (statically.data() + from, to - from);
        const double levelDb = ToneAnalysis::decibels (moving / held);
        result.settledAboveDb = std::max (result.settledAboveDb, levelDb);
        result.settledBelowDb = std::min (result.settledBelowDb, levelDb);
    }

    return result;
}
} // namespace

// Every pattern, smoothing and mode at 0 dB resonance, at two sample rates:
// the output never peaks more than 1 dB above what the static response
// allows (a pure tone swept through the 1.25 dB peak of a Q of 1 may take
// that), and a step that closes the filter reaches its static attenuation
// (within 3 dB) 20 ms after the sequencer's smoothing has ended.
TEST (CutoffModulation, ClosingStepsStayBoundedAndSettle)
{
    for (double rate : { 44100.0, 96000.0 })
    {
        const auto length = static_cast<size_t> (stepCount * stepSeconds * rate);
        const auto signals = signalsAt (rate, length);

        for (int mode : { lowPass, highPass, bandPass })
            for (float smoothingMs : { 0.0f, 2.0f, 10.0f, 40.0f })
                for (const auto& pattern : patterns)
                    for (const auto& signal : signals)
                    {
                        const Setting setting { mode, 0.0f, smoothingMs, rate };
                        const auto m = measure (setting, pattern, signal);
                        SCOPED_TRACE (describe (setting, pattern.name, signal.name));
                        EXPECT_LE (m.overshootDb, staticPeakDb (mode, 0.0f) + 1.0);
                        EXPECT_LE (m.settledAboveDb, 3.0);
                        EXPECT_GE (m.settledBelowDb, -3.0);
                    }
    }
}

// With resonance r dB the filter's own peak allows about r dB above the
// input; modulation must add no more than 1 dB to that.
TEST (CutoffModulation, ResonantFiltersStayWithinTheirResonance)
{
    for (double rate : { 44100.0, 96000.0 })
    {
        const auto length = static_cast<size_t> (stepCount * stepSeconds * rate);
        const auto signals = signalsAt (rate, length);

        for (int mode : { lowPass, highPass, bandPass })
            for (float resonanceDb : { -12.0f, 3.0f, 6.0f, 12.0f })
                for (float smoothingMs : { 0.0f, 10.0f })
                    for (const auto* pattern : { &patterns[0], &patterns[4] })
                        for (const auto& signal : signals)
                        {
                            const Setting setting { mode, resonanceDb, smoothingMs, rate };
                            const auto m = measure (setting, *pattern, signal);
                            SCOPED_TRACE (describe (setting, pattern->name, signal.name));
                            EXPECT_LE (m.overshootDb, staticPeakDb (mode, resonanceDb) + 1.0);
                        }
    }
}
