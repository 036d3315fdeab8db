/*
 * Compares Clock::renderSyncedTriggers with renderReference, a per-sample restatement of the
 * synced gate on the clock's own fields, over 300 random sessions of 60 host blocks each. Two
 * identically set clocks get the same transport updates, the same split calls and the same
 * per-block seed. After each block their gates, lastTick, pendingTrigger and ppq must match
 * exactly.
 */
#include "Clock.h"
#include "VectorPrimitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace
{
// NaN gives 0, and clamping to ±9e18, inside int64's range, keeps the cast defined, so 1e20
// becomes 9e18.
int64_t saturatedInt64 (double value)
{
    if (std::isnan (value))
        return 0;

    return static_cast<int64_t> (std::fmax (-9.0e18, std::fmin (9.0e18, value)));
}

// Floors, then clamps to the int range before the cast: 5e9 gives INT_MAX and -3.2 gives -4.
int saturatedFloor (double value)
{
    const auto lower = static_cast<double> (std::numeric_limits<int>::min());
    const auto upper = static_cast<double> (std::numeric_limits<int>::max());
    return static_cast<int> (std::fmax (lower, std::fmin (upper, std::floor (value))));
}

// The synced gate computed plainly, one sample at a time, on the clock's own
// state: position by repeated addition, tick = floor (ticksPerBeat * ppq).
void renderReference (Clock& clock, float* out, int numSamples, int startOffset)
{
    // With a bad tempo, ppq or sample rate nothing is written and the clock is left untouched, so
    // the caller's zero-filled buffer stays silent.
    const bool usable = std::isfinite (clock.tempo) && clock.tempo > 0.0 && std::isfinite (clock.ppq) && clock.sampleRate > 0.0;

    if (! usable)
        return;

    const auto samplesPerBeat = saturatedInt64 (std::trunc (60.0 / clock.tempo * clock.sampleRate));
    // Absolute sample index of the call's start, taken before startOffset is added; swing
    // positions count from it. At 22050 samples per beat, ppq 0.1 gives 2205.
    const auto startSample = saturatedInt64 (std::trunc (static_cast<double> (samplesPerBeat) * clock.ppq));
    const int64_t ticksPerStep = clock.getTicksPerStep();
    const double beatsPerSample = clock.tempo / 60.0 / clock.sampleRate;
    // A split call gets the host block's ppq again, so the position skips ahead by startOffset
    // samples here.
    clock.ppq += static_cast<double> (startOffset) * beatsPerSample;

    // At 22050 samples per beat and 4 steps per beat this floors 5512.5 to 5512, and swing 0.5
    // then waits 2756 samples. stepsPerBeat 0 divides to infinity and saturates.
    const auto samplesPerStep = std::max<int64_t> (1, saturatedInt64 (std::floor (static_cast<double> (samplesPerBeat) / clock.stepsPerBeat)));
    const auto swingDelay = saturatedInt64 (std::floor (clock.swing * static_cast<double> (samplesPerStep)));
    // stepOffset reduced into 0..ticksPerStep-1: -25 at 24 ticks per step gives 23.
    const int64_t stepPhase = (clock.stepOffset % ticksPerStep + ticksPerStep) % ticksPerStep;

    for (int i = 0; i < numSamples; ++i)
    {
        // Advanced first, so a sample's tick is the position at its end.
        clock.ppq += beatsPerSample;
        const int tick = saturatedFloor (clock.ticksPerBeat * clock.ppq);

        // Only a change of tick arms a step, which then stays pending across samples and calls
        // until it is due.
        if (tick != clock.lastTick)
        {
            // The doubled modulo keeps pre-roll ticks non-negative, so tick -24 at 24 ticks per
            // step matches phase 0.
            if ((tick % ticksPerStep + ticksPerStep) % ticksPerStep == stepPhase)
                clock.pendingTrigger = true;

            clock.lastTick = tick;
        }

        bool due = false;

        if (clock.pendingTrigger)
        {
            const auto stepNumber = saturatedInt64 (std::floor (static_cast<double> (tick) / static_cast<double> (ticksPerStep)));
            // Position comes from the sample count, not the tick, so a swung step's delay runs
            // from a multiple of samplesPerStep.
            const auto position = (startSample + startOffset + i) % samplesPerStep;
            const bool swung = stepNumber % 2 == 1 && clock.swing > 0.0;
            // A swung odd step fires only from swingDelay up to 95% of the step; before that it
            // stays pending and is retried each sample.
            due = ! swung || (position >= swingDelay && static_cast<double> (position) < 0.95 * static_cast<double> (samplesPerStep));

            if (due)
                clock.pendingTrigger = false;
        }

        // The pending flag is already cleared, so a step that falls while stopped or fails
        // probability is dropped. passesProbability runs only on samples that are playing and due.
        out[i] = (clock.playing && due && clock.passesProbability()) ? 1.0f : 0.0f;
    }
}

struct Session
{
    double sampleRate;
    double tempo;
    double stepsPerBeat;
    double swing;
    double probability;
    int stepOffset;
    double startPpq;
};
} // namespace

// Many random sessions (rates, tempos, step rates, swing, probability, start
// positions including pre-roll and late positions), played as host blocks of
// random sizes, some split into calls with a start offset, with occasional
// loops and stops: the gate and the clock's state must equal the plain
// per-sample computation exactly.
TEST (Clock, SyncedGateMatchesPerSampleReferenceExactly)
{
    std::mt19937 random (2024);
    std::uniform_real_distribution<double> unit (0.0, 1.0);
    const double rates[] = { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 };
    // 0 and 1000 reach the saturated and the very short samplesPerStep cases.
    const double stepRates[] = { 0.0625, 0.125, 0.25, 0.5, 1.0, 2.0, 3.0, 4.0, 6.0, 8.0, 0.0, 1000.0 };
    const double startPositions[] = { 0.0, -1.0, -0.37, 3.999999, 1.0e4 + 0.3, 1.0e7, 1.0e9 };
    int triggers = 0;

    for (int sessionIndex = 0; sessionIndex < 300; ++sessionIndex)
    {
        Session s;
        s.sampleRate = rates[random() % std::size (rates)];
        // Every seventh session takes any tempo from 20 to 1000 bpm; the rest take whole tempos
        // from 60 to 180.
        s.tempo = sessionIndex % 7 == 0 ? 20.0 + unit (random) * 980.0 : std::round (60.0 + unit (random) * 120.0);
        s.stepsPerBeat = stepRates[random() % std::size (stepRates)];
        s.swing = random() % 2 == 0 ? 0.0 : unit (random);
        s.probability = random() % 3 == 0 ? 50.0 : 100.0;
        s.stepOffset = static_cast<int> (random() % 50) - 25;
        s.startPpq = startPositions[random() % std::size (startPositions)] + (sessionIndex % 2 == 0 ? 0.0 : unit (random));

        SCOPED_TRACE (testing::Message() << "session " << sessionIndex << " rate " << s.sampleRate << " tempo " << s.tempo << " spb " << s.stepsPerBeat
                                         << " swing " << s.swing << " ppq " << s.startPpq);

        Clock ours, reference;

        for (Clock* clock : { &ours, &reference })
        {
            clock->prepare (1, s.sampleRate);
            clock->stepsPerBeat = s.stepsPerBeat;
            clock->swing = s.swing;
            clock->probability = s.probability;
            clock->stepOffset = s.stepOffset;
        }

        const double beatsPerSample = s.tempo / 60.0 / s.sampleRate;
        double hostPpq = s.startPpq;
        bool playing = true;
        // Block b reseeds with seed + b before each clock renders, so both clocks start each block
        // from the same seed.
        const auto seed = static_cast<uint32_t> (random());

        for (int block = 0; block < 60; ++block)
        {
            const int blockSize = 1 + static_cast<int> (random() % 4096);
            // A third of the blocks split at a point from 0 to blockSize - 1; a split of 0 makes
            // the first call render nothing.
            const int split = random() % 3 == 0 ? static_cast<int> (random() % static_cast<unsigned> (blockSize)) : blockSize;
            std::vector<float> gateOurs (static_cast<size_t> (blockSize), 0.0f), gateReference (gateOurs);

            for (auto [clock, gate] : { std::pair { &ours, &gateOurs }, std::pair { &reference, &gateReference } })
            {
                seedRandom (seed + static_cast<uint32_t> (block));
                clock->updateTransport (s.tempo, hostPpq, playing);

                if (clock == &ours)
                    clock->renderSyncedTriggers (gate->data(), split, 0);
                else
                    renderReference (*clock, gate->data(), split, 0);

                if (split < blockSize)
                {
                    // The second half gets the same host ppq and reaches its position through the
                    // start offset.
                    clock->updateTransport (s.tempo, hostPpq, playing);

                    if (clock == &ours)
                        clock->renderSyncedTriggers (gate->data() + split, blockSize - split, split);
                    else
                        renderReference (*clock, gate->data() + split, blockSize - split, split);
                }
            }

            ASSERT_EQ (gateOurs, gateReference) << "block " << block << " size " << blockSize << " split " << split;
            ASSERT_EQ (ours.lastTick, reference.lastTick);
            ASSERT_EQ (ours.pendingTrigger, reference.pendingTrigger);
            // Exact ppq equality needs both paths to add the same increments in the same order.
            ASSERT_EQ (ours.ppq, reference.ppq);

            for (float g : gateOurs)
                triggers += g == 1.0f ? 1 : 0;

            // The host advances by the whole block whatever the split.
            hostPpq += blockSize * beatsPerSample;

            if (random() % 15 == 0)
                hostPpq = s.startPpq; // a loop back
            if (random() % 20 == 0)
                playing = ! playing;
        }
    }

    // Enough steps start for the comparison to mean something.
    EXPECT_GT (triggers, 1000);
}
