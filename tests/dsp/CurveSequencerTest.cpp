/*
 * Unit tests for CurveSequencer and the plain Sequencer. SequencerRig drives a sequencer at 1000
 * Hz, 60 bpm and one step per beat with hand-placed gates, rendering in workBufferSize chunks so
 * that state carries across calls. ClockedRig feeds a real Clock's gate at 44.1 kHz and 120 bpm to
 * a sequencer, one host block per call. The cases cover curve shapes, wrapping, cross-fades,
 * amount, randomness, grid stepping, free mode, bipolar output and odd settings.
 */
#include "CurveSequencer.h"
#include "Clock.h"
#include "Sequencer.h"
#include "VectorPrimitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;

// At 1000 Hz, 60 bpm and one step per beat a step lasts 1000 samples, so
// sample i of a step starting at ppq 0 plays phase (i + 1) / 1000.
struct SequencerRig
{
    // tempo and stepsPerBeat are set directly rather than through setTransport; ppq is not set, so
    // tests that need a position assign it.
    explicit SequencerRig (double rate = 1000.0)
    {
        sequencer.prepare (1, rate);
        sequencer.tempo = 60.0;
        sequencer.stepsPerBeat = 1.0;
        sequencer.setNeutral (0.5f);
    }

    // gates are sample indices set to 1; out starts at -1, so any sample the sequencer never wrote
    // would stand out.
    std::vector<float> render (int numSamples, std::vector<int> gates, float amount = 1.0f, float randomness = 0.0f)
    {
        std::vector<float> gate (static_cast<size_t> (numSamples), 0.0f);

        for (int g : gates)
            gate[static_cast<size_t> (g)] = 1.0f;

        const std::vector<float> amounts (gate.size(), amount);
        const std::vector<float> randomnesses (gate.size(), randomness);
        std::vector<float> out (gate.size(), -1.0f);

        // State must carry across these chunks.
        for (int start = 0; start < numSamples; start += workBufferSize)
        {
            const int n = std::min (workBufferSize, numSamples - start);
            sequencer.render (gate.data() + start, amounts.data() + start, randomnesses.data() + start, out.data() + start, n);
        }

        return out;
    }

    CurveSequencer sequencer;
};

// The same ease as the reference's sine form, written as 0.5 - 0.5 cos (pi t).
float raisedCosine (double t)
{
    return static_cast<float> (0.5 - 0.5 * std::cos (pi * t));
}

// Clock and sequencer wired as the kernel does, one host block at a time.
struct ClockedRig
{
    ClockedRig()
    {
        clock.prepare (1, sampleRate);
        sequencer.prepare (1, sampleRate);
        sequencer.setNeutral (1.0f);
    }

    // One host block: clock and sequencer both get hostPpq at offset 0, and the clock's gate
    // drives the sequencer.
    std::vector<float> render (double hostPpq, int numSamples, float amount = 1.0f)
    {
        std::vector<float> gate (static_cast<size_t> (numSamples), 0.0f);
        const std::vector<float> amounts (gate.size(), amount);
        const std::vector<float> randomness (gate.size(), 0.0f);
        std::vector<float> out (gate.size(), 0.0f);

        clock.updateTransport (120.0, hostPpq, true);
        clock.renderSyncedTriggers (gate.data(), numSamples, 0);
        sequencer.setTransport (120.0, hostPpq, 0);
        sequencer.render (gate.data(), amounts.data(), randomness.data(), out.data(), numSamples);
        return out;
    }

    static constexpr double sampleRate = 44100.0;
    Clock clock;
    CurveSequencer sequencer;
};
} // namespace

// Step 0 (value 0.2) followed by step 1 (value 0.6); values at phases 0.25,
// 0.5 and 0.75, and beyond the step's end where the phase holds at 1.
TEST (CurveSequencer, CurveShapesAtKnownPhases)
{
    struct Case
    {
        int curve;
        int nextCurve;
        float (*expected) (double t);
    };

    // Curve 1 ramps from 0.2 to 0.6, or to 1 when step 1 is curve 3. Curve 2 rises to 1, curve 3
    // falls from 1, curve 4 eases, and the unknown 9 ramps to 0.
    const Case cases[] = {
        { 0, 1, [] (double)
          { return 0.2f; } },
        { 1, 1, [] (double t)
          { return static_cast<float> (0.2 + 0.4 * t); } },
        { 1, 3, [] (double t)
          { return static_cast<float> (0.2 + 0.8 * t); } },
        { 2, 1, [] (double t)
          { return static_cast<float> (0.2 + 0.8 * t); } },
        { 3, 1, [] (double t)
          { return static_cast<float> (1.0 - 0.8 * t); } },
        { 4, 1, [] (double t)
          { return 0.2f + 0.4f * raisedCosine (t); } },
        { 4, 3, [] (double t)
          { return 0.2f + 0.8f * raisedCosine (t); } },
        { 9, 1, [] (double t)
          { return static_cast<float> (0.2 * (1.0 - t)); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "curve " << c.curve << " before curve " << c.nextCurve);
        SequencerRig rig;
        rig.sequencer.setStepValue (0, 0.2f);
        rig.sequencer.setStepCurve (0, c.curve);
        rig.sequencer.setStepValue (1, 0.6f);
        rig.sequencer.setStepCurve (1, c.nextCurve);

        // One gate at sample 0 and 1500 samples, so the last 500 hold phase 1.
        const auto out = rig.render (1500, { 0 });

        // Sample 249 ends at phase 0.25, and likewise 499 and 749.
        for (int i : { 249, 499, 749 })
            EXPECT_NEAR (out[static_cast<size_t> (i)], c.expected ((i + 1) / 1000.0), 1.0e-5) << "sample " << i;

        EXPECT_NEAR (out[1400], c.expected (1.0), 1.0e-5);
        // There is no second gate, so step 0 is still current.
        EXPECT_EQ (rig.sequencer.getCurrentStep(), 0);
    }
}

// The last step of the length ramps to step 0; a step 0 with curve 3 (fall
// from 1) makes the ramp end at 1.
TEST (CurveSequencer, LastStepWrapsToStepZero)
{
    for (int firstCurve : { 1, 3 })
    {
        SequencerRig rig;
        rig.sequencer.setLength (4);
        rig.sequencer.setStepValue (0, 0.2f);
        rig.sequencer.setStepCurve (0, firstCurve);
        rig.sequencer.setStepValue (3, 0.8f);
        rig.sequencer.setStepCurve (3, 1);
        // Step 4 lies outside length 4, so its value 0 must never become the ramp's target.
        rig.sequencer.setStepValue (4, 0.0f);
        // ppq 3.0 at one step per beat puts the gate on grid step 3, and 3 % 4 = 3.
        rig.sequencer.ppq = 3.0;

        const auto out = rig.render (1000, { 0 });
        const double end = firstCurve == 3 ? 1.0 : 0.2;

        EXPECT_EQ (rig.sequencer.getCurrentStep(), 3);
        // Sample 499 is halfway: from 0.8 toward 0.2 gives 0.5, and toward 1 gives 0.9.
        EXPECT_NEAR (out[499], 0.8 + (end - 0.8) * 0.5, 1.0e-5) << "curve " << firstCurve;
    }
}

// 10 ms at 44.1 kHz: 441 samples of raised cosine from the previous output.
TEST (CurveSequencer, StepChangeCrossFadesFromThePreviousOutput)
{
    ClockedRig rig;
    rig.sequencer.setSmoothSamples (441);
    rig.sequencer.setStepValue (0, 0.2f);
    rig.sequencer.setStepCurve (0, 0);
    rig.sequencer.setStepValue (1, 0.8f);
    rig.sequencer.setStepCurve (1, 0);

    // From ppq 0 the second step begins at sample 5512 (0.25 beat).
    const auto out = rig.render (0.0, 8192);
    const int change = 5512;

    EXPECT_NEAR (out[0], 1.0f, 1.0e-6); // fading in from the neutral start value
    // Step 0's 441-sample fade-in is long over by here.
    EXPECT_NEAR (out[change - 1], 0.2f, 1.0e-6);

    for (int m : { 0, 1, 110, 220, 330, 440 })
    {
        const float w = raisedCosine (m / 441.0);
        // At m = 220 the weight w ≈ 0.498, so the output is about 0.499, near the midpoint.
        EXPECT_NEAR (out[static_cast<size_t> (change + m)], 0.2f * (1.0f - w) + 0.8f * w, 1.0e-5) << "sample " << m;
    }

    // 441 samples after the change, the fade is complete.
    EXPECT_NEAR (out[change + 441], 0.8f, 1.0e-6);

    // No smoothing: the step changes on its first sample.
    ClockedRig hard;
    hard.sequencer.setStepValue (0, 0.2f);
    hard.sequencer.setStepCurve (0, 0);
    hard.sequencer.setStepValue (1, 0.8f);
    hard.sequencer.setStepCurve (1, 0);
    // hard never calls setSmoothSamples, and its output jumps both at sample 0 and at the change.
    const auto jump = hard.render (0.0, 8192);
    EXPECT_NEAR (jump[0], 0.2f, 1.0e-6);
    EXPECT_NEAR (jump[change], 0.8f, 1.0e-6);
}

TEST (CurveSequencer, AmountPullsTowardTheNeutralValue)
{
    struct Case
    {
        float amount;
        float neutral;
    };

    // Amount 0 yields neutral whatever the curve; amount 1 with neutral 0 yields the curve itself.
    for (const Case c : { Case { 0.0f, 0.5f }, Case { 0.0f, 1.0f }, Case { 0.0f, 0.0f }, Case { 0.5f, 0.5f }, Case { 1.0f, 0.0f } })
    {
        SequencerRig rig;
        rig.sequencer.setNeutral (c.neutral);
        rig.sequencer.setStepValue (0, 0.2f);
        rig.sequencer.setStepCurve (0, 1);
        rig.sequencer.setStepValue (1, 0.9f);

        const auto out = rig.render (1000, { 0 }, c.amount);

        for (int i : { 0, 333, 999 })
        {
            const double t = (i + 1) / 1000.0;
            const double curve = 0.2 + 0.7 * t;
            // At i = 999, with amount 0.5 and neutral 0.5, the curve reads 0.9, so 0.5 - (0.5 -
            // 0.9) * 0.5 = 0.7.
            const double expected = c.neutral - (c.neutral - curve) * c.amount;
            EXPECT_NEAR (out[static_cast<size_t> (i)], expected, 1.0e-6) << "amount " << c.amount << " neutral " << c.neutral;
        }
    }
}

// Randomness 0 plays the step values; randomness 1 moves each step by its own
// offset within +-0.5, held for the whole step, before clamping to 0..1.
TEST (CurveSequencer, RandomnessOffsetsWholeSteps)
{
    seedRandom (1234);
    const std::vector<float> values { 0.5f, 0.3f, 0.7f, 0.4f };

    for (float randomness : { 0.0f, 1.0f })
    {
        SequencerRig rig;
        rig.sequencer.setLength (4);

        for (int s = 0; s < 4; ++s)
        {
            rig.sequencer.setStepValue (s, values[static_cast<size_t> (s)]);
            rig.sequencer.setStepCurve (s, 0);
        }

        // Each gate starts a 1000-sample step, and curve 0 holds its value.
        const auto out = rig.render (4000, { 0, 1000, 2000, 3000 }, 1.0f, randomness);
        int moved = 0;

        for (int s = 0; s < 4; ++s)
        {
            // Samples 10 and 990 of a step must agree, which shows that one offset is held for the
            // whole step.
            const float first = out[static_cast<size_t> (s * 1000 + 10)];
            const float last = out[static_cast<size_t> (s * 1000 + 990)];
            const float v = values[static_cast<size_t> (s)];
            EXPECT_NEAR (first, last, 1.0e-6) << "step " << s;

            if (randomness == 0.0f)
            {
                EXPECT_NEAR (first, v, 1.0e-7);
            }
            else
            {
                EXPECT_LE (std::abs (first - v), 0.5f + 1.0e-6f);
            }

            moved += std::abs (first - v) > 1.0e-3f ? 1 : 0;
        }

        if (randomness > 0.0f)
        {
            EXPECT_GE (moved, 3);
        }
    }
}

TEST (CurveSequencer, StepFollowsTheBeatGrid)
{
    struct Case
    {
        double hostPpq;
        int length;
        int expectedStep;
    };

    // Beat 5 at 4 steps per beat is grid step 20; 20 % 4 = 0. Before beat 0
    // the remainder is negative and step 0 plays.
    const Case cases[] = { { 5.0, 4, 0 }, { 5.25, 4, 1 }, { 5.0, 16, 4 }, { -0.75, 16, 0 }, { -2.0, 3, 0 } };

    for (const auto& c : cases)
    {
        // 5.25 is grid step 21, and 21 % 4 = 1; 5.0 with length 16 gives 20 % 16 = 4; -2.0 is grid
        // step -8, and -8 % 3 = -2, which is clamped to step 0.
        ClockedRig rig;
        rig.sequencer.setLength (c.length);

        for (int s = 0; s < 16; ++s)
        {
            rig.sequencer.setStepValue (s, static_cast<float> (s) / 16.0f);
            rig.sequencer.setStepCurve (s, 0);
        }

        const auto out = rig.render (c.hostPpq, 64);
        EXPECT_EQ (rig.sequencer.getCurrentStep(), c.expectedStep) << "ppq " << c.hostPpq;
        // Curve 0, amount 1 and neutral 1 make the output equal the step value s / 16.
        EXPECT_NEAR (out[63], static_cast<float> (c.expectedStep) / 16.0f, 1.0e-6) << "ppq " << c.hostPpq;
    }
}

TEST (CurveSequencer, FreeModeAdvancesOnGatesAndAtTheStepEnd)
{
    SequencerRig rig;
    rig.sequencer.synced = false;

    for (int s = 0; s < 4; ++s)
    {
        rig.sequencer.setStepValue (s, 0.1f * static_cast<float> (s + 1));
        rig.sequencer.setStepCurve (s, 1);
    }

    // Gates at 0 and 500 load steps 0 and 1; step 1 runs its full beat and
    // then step 2 follows without a gate.
    const auto out = rig.render (2000, { 0, 500 });
    // Step 0 ramps from 0.1 toward 0.2 and is a quarter through at sample 250; step 1 is likewise
    // a quarter through at 750. Step 2 starts at 1500, one beat after the gate at 500, with no
    // gate of its own, so sample 1700 is a fifth into it.
    EXPECT_NEAR (out[250], 0.1 + 0.1 * 0.25, 1.0e-5);
    EXPECT_NEAR (out[750], 0.2 + 0.1 * 0.25, 1.0e-5);
    EXPECT_NEAR (out[1700], 0.3 + 0.1 * 0.2, 1.0e-4);
    EXPECT_EQ (rig.sequencer.getCurrentStep(), 2);
}

TEST (CurveSequencer, BipolarScalesTheOutputOnly)
{
    SequencerRig rig;
    rig.sequencer.bipolar = true;
    rig.sequencer.setStepValue (0, 0.25f);
    rig.sequencer.setStepCurve (0, 0);

    const auto out = rig.render (100, { 0 });
    // Bipolar output gives 2 * 0.25 - 1 = -0.5 in the buffer, while getOutput keeps 0.25.
    EXPECT_NEAR (out[50], -0.5f, 1.0e-6);
    EXPECT_NEAR (rig.sequencer.getOutput(), 0.25f, 1.0e-6);
}

TEST (CurveSequencer, OddSettingsNeverCrash)
{
    SequencerRig rig;
    // Fields are written directly, bypassing the setters: length 0, negative smoothing, shape -3
    // and a NaN position.
    rig.sequencer.length = 0;
    rig.sequencer.smoothSamples = -5;
    rig.sequencer.setStepCurve (0, -3);
    rig.sequencer.ppq = std::nan ("");
    auto out = rig.render (512, { 0, 100, 200 });

    for (float v : out)
        EXPECT_TRUE (std::isfinite (v));

    // Then length 99, a huge position and free mode; the step must stay within 0..15.
    rig.sequencer.length = 99;
    rig.sequencer.ppq = 1.0e15;
    rig.sequencer.synced = false;
    out = rig.render (512, { 0, 1, 2, 3 });
    EXPECT_GE (rig.sequencer.getCurrentStep(), 0);
    EXPECT_LT (rig.sequencer.getCurrentStep(), 16);
}

// The plain step sequencer: held step values, from the grid or one per gate.
TEST (Sequencer, SyncedAndFreeStepping)
{
    struct Case
    {
        bool synced;
        int divisions;
        std::vector<float> expected;
    };

    // Gates at samples 0, 250, 500, 750 at 1000 Hz, 60 bpm, 4 steps per beat:
    // grid steps 0, 1, 2, 3 when synced; free mode counts gates, and with two
    // gates per step nothing plays (0) until the second gate.
    const Case cases[] = { { true, 1, { 1, 2, 3, 4 } }, { false, 1, { 1, 2, 3, 4 } }, { false, 2, { 0, 1, 1, 2 } } };

    for (const auto& c : cases)
    {
        Sequencer sequencer;
        // 1000 Hz, 60 bpm and 4 steps per beat give 250-sample steps, one per gate.
        sequencer.prepare (1, 1000.0);
        sequencer.tempo = 60.0;
        sequencer.stepsPerBeat = 4.0;
        sequencer.synced = c.synced;
        sequencer.divisions = c.divisions;

        // Values of s + 1 keep every loaded step nonzero.
        for (size_t s = 0; s < 16; ++s)
            sequencer.stepValues[s] = static_cast<float> (s + 1);

        std::vector<float> gate (1000, 0.0f), out (1000, 0.0f);

        for (int g : { 0, 250, 500, 750 })
            gate[static_cast<size_t> (g)] = 1.0f;

        sequencer.process (gate.data(), out.data(), 1000, 0);

        // Each check reads 100 samples after a gate.
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ (out[k * 250 + 100], c.expected[k]) << "synced " << c.synced << " divisions " << c.divisions << " gate " << k;
    }
}
