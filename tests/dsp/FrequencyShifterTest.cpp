#include "FrequencyShifter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double sampleRate = 44100.0;

// Goertzel magnitude of x[begin, end) at one frequency, scaled so that a
// sine of amplitude A reads about A.
double goertzel (const std::vector<float>& x, size_t begin, size_t end, double frequency)
{
    const double coefficient = 2.0 * std::cos (2.0 * pi * frequency / sampleRate);
    double s1 = 0.0, s2 = 0.0;
    for (size_t i = begin; i < end; ++i)
    {
        const double s0 = x[i] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    return 2.0 * std::sqrt (std::max (power, 0.0)) / double (end - begin);
}

std::vector<float> sine (double frequency, int length)
{
    std::vector<float> x ((size_t) length);
    for (int i = 0; i < length; ++i)
        x[(size_t) i] = float (std::sin (2.0 * pi * frequency * i / sampleRate));
    return x;
}

void shift (FrequencyShifter& shifter, std::vector<float>& x, float hz, int channel = 0, int blockLength = 512)
{
    std::vector<float> shiftBuffer ((size_t) blockLength, hz);
    for (size_t start = 0; start < x.size(); start += (size_t) blockLength)
        shifter.processChannel (x.data() + start, int (std::min<size_t> ((size_t) blockLength, x.size() - start)), channel, shiftBuffer.data());
}

// The two in-phase all-pass sections in double precision.
std::vector<double> inPhaseReference (const std::vector<float>& x)
{
    const double sets[2][3] = { { 0.02569, -0.260502, 0.02568 }, { -1.8685, 0.870686, -1.8685 } };
    std::vector<double> y (x.begin(), x.end());

    for (const auto& set : sets)
    {
        const double a1 = set[0], a2 = set[1], b0 = set[1], b1 = set[2], b2 = 1.0;
        double s1 = 0.0, s2 = 0.0;
        for (auto& v : y)
        {
            const double in = v;
            v = b0 * in + s1;
            s1 = b1 * in - a1 * v + s2;
            s2 = b2 * in - a2 * v;
        }
    }
    return y;
}
} // namespace

// A tone moves by the shift and keeps its level; the mirror sideband is
// suppressed by at least 30 dB wherever the two all-pass branches are close
// to 90 degrees apart (measured over the second half of one second of signal,
// once the all-passes have settled).
TEST (FrequencyShifter, MovesATonePastItsMirror)
{
    const struct
    {
        double input, shiftHz;
    } cases[] = { { 1000.0, 100.0 }, { 1000.0, -100.0 }, { 300.0, 50.0 }, { 5000.0, 1000.0 }, { 8000.0, -2500.0 }, { 1000.0, 1000.0 } };

    for (const auto& k : cases)
    {
        FrequencyShifter shifter;
        shifter.prepare (2, sampleRate);
        auto x = sine (k.input, 44100);
        shift (shifter, x, float (k.shiftHz), 1);

        const double wanted = goertzel (x, 22050, 44100, k.input + k.shiftHz);
        const double mirror = goertzel (x, 22050, 44100, k.input - k.shiftHz);
        EXPECT_NEAR (wanted, 1.0, 0.02) << k.input << " + " << k.shiftHz;
        EXPECT_GT (20.0 * std::log10 (wanted / mirror), 30.0) << k.input << " + " << k.shiftHz;
    }
}

// With no shift the phase stays 0 (cos 1, sin 0): the output is the in-phase
// all-pass branch, not the dry input. Single-precision taps and arithmetic
// keep it within 1e-4 of the double-precision branch.
TEST (FrequencyShifter, ZeroShiftGivesTheInPhaseAllPass)
{
    FrequencyShifter shifter;
    shifter.prepare (1, sampleRate);

    auto x = sine (700.0, 4096);
    for (size_t i = 0; i < x.size(); i += 97)
        x[i] += 0.7f;
    const auto reference = inPhaseReference (x);

    shift (shifter, x, 0.0f, 0, 300);

    double worst = 0.0, dryDifference = 0.0;
    const auto dry = sine (700.0, 4096);
    for (size_t i = 0; i < x.size(); ++i)
    {
        worst = std::max (worst, std::abs (x[i] - reference[i]));
        dryDifference = std::max (dryDifference, double (std::abs (x[i] - dry[i])));
    }

    EXPECT_LT (worst, 1.0e-4);
    EXPECT_GT (dryDifference, 0.1);
}

// The phase runs on across blocks in cycles (inc = shift / sampleRate per
// sample, kept as the fraction toward zero), a new shift takes effect at the
// next block without a jump, and reset keeps the phase.
TEST (FrequencyShifter, PhaseRunsOnAcrossBlocks)
{
    FrequencyShifter shifter;
    shifter.prepare (2, sampleRate);

    std::vector<float> x (441, 0.0f), shiftBuffer (441, 100.0f);
    shiftBuffer[1] = 5000.0f; // only the first sample counts
    shifter.processChannel (x.data(), 441, 0, shiftBuffer.data());
    EXPECT_NEAR (shifter.getPhase (0), 0.0, 1.0e-4); // 441 x 100 / 44100 = 1 cycle
    EXPECT_EQ (shifter.getPhase (1), 0.0f);

    shiftBuffer.assign (441, 25.0f);
    shifter.processChannel (x.data(), 441, 0, shiftBuffer.data());
    EXPECT_NEAR (shifter.getPhase (0), 0.25, 1.0e-4);

    shifter.reset();
    EXPECT_NEAR (shifter.getPhase (0), 0.25, 1.0e-4);

    shiftBuffer.assign (441, -50.0f);
    shifter.processChannel (x.data(), 441, 0, shiftBuffer.data());
    EXPECT_NEAR (shifter.getPhase (0), -0.25, 1.0e-4);
}

// Non-finite shifts or samples never leave the shifter producing non-finite
// output: a block of clean input after them is finite again.
TEST (FrequencyShifter, RecoversFromNonFiniteInput)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    const struct
    {
        float shiftHz, sample;
    } cases[] = { { nan, 0.5f }, { inf, 0.5f }, { 1.0e30f, 0.5f }, { 100.0f, nan }, { 100.0f, inf } };

    for (const auto& k : cases)
    {
        FrequencyShifter shifter;
        shifter.prepare (1, sampleRate);
        std::vector<float> x (512, k.sample);
        shift (shifter, x, k.shiftHz);

        for (int block = 0; block < 2; ++block)
        {
            x = sine (440.0, 512);
            shift (shifter, x, 100.0f);
        }

        for (float y : x)
            ASSERT_TRUE (std::isfinite (y) && std::abs (y) < 2.0f) << k.shiftHz << " " << k.sample;
    }
}
