/*
 * These tests check that a Phasor produces a wrapped ramp in [0, 1) whose phase is the running sum
 * of frequency divided by the sample rate, kept separately for each channel and carried across
 * blocks. Each test prepares a phasor through makePhasor, builds PhasorParameters with a constant
 * or per-sample frequency, calls process block by block, and compares the output with
 * phaseDistance so that a wrap at 1 does not count as an error. Further tests cover phase offsets,
 * skew shaping, SyncDetector positions, hard sync, and non-finite or out-of-range input.
 */
#include "Phasor.h"
#include "SyncDetector.h"
#include "Waveshaper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
// Every expected phase divides by this value, so it must match the rate that makePhasor passes to
// prepare.
constexpr double sampleRate = 44100.0;

// Distance on the unit circle of phases, so that 0.9999999 and 0 agree.
double phaseDistance (double a, double b)
{
    const double d = std::abs (a - b);
    // This is the fractional part of the difference, so whole cycles drop out: for a = 1.3 and b =
    // 0.2, d = 1.1 and wrapped = 0.1.
    const double wrapped = d - std::floor (d);
    // Taking the shorter way round the circle makes 0.99999 against 0 give 0.00001 rather than
    // 0.99999.
    return std::min (wrapped, 1.0 - wrapped);
}

std::unique_ptr<Phasor> makePhasor (int channels = 2)
{
    auto phasor = std::make_unique<Phasor>();
    // The channels argument sets how many independent phases are kept; process is only called
    // after this.
    phasor->prepare (channels, sampleRate);
    return phasor;
}

PhasorParameters constantFrequency (float hz)
{
    PhasorParameters parameters;
    parameters.frequency = BlockParameterValue::ofConstant (hz);
    return parameters;
}

PhasorParameters frequencyBuffer (const std::vector<float>& hz)
{
    PhasorParameters parameters;
    // This passes only the vector's data pointer, so each caller keeps its hz vector alive until
    // process has used these parameters.
    parameters.frequency = BlockParameterValue::ofBuffer (hz.data());
    return parameters;
}
} // namespace

// 441 Hz at 44.1 kHz is 1/100 cycle per sample: 100 samples rise from 0 to
// 0.99 and the next block starts on 0 again. Both the constant and the
// per-sample frequency paths.
TEST (Phasor, RampsAtTheGivenFrequency)
{
    for (bool buffered : { false, true })
    {
        auto phasor = makePhasor();
        const std::vector<float> hz (100, 441.0f);
        const auto parameters = buffered ? frequencyBuffer (hz) : constantFrequency (441.0f);
        std::vector<float> out (100);

        // Three blocks show that the phase lands back on 0 at each block start, because 100
        // samples × 1/100 cycle is exactly one cycle.
        for (int block = 0; block < 3; ++block)
        {
            phasor->process (out.data(), 100, 0, parameters);

            for (size_t i = 0; i < out.size(); ++i)
            {
                ASSERT_GE (out[i], 0.0f);
                ASSERT_LT (out[i], 1.0f);
                EXPECT_LT (phaseDistance (out[i], static_cast<double> (i) / 100.0), 1.0e-5) << "buffered " << buffered << " block " << block << " sample " << i;
            }

            EXPECT_NEAR (out[99], 0.99, 1.0e-5);
        }
    }
}

// A changing frequency accumulates: out[i] = (sum of f[0..i-1]) / sampleRate,
// continued across blocks.
TEST (Phasor, VaryingFrequencyIsARunningSum)
{
    auto phasor = makePhasor();
    std::vector<float> hz (512), out (512);
    // This expected phase is accumulated in double; it is compared before this sample's increment
    // is added, so out[i] is checked against the sum of f[0..i-1].
    double cycles = 0.0;

    for (int block = 0; block < 4; ++block)
    {
        for (size_t i = 0; i < hz.size(); ++i)
            hz[i] = 100.0f + 10.0f * static_cast<float> (i) + 1000.0f * static_cast<float> (block);

        phasor->process (out.data(), 512, 0, frequencyBuffer (hz));

        for (size_t i = 0; i < hz.size(); ++i)
        {
            EXPECT_LT (phaseDistance (out[i], cycles), 2.0e-5) << "block " << block << " sample " << i;
            cycles += hz[i] / sampleRate;
        }
    }
}

TEST (Phasor, ChannelsKeepIndependentPhases)
{
    auto phasor = makePhasor();
    const std::vector<float> frequencies { 100.0f, 317.0f };
    std::vector<float> out (256);

    for (int block = 0; block < 5; ++block)
    {
        for (int channel = 0; channel < 2; ++channel)
        {
            const std::vector<float> hz (256, frequencies[static_cast<size_t> (channel)]);
            // One out buffer serves both channels; the channel argument selects which stored phase
            // advances, so interleaved calls must not disturb each other.
            phasor->process (out.data(), 256, channel, frequencyBuffer (hz));

            for (int i = 0; i < 256; i += 37)
            {
                // For example, channel 1, block 2, i = 37 gives (512 + 37) × 317 / 44100 ≈ 3.946
                // cycles, which wraps to about 0.946.
                const double expected = (block * 256 + i) * frequencies[static_cast<size_t> (channel)] / sampleRate;
                EXPECT_LT (phaseDistance (out[static_cast<size_t> (i)], expected), 2.0e-5) << "channel " << channel << " block " << block;
            }
        }
    }
}

// Offsets are added in cycles before wrapping; the shaper bends the wrapped
// phase (skew: 0.5 maps to 0.01 at full positive drive).
TEST (Phasor, OffsetsAndShaping)
{
    auto phasor = makePhasor();
    phasor->phaseOffset = 0.25f;
    const std::vector<float> offset (100, 0.5f), channelOffset (100, 0.125f);
    // Channel 0 has a null entry, and the expected shift shows it gets no per-channel offset,
    // while channel 1 adds 0.125.
    const float* perChannel[] = { nullptr, channelOffset.data() };

    auto parameters = constantFrequency (441.0f);
    parameters.phaseOffset = offset.data();
    parameters.channelPhaseOffsets = perChannel;
    parameters.numChannelPhaseOffsets = 2;

    std::vector<float> out (100);

    for (int channel = 0; channel < 2; ++channel)
    {
        phasor->process (out.data(), 100, channel, parameters);
        // The offsets are 0.25 (member) + 0.5 (per sample) = 0.75, plus 0.125 on channel 1;
        // channel 1, sample 50 expects 0.5 + 0.875 = 1.375, which wraps to 0.375.
        const double shift = 0.75 + (channel == 1 ? 0.125 : 0.0);

        for (int i : { 0, 10, 50, 99 })
            EXPECT_LT (phaseDistance (out[static_cast<size_t> (i)], i / 100.0 + shift), 1.0e-5) << "channel " << channel;
    }

    auto shaped = makePhasor();
    shaped->shaper->type = Waveshaper::skew;
    shaped->shaper->positiveSkew = true;
    const std::vector<float> drive (100, 1.0f);
    auto shaping = constantFrequency (441.0f);
    shaping.shape = drive.data();
    shaped->process (out.data(), 100, 0, shaping);
    // At sample 50 the raw phase is 0.5, and full positive skew drive bends it down to 0.01;
    // sample 0 stays at 0.
    EXPECT_NEAR (out[50], 0.01f, 1.0e-5);
    EXPECT_NEAR (out[0], 0.0f, 1.0e-6);
}

TEST (SyncDetector, FindsPulsesAndCrossings)
{
    // Mode 0 looks for pulses and mode 1 for rising crossings; previousBlockEnd seeds lastSample,
    // which decides whether sample 0 counts as a crossing.
    struct Case
    {
        int mode;
        float previousBlockEnd;
        std::vector<float> sync;
        std::vector<uint64_t> expected;
    };

    const Case cases[] = {
        // Successive first maxima of the rest of the block that are above 0.
        { 0, 0.0f, { 0, 1, 0, 0, 1, 0 }, { 1, 4 } },
        { 0, 0.0f, { 0, 0.5f, 0, 1, 0, 0.3f, 0 }, { 3, 5 } },
        { 0, 0.0f, { 1, 1, 1 }, { 0, 1, 2 } },
        { 0, 0.0f, { 0, -1, 0 }, {} },
        // Rising through 0.5 (centred), including sample 0 after a low end.
        { 1, -0.5f, { 0, 1, 1, 0, 0, 1 }, { 1, 5 } },
        { 1, -0.5f, { 1, 0, 0.5f, 0 }, { 0, 2 } },
        { 1, 0.5f, { 1, 0, 0.5f, 0 }, { 2 } },
    };

    for (const auto& c : cases)
    {
        SyncDetector detector;
        detector.mode = c.mode;
        detector.lastSample = c.previousBlockEnd;
        // Only the first count entries of positions belong to this call, so the comparison copies
        // just that many.
        const int count = detector.detect (c.sync.data(), static_cast<int> (c.sync.size()));
        const std::vector<uint64_t> found (detector.positions.begin(), detector.positions.begin() + count);
        EXPECT_EQ (found, c.expected) << "mode " << c.mode;
    }
}

// Hard sync restarts the phase at every detected position, for a constant
// and a per-sample frequency alike.
TEST (Phasor, SyncRestartsThePhase)
{
    for (bool buffered : { false, true })
    {
        auto phasor = makePhasor();
        phasor->setSyncEnabled (true);
        // Mode 1 restarts on the rise at 30 and at 150, and not on the fall at 60.
        phasor->syncDetector->mode = 1;

        std::vector<float> sync (200, 0.0f);
        std::fill (sync.begin() + 30, sync.begin() + 60, 1.0f);
        std::fill (sync.begin() + 150, sync.end(), 1.0f);

        const std::vector<float> hz (200, 441.0f);
        auto parameters = buffered ? frequencyBuffer (hz) : constantFrequency (441.0f);
        parameters.sync = sync.data();

        std::vector<float> out (200);
        phasor->process (out.data(), 200, 0, parameters);

        for (int i : { 0, 29, 30, 31, 100, 149, 150, 199 })
        {
            // The expected phase is the number of samples since the last restart: i = 100 is 70
            // samples after 30, so it expects 0.70.
            const int since = i >= 150 ? i - 150 : (i >= 30 ? i - 30 : i);
            EXPECT_LT (phaseDistance (out[static_cast<size_t> (i)], since / 100.0), 1.0e-5) << "buffered " << buffered << " sample " << i;
        }
    }

    // Sync switched on but no sync signal: the phase simply runs on.
    auto phasor = makePhasor();
    // Sync is on, but parameters.sync is never set here.
    phasor->setSyncEnabled (true);
    std::vector<float> out (100);

    for (int block = 0; block < 2; ++block)
        phasor->process (out.data(), 100, 0, constantFrequency (220.5f));

    // The first sample of the second block is 100 samples in: 100 × 220.5 / 44100 = 0.5 cycle.
    EXPECT_LT (phaseDistance (out[0], 100 * 220.5 / sampleRate), 1.0e-5);
}

TEST (Phasor, ExtremeInputNeverCrashes)
{
    auto phasor = makePhasor();
    std::vector<float> out (10000);
    std::vector<float> hz (10000, std::numeric_limits<float>::quiet_NaN());

    phasor->process (out.data(), 10000, 1, frequencyBuffer (hz));
    // Channel 5 lies beyond the two channels prepared by makePhasor.
    phasor->process (out.data(), 100, 5, constantFrequency (440.0f)); // channel never prepared
    phasor->process (out.data(), 100, 0, constantFrequency (std::numeric_limits<float>::infinity()));

    // A finite frequency afterwards gives a finite phase again.
    phasor->process (out.data(), 100, 1, constantFrequency (441.0f));
    // Channel 0 last ran at infinite frequency, so this call shows that a finite frequency brings
    // finite output back.
    phasor->process (out.data(), 100, 0, constantFrequency (441.0f));

    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE (std::isfinite (out[static_cast<size_t> (i)]));

    std::fill (hz.begin(), hz.end(), 1.0e7f);
    // 1e7 Hz is about 227 cycles per sample; nothing is asserted, so finishing the call without
    // crashing is the check.
    phasor->process (out.data(), 10000, 0, frequencyBuffer (hz));
}
