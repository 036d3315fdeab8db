#include "PitchShifter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double sampleRate = 44100.0;

// Magnitude of the DFT of x at one frequency, normalised so that a sine
// of amplitude A gives about A / 2 when x spans many periods.
double magnitudeAt (const std::vector<float>& x, size_t begin, size_t end, double frequency)
{
    double re = 0.0, im = 0.0;
    const double w = 2.0 * pi * frequency / sampleRate;
    for (size_t i = begin; i < end; ++i)
    {
        re += x[i] * std::cos (w * double (i));
        im -= x[i] * std::sin (w * double (i));
    }
    return std::hypot (re, im) / double (end - begin);
}

// The strongest frequency on a 0.5 Hz grid around a guess.
double peakFrequency (const std::vector<float>& x, size_t begin, size_t end, double low, double high)
{
    double best = low, bestMagnitude = -1.0;
    for (double f = low; f <= high; f += 0.5)
    {
        const double m = magnitudeAt (x, begin, end, f);
        if (m > bestMagnitude)
            bestMagnitude = m, best = f;
    }
    return best;
}

// A sine through the shifter in 512-sample blocks with the pitch and
// window as per-sample buffers (as the effect drives it).
std::vector<float> shiftSine (double frequency, float semitones, float windowMs, int length)
{
    PitchShifter shifter;
    shifter.prepare (2, sampleRate);

    std::vector<float> out ((size_t) length), pitch (512, semitones), window (512, windowMs);
    PitchShifterParameters parameters;
    parameters.pitch = BlockParameterValue::ofBuffer (pitch.data());
    parameters.window = BlockParameterValue::ofBuffer (window.data());
    parameters.useParameterPitch = true;

    for (int i = 0; i < length; ++i)
        out[(size_t) i] = float (0.5 * std::sin (2.0 * pi * frequency * i / sampleRate));

    for (int start = 0; start < length; start += 512)
        shifter.process (out.data() + start, std::min (512, length - start), 1, parameters);

    return out;
}
} // namespace

// Each tap reads the input at `ratio` times its speed, so a tone comes out
// at ratio x its frequency. A tap's delay jumps back by the window at the end
// of each sweep; with windows that hold a whole number of periods of the
// 440 Hz input (100, 50, 200 ms) that jump keeps the phase, so the output is
// a clean line: the spectral peak over a steady second lies within 1 Hz (the
// analysis resolution) of 440 x 2^(semitones / 12), and the original tone is
// at least 20 dB below it.
TEST (PitchShifter, TransposesASineBySemitones)
{
    const struct
    {
        float semitones, windowMs;
    } cases[] = { { 12.0f, 100.0f }, { -12.0f, 100.0f }, { 7.0f, 50.0f }, { -5.0f, 200.0f }, { 0.0f, 100.0f } };

    for (const auto& k : cases)
    {
        const auto out = shiftSine (440.0, k.semitones, k.windowMs, 3 * 44100);
        const double expected = 440.0 * std::pow (2.0, k.semitones / 12.0);
        const size_t begin = 44100, end = 2 * 44100;

        EXPECT_NEAR (peakFrequency (out, begin, end, expected - 20.0, expected + 20.0), expected, 1.0) << k.semitones;

        if (k.semitones != 0.0f)
        {
            const double wanted = magnitudeAt (out, begin, end, expected);
            const double original = magnitudeAt (out, begin, end, 440.0);
            EXPECT_GT (20.0 * std::log10 (wanted / original), 20.0) << k.semitones;
        }
    }
}

// The sweep's phase step is (1 - ratio) / window / sampleRate: +12 semitones
// with a 100 ms window moves -1/4410 per sample, -12 moves +0.5/4410, and a
// window that changes within a block takes the block's first value. The phase
// keeps its sign (it is the fraction toward zero). Tolerance 1e-4 (float
// accumulation over 441 samples).
TEST (PitchShifter, SweepStepFollowsRatioAndFirstWindow)
{
    const struct
    {
        float semitones, firstWindowMs, laterWindowMs;
        double expectedPhase;
    } cases[] = {
        { 12.0f, 100.0f, 100.0f, -441.0 / 4410.0 },
        { -12.0f, 100.0f, 100.0f, 0.5 * 441.0 / 4410.0 },
        { 12.0f, 100.0f, 15.0f, -441.0 / 4410.0 },
        { 12.0f, 50.0f, 200.0f, -2.0 * 441.0 / 4410.0 },
        { 0.0f, 100.0f, 40.0f, 0.0 },
    };

    for (const auto& k : cases)
    {
        PitchShifter shifter;
        shifter.prepare (1, sampleRate);

        std::vector<float> x (441, 0.0f), pitch (441, k.semitones), window (441, k.laterWindowMs);
        window[0] = k.firstWindowMs;
        PitchShifterParameters parameters;
        parameters.pitch = BlockParameterValue::ofBuffer (pitch.data());
        parameters.window = BlockParameterValue::ofBuffer (window.data());
        parameters.useParameterPitch = true;

        shifter.process (x.data(), 441, 0, parameters);
        EXPECT_NEAR (shifter.getPhase (0), k.expectedPhase, 1.0e-4) << k.semitones << " " << k.firstWindowMs;
    }

    // Without parameter pitch the offsets set the transposition.
    PitchShifter shifter;
    shifter.prepare (1, sampleRate);
    shifter.setNoteOffset (12);
    std::vector<float> x (441, 0.0f);
    PitchShifterParameters parameters;
    parameters.window = BlockParameterValue::ofConstant (100.0f);
    parameters.pitch = BlockParameterValue::ofConstant (-12.0f);
    shifter.process (x.data(), 441, 0, parameters);
    EXPECT_NEAR (shifter.getPhase (0), -0.1, 1.0e-4);
}

// At 0 semitones the phase stands at 0: tap A (delay 0) has gain 0 and tap B
// (half the window) gain 1, so an impulse comes out once, 64 + window / 2
// samples later (within 1e-4: the delay in samples is a float product). The
// per-sample window sets that delay.
TEST (PitchShifter, ZeroSemitonesIsAFixedDelay)
{
    const struct
    {
        float windowMs;
        size_t expectedIndex;
    } cases[] = { { 100.0f, 2205 + 64 }, { 20.0f, 441 + 64 }, { 0.5f, 128 } };

    for (const auto& k : cases)
    {
        PitchShifter shifter;
        shifter.prepare (2, sampleRate);
        std::vector<float> x (4096, 0.0f), window (4096, k.windowMs);
        x[0] = 1.0f;
        PitchShifterParameters parameters;
        parameters.window = BlockParameterValue::ofBuffer (window.data());
        parameters.pitch = BlockParameterValue::ofConstant (0.0f);
        parameters.useParameterPitch = true;

        shifter.process (x.data(), 4096, 0, parameters);

        for (size_t i = 0; i < x.size(); ++i)
            ASSERT_NEAR (x[i], i == k.expectedIndex ? 1.0f : 0.0f, 1.0e-4f) << k.windowMs << " at " << i;
    }
}

// reset silences the audio; non-finite pitch, window or samples never
// produce non-finite output or reads outside the storage, and the shifter
// recovers at once.
TEST (PitchShifter, ResetAndBadInput)
{
    PitchShifter shifter;
    shifter.prepare (1, sampleRate);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    const struct
    {
        float pitch, window, sample;
    } cases[] = { { nan, 100.0f, 0.5f }, { 12.0f, nan, 0.5f }, { 12.0f, 0.0f, 0.5f }, { 0.0f, 0.0f, 0.5f }, { inf, -inf, 0.5f }, { 1.0e6f, 1.0e9f, 0.5f }, { 5.0f, 80.0f, nan } };

    for (const auto& k : cases)
    {
        std::vector<float> x (4096, k.sample), pitch (4096, k.pitch), window (4096, k.window);
        PitchShifterParameters parameters;
        parameters.window = BlockParameterValue::ofBuffer (window.data());
        parameters.pitch = BlockParameterValue::ofBuffer (pitch.data());
        parameters.useParameterPitch = true;
        shifter.process (x.data(), 4096, 0, parameters);

        x.assign (4096, 0.25f);
        pitch.assign (4096, 3.0f);
        window.assign (4096, 50.0f);
        shifter.process (x.data(), 4096, 0, parameters);

        for (float y : x)
            ASSERT_TRUE (std::isfinite (y) && std::abs (y) <= 1.0f) << k.pitch << " " << k.window << " " << k.sample;
    }

    shifter.reset();
    std::vector<float> silence (4096, 0.0f);
    PitchShifterParameters parameters;
    parameters.window = BlockParameterValue::ofConstant (200.0f);
    parameters.pitch = BlockParameterValue::ofConstant (-12.0f);
    parameters.useParameterPitch = true;
    shifter.process (silence.data(), 4096, 0, parameters);
    for (float y : silence)
        ASSERT_EQ (y, 0.0f);
}
