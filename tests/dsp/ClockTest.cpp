/*
 * Unit tests for Clock: synced trigger positions at known tempos, the steps-per-beat tick table,
 * starts on and between boundaries, stopping, split calls, swing, the free-running period,
 * probability and odd transport values. renderBlocks plays a transport as a host does, with one
 * updateTransport and one renderSyncedTriggers per block. triggerPositions reduces a gate to the
 * sample indices that are exactly 1.
 */
#include "Clock.h"
#include "VectorPrimitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr double sampleRate = 44100.0;

struct Transport
{
    double tempo = 120.0;
    double ppq = 0.0;
    bool playing = true;
};

Clock makeClock (double stepsPerBeat = 4.0)
{
    Clock clock;
    clock.prepare (1, sampleRate);
    clock.stepsPerBeat = stepsPerBeat;
    return clock;
}

// Renders numSamples as host blocks of blockSize whose transport advances
// with the rendered time, as a host does; returns the gate.
std::vector<float> renderBlocks (Clock& clock, Transport transport, int numSamples, int blockSize = 512)
{
    std::vector<float> gate (static_cast<size_t> (numSamples), 0.0f);
    const double beatsPerSample = transport.tempo / 60.0 / clock.sampleRate;

    for (int start = 0; start < numSamples; start += blockSize)
    {
        const int n = std::min (blockSize, numSamples - start);
        clock.updateTransport (transport.tempo, transport.ppq + start * beatsPerSample, transport.playing);
        clock.renderSyncedTriggers (gate.data() + start, n, 0);
    }

    return gate;
}

std::vector<int> triggerPositions (const std::vector<float>& gate)
{
    std::vector<int> positions;

    for (size_t i = 0; i < gate.size(); ++i)
        if (gate[i] == 1.0f)
            positions.push_back (static_cast<int> (i));

    return positions;
}
} // namespace

// At 120 bpm and 44.1 kHz a beat is 22050 samples; a trigger marks the first
// sample whose end passes k / stepsPerBeat beats: ceil (k * 22050 / spb) - 1.
// Positions may land one sample late where a boundary coincides exactly with a
// sample end (the running position rounds either way there).
TEST (Clock, TriggersWhereThePositionPassesEachStep)
{
    struct Case
    {
        double stepsPerBeat;
        double startPpq;
        int numSamples;
    };

    // At 0.0625 steps per beat a step is 352800 samples, so 800000 samples hold three triggers: 0,
    // 352799 and 705599.
    const Case cases[] = {
        { 4.0, 0.0, 40000 },
        { 4.0, 0.1, 40000 },
        { 3.0, 0.0, 40000 },
        { 8.0, 2.3, 40000 },
        { 0.0625, 0.0, 800000 },
        { 1.0, 7.5, 100000 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "stepsPerBeat " << c.stepsPerBeat << " from ppq " << c.startPpq);
        auto clock = makeClock (c.stepsPerBeat);
        const auto positions = triggerPositions (renderBlocks (clock, { 120.0, c.startPpq, true }, c.numSamples));

        std::vector<double> expected;
        const double stepLength = 1.0 / c.stepsPerBeat;
        // The first boundary at or after the start; a start on a boundary gives end 0 and position
        // 0.
        const auto firstStep = std::ceil (c.startPpq / stepLength);

        for (double step = firstStep;; step += 1.0)
        {
            // For 4 steps per beat from ppq 0.1, step 1 ends (0.25 - 0.1) * 22050 = 3307.5 samples
            // on, so its trigger is at 3307.
            const double end = (step * stepLength - c.startPpq) * 22050.0;
            const double position = std::max (0.0, std::ceil (end) - 1.0);

            if (position >= c.numSamples)
                break;

            expected.push_back (position);
        }

        // The count must match exactly; only the positions get the one-sample tolerance.
        ASSERT_EQ (positions.size(), expected.size());

        for (size_t k = 0; k < expected.size(); ++k)
            EXPECT_NEAR (positions[k], expected[k], 1.0) << "trigger " << k;
    }
}

TEST (Clock, TicksPerStepFollowTheRateTable)
{
    const struct
    {
        double stepsPerBeat;
        int ticksPerStep;
    } table[] = { { 0.0625, 1536 }, { 0.125, 768 }, { 0.25, 384 }, { 0.5, 192 }, { 1, 96 }, { 2, 48 }, { 3, 32 }, { 4, 24 }, { 6, 16 }, { 8, 12 } };

    for (const auto& row : table)
    {
        // The clock is not prepared; only stepsPerBeat is set before the query.
        Clock clock;
        clock.stepsPerBeat = row.stepsPerBeat;
        EXPECT_EQ (clock.getTicksPerStep(), row.ticksPerStep) << row.stepsPerBeat;
    }
}

TEST (Clock, StartOnABoundaryTriggersAtOnceAndMidStepWaits)
{
    struct Case
    {
        double startPpq;
        int firstTrigger;
    };

    // ppq 0.1: the next step boundary is 0.25 beats, (0.15 * 22050) samples on.
    const Case cases[] = { { 0.0, 0 }, { 5.0, 0 }, { 0.1, 3307 }, { -1.0, 0 }, { -0.9, 3307 } };

    // -1.0 lies on a boundary, and -0.9 is 0.15 beats before -0.75, so pre-roll starts behave like
    // positive ones.
    for (const auto& c : cases)
    {
        auto clock = makeClock();
        const auto positions = triggerPositions (renderBlocks (clock, { 120.0, c.startPpq, true }, 4096));
        ASSERT_FALSE (positions.empty()) << c.startPpq;
        EXPECT_EQ (positions.front(), c.firstTrigger) << c.startPpq;
    }
}

TEST (Clock, StaysSilentWhileStopped)
{
    auto clock = makeClock();
    EXPECT_TRUE (triggerPositions (renderBlocks (clock, { 120.0, 0.0, false }, 30000)).empty());

    // Stopping between blocks also drops a boundary crossed but not emitted.
    clock.updateTransport (120.0, 0.0, true);
    // The clock from the stopped run is restarted at ppq 0 and plays one block; this gate is only
    // scratch.
    std::vector<float> gate (4096, 0.0f);
    clock.renderSyncedTriggers (gate.data(), 4096, 0);
    // The next block reports ppq 0.25, a step boundary, with the transport stopped.
    clock.updateTransport (120.0, 0.25, false);
    // Cleared so that only the stopped block's output is checked.
    std::fill (gate.begin(), gate.end(), 0.0f);
    clock.renderSyncedTriggers (gate.data(), 4096, 0);
    EXPECT_TRUE (triggerPositions (gate).empty());
}

// The kernel splits long host blocks into calls with a start offset; with no
// swing the triggers must not depend on where the split falls.
TEST (Clock, SplitBlockEqualsWholeBlock)
{
    struct Case
    {
        double tempo;
        double hostPpq;
        int split;
    };

    // For ppq 0.1 at 120 bpm the first trigger falls on sample 3307, so split 3307 puts it on the
    // second call's first sample and split 3308 on the first call's last.
    const Case cases[] = { { 120.0, 0.1, 1 }, { 120.0, 0.1, 3307 }, { 120.0, 0.1, 3308 }, { 97.0, 0.93, 2048 }, { 174.0, 3.77, 4095 }, { 60.0, -0.02, 100 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "tempo " << c.tempo << " ppq " << c.hostPpq << " split " << c.split);
        constexpr int blockSize = 4096;

        auto whole = makeClock();
        std::vector<float> wholeGate (blockSize, 0.0f);
        whole.updateTransport (c.tempo, c.hostPpq, true);
        whole.renderSyncedTriggers (wholeGate.data(), blockSize, 0);

        auto split = makeClock();
        std::vector<float> splitGate (blockSize, 0.0f);
        split.updateTransport (c.tempo, c.hostPpq, true);
        split.renderSyncedTriggers (splitGate.data(), c.split, 0);
        // The second call gets the same host ppq, with the split as its start offset.
        split.updateTransport (c.tempo, c.hostPpq, true);
        split.renderSyncedTriggers (splitGate.data() + c.split, blockSize - c.split, c.split);

        EXPECT_EQ (wholeGate, splitGate);
        EXPECT_FALSE (triggerPositions (wholeGate).empty());
    }
}

// swing 0.5 at 4 steps per beat: samplesPerStep = 5512, so odd steps wait
// floor (0.5 * 5512) = 2756 samples into their step.
TEST (Clock, SwingDelaysOddSteps)
{
    auto clock = makeClock();
    clock.swing = 0.5;
    const auto positions = triggerPositions (renderBlocks (clock, { 120.0, 0.0, true }, 23000));
    // Even steps follow ceil (k * 5512.5) - 1: 0, 11024, 22049. Step 3's tick is at 16537, but its
    // delay runs from 16536, the step's start on the 5512-sample grid.
    const std::vector<int> expected { 0, 5512 + 2756, 11024, 16536 + 2756, 22049 };
    EXPECT_EQ (positions, expected);
}

TEST (Clock, FreeRunningPeriodAndSwing)
{
    struct Case
    {
        double swing;
        std::vector<int> expected;
    };

    // 250 ms at 48 kHz is 12000 samples; swing 0.25 alternates 15000 and 9000.
    const Case cases[] = { { 0.0, { 0, 12000, 24000, 36000, 48000 } }, { 0.25, { 0, 15000, 24000, 39000, 48000 } } };

    for (const auto& c : cases)
    {
        Clock clock;
        clock.prepare (1, 48000.0);
        // No periodMs is set, so the clock's own period applies. Swing 0.25 makes the first gap of
        // each pair 1.25 * 12000 and the second 0.75 * 12000, which keeps every second trigger on
        // a multiple of 24000.
        clock.synced = false;
        clock.swing = c.swing;

        std::vector<float> gate (50000, 0.0f);

        // renderFreeTriggers takes no transport; the period runs on across the 1000-sample calls.
        for (int start = 0; start < 50000; start += 1000)
            clock.renderFreeTriggers (gate.data() + start, 1000);

        EXPECT_EQ (triggerPositions (gate), c.expected) << "swing " << c.swing;
    }
}

TEST (Clock, FullProbabilityNeverSuppresses)
{
    for (uint32_t seed : { 1u, 77u, 123456u })
    {
        seedRandom (seed);
        Clock clock;
        clock.prepare (1, 48000.0);
        clock.synced = false;
        clock.periodMs = 1.0f; // 48 samples

        // 500 periods of 48 samples, each of which must trigger.
        std::vector<float> gate (48 * 500, 0.0f);
        clock.renderFreeTriggers (gate.data(), static_cast<int> (gate.size()));
        EXPECT_EQ (triggerPositions (gate).size(), 500u) << "seed " << seed;
    }
}

TEST (Clock, ProbabilityThinsTriggers)
{
    seedRandom (42);
    Clock clock;
    clock.prepare (1, 48000.0);
    clock.synced = false;
    clock.periodMs = 1.0f;
    clock.probability = 50.0;

    std::vector<float> gate (48 * 4000, 0.0f);
    clock.renderFreeTriggers (gate.data(), static_cast<int> (gate.size()));

    // 501 of 1001 remainders pass; 4000 draws give 2002 +- about 4 sigma (126).
    const auto count = static_cast<double> (triggerPositions (gate).size());
    EXPECT_NEAR (count, 4000.0 * 501.0 / 1001.0, 130.0);
}

TEST (Clock, OddTransportValuesNeverCrash)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    // The first five cases, a non-positive or NaN tempo and a NaN or infinite ppq, must stay
    // silent. The rest, including a huge ppq and tempo and step rates of 0 and 1000, need only a
    // valid gate.
    const struct
    {
        double tempo, ppq, stepsPerBeat;
        bool expectSilence;
    } cases[] = {
        { 0.0, 0.0, 4.0, true },
        { -120.0, 0.0, 4.0, true },
        { nan, 0.0, 4.0, true },
        { 120.0, nan, 4.0, true },
        { 120.0, inf, 4.0, true },
        { 120.0, 1.0e12, 4.0, false },
        { 120.0, 0.0, 0.0, false },
        { 120.0, 0.0, 1000.0, false },
        { 1.0e9, 0.0, 4.0, false },
    };

    for (const auto& c : cases)
    {
        auto clock = makeClock (c.stepsPerBeat);
        std::vector<float> gate (4096, 0.0f);
        clock.updateTransport (c.tempo, c.ppq, true);
        clock.renderSyncedTriggers (gate.data(), 4096, 100);

        // A NaN sample would fail both comparisons.
        for (float g : gate)
            ASSERT_TRUE (g == 0.0f || g == 1.0f);

        if (c.expectSilence)
        {
            EXPECT_TRUE (triggerPositions (gate).empty());
        }
    }

    Clock freeClock;
    freeClock.synced = false;
    // An unprepared clock with a zero period triggers on every one of the 64 samples.
    freeClock.periodMs = 0.0f;
    std::vector<float> gate (64, 0.0f);
    freeClock.renderFreeTriggers (gate.data(), 64);
    EXPECT_EQ (triggerPositions (gate).size(), 64u);
}
