/*
 * Checks CurveSequencer::render against ReferenceCurve, which recomputes the synced curve sample
 * by sample on a second sequencer's public fields. In each session both sequencers get the same
 * settings and step table. In each block a real Clock renders one gate, and both sequencers render
 * each split part with the same transport, offset, parameter buffers and seed. Outputs must agree
 * within 1e-6 and the step state exactly.
 */
#include "Clock.h"
#include "CurveSequencer.h"
#include "VectorPrimitives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;

// NaN fails the first comparison and becomes 0.
float clampUnit (float value)
{
    return value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
}

// Equal to 0.5 - 0.5 cos (pi t): 0 at t 0, 0.5 at 0.5 and 1 at 1.
float raisedCosine (float t)
{
    return 0.5f * std::sin (static_cast<float> (pi * static_cast<double> (t) - pi / 2.0)) + 0.5f;
}

// The synced curve computed plainly, one sample at a time, on a sequencer's
// public state: the position summed per sample, the step loaded on a gate,
// the curve, the amount and the cross-fade evaluated per sample.
class ReferenceCurve
{
public:
    // Writes go straight into the wrapped sequencer, so the test reads the reference's state from
    // it.
    explicit ReferenceCurve (CurveSequencer& state)
        : s (state)
    {
    }

    void render (const float* gate, const float* amount, const float* randomness, float* out, int numSamples)
    {
        const double beatsPerSample = s.tempo / 60.0 / s.sampleRate;

        for (int i = 0; i < numSamples; ++i)
        {
            // Advanced before the gate is read, in the same order as the clock reference.
            s.ppq += beatsPerSample;

            if (gate[i] > 0.0f)
            {
                // The grid step at this sample: ppq 5.25 at 4 steps per beat gives 21. NaN gives
                // 0, and the int cast is clamped.
                const double grid = std::floor (s.ppq * s.stepsPerBeat);
                s.stepCounter = std::isnan (grid) ? 0 : static_cast<int> (std::clamp (grid, -2147483648.0, 2147483647.0));
                // C++ remainders keep the sign, so a pre-roll counter of -3 gives step -3, which
                // loadStep clamps to 0.
                s.currentStep = s.stepCounter % std::clamp (s.length, 1, CurveSequencer::maxSteps);
                loadStep();
            }

            // Fraction of the current step, clamped so a step that outlasts its length holds at 1.
            const double phase = s.stepsPerBeat * s.ppq - static_cast<double> (s.stepCounter);
            s.phase = phase > 0.0 ? (phase < 1.0 ? phase : 1.0) : 0.0;

            float sample = curveValue (amount[i], randomness[i]);

            // The weight starts at 0, so the first faded sample equals smoothStart; zero or
            // negative smoothSamples skip the fade.
            if (s.smoothCounter < s.smoothSamples)
            {
                const float w = raisedCosine (static_cast<float> (s.smoothCounter) / static_cast<float> (s.smoothSamples));
                sample = (1.0f - w) * s.smoothStart + w * sample;
                ++s.smoothCounter;
            }

            // curveOutput keeps the unipolar value, which the next fade starts from; bipolar maps
            // only the written sample to -1..1.
            s.curveOutput = sample;
            out[i] = s.bipolar ? sample * 2.0f - 1.0f : sample;
        }
    }

private:
    void loadStep()
    {
        s.currentStep = std::clamp (s.currentStep, 0, static_cast<int> (s.steps.size()) - 1);
        // Wraps within the clamped length: at length 4, step 3's next is step 0.
        const int next = s.currentStep + 1 < std::clamp (s.length, 1, CurveSequencer::maxSteps) ? s.currentStep + 1 : 0;
        s.nextValue = s.steps[static_cast<size_t> (next)].value;
        s.nextCurve = s.steps[static_cast<size_t> (next)].curve;
        s.currentValue = s.steps[static_cast<size_t> (s.currentStep)].value;
        s.currentCurve = s.steps[static_cast<size_t> (s.currentStep)].curve;
        // The fade into the new step starts from the last output.
        s.smoothStart = s.curveOutput;
        // The new step takes the offset that was drawn for the previous step's target, so the ramp
        // that ended on it lines up. Each load then makes one new randomUnit draw.
        s.currentOffset = s.nextOffset;
        s.smoothCounter = 0;
        s.nextOffset = randomUnit() - 0.5f;
    }

    float curveValue (float amount, float randomness) const
    {
        const float v = s.currentValue + randomness * s.currentOffset;
        const float w = s.nextValue + randomness * s.nextOffset;
        float start = v, end = 0.0f;

        // Shape 0 holds. Shapes 1 and 4 ramp to the next value, or to 1 before a curve 3. Shape 2
        // ramps to 1, shape 3 falls from 1, and any other number ramps from the value to 0.
        if (s.currentCurve == 0)
            end = v;
        else if (s.currentCurve == 1 || s.currentCurve == 4)
            end = s.nextCurve == 3 ? 1.0f : w;
        else if (s.currentCurve == 2)
            end = 1.0f;
        else if (s.currentCurve == 3)
            start = 1.0f, end = v;

        // Amount scales the distance from neutral: neutral 0.5, amount 0.5 and a value of 0.2 give
        // 0.35.
        start = s.neutral - (s.neutral - clampUnit (start)) * amount;
        end = s.neutral - (s.neutral - clampUnit (end)) * amount;
        // Curve 4 eases between the same ends along a raised cosine.
        const float t = s.currentCurve == 4 ? raisedCosine (static_cast<float> (s.phase)) : static_cast<float> (s.phase);
        return (1.0f - t) * start + t * end;
    }

    CurveSequencer& s;
};

// A parameter buffer: constant, or a ramp between two random values.
std::vector<float> parameterBuffer (std::mt19937& random, int n)
{
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    const float from = unit (random);
    const float to = random() % 2 == 0 ? from : unit (random);
    std::vector<float> values (static_cast<size_t> (n));

    for (int k = 0; k < n; ++k)
        values[static_cast<size_t> (k)] = from + (to - from) * static_cast<float> (k) / static_cast<float> (n);

    return values;
}
} // namespace

// Random patterns (every curve shape, out-of-range shapes, lengths, smooth
// sizes short and longer than a block, amount and randomness ramps, bipolar)
// driven by the real clock over random host blocks with split calls: the
// sequencer must follow the per-sample computation to within float rounding
// and load the same steps.
TEST (CurveSequencer, SyncedCurveMatchesPerSampleReference)
{
    std::mt19937 random (99);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    const double rates[] = { 44100.0, 48000.0, 96000.0 };
    const double stepRates[] = { 0.25, 1.0, 2.0, 4.0, 8.0 };
    const double startPositions[] = { 0.0, -0.5, 3.9, 1234.56 };
    double worst = 0.0;
    int stepChanges = 0;

    for (int sessionIndex = 0; sessionIndex < 100; ++sessionIndex)
    {
        const double sampleRate = rates[random() % std::size (rates)];
        const double tempo = 60.0 + std::floor (unit (random) * 140.0);
        const double stepsPerBeat = stepRates[random() % std::size (stepRates)];
        // 9000 outlasts any block, so a fade spans calls.
        const int smoothSamples = std::vector<int> { 0, 1, 37, 480, 9000 }[random() % 5];
        const int length = 1 + static_cast<int> (random() % 16);

        Clock clock;
        clock.prepare (1, sampleRate);
        clock.stepsPerBeat = stepsPerBeat;

        CurveSequencer ours, referenceState;

        for (CurveSequencer* s : { &ours, &referenceState })
        {
            s->prepare (1, sampleRate);
            s->setStepsPerBeat (stepsPerBeat);
            s->setSmoothSamples (smoothSamples);
            s->setLength (length);
            s->bipolar = sessionIndex % 5 == 0;
            s->setNeutral (sessionIndex % 3 == 0 ? 0.5f : 1.0f);
        }

        for (int step = 0; step < CurveSequencer::maxSteps; ++step)
        {
            const float value = unit (random);
            // Shapes 0..5 on every step, and -2..3 on step 3, cover the unknown shapes.
            const int curve = static_cast<int> (random() % 6) - (step == 3 ? 2 : 0);
            ours.setStepValue (step, value);
            ours.setStepCurve (step, curve);
            referenceState.setStepValue (step, value);
            referenceState.setStepCurve (step, curve);
        }

        ReferenceCurve reference (referenceState);
        double hostPpq = startPositions[random() % std::size (startPositions)];
        const double beatsPerSample = tempo / 60.0 / sampleRate;

        for (int block = 0; block < 40; ++block)
        {
            const int blockSize = 1 + static_cast<int> (random() % 2048);
            const int split = random() % 3 == 0 ? static_cast<int> (random() % static_cast<unsigned> (blockSize)) : blockSize;
            std::vector<float> gate (static_cast<size_t> (blockSize), 0.0f);
            const auto amount = parameterBuffer (random, blockSize);
            auto randomness = parameterBuffer (random, blockSize);
            std::vector<float> outOurs (gate.size()), outReference (gate.size());

            // One gate per block, shared by both sequencers and rendered in the same split calls.
            clock.updateTransport (tempo, hostPpq, true);
            clock.renderSyncedTriggers (gate.data(), split, 0);
            if (split < blockSize)
                clock.renderSyncedTriggers (gate.data() + split, blockSize - split, split);

            for (int first : { 0, split })
            {
                // The parts are split samples long, then blockSize - split; an empty part is
                // skipped.
                const int n = (first == 0 ? split : blockSize) - first;
                if (n <= 0)
                    continue;

                // A fresh seed per part, set again before the reference renders, so both
                // sequencers start from the same seed.
                const auto seed = static_cast<uint32_t> (random());
                const size_t at = static_cast<size_t> (first);

                seedRandom (seed);
                ours.setTransport (tempo, hostPpq, first);
                ours.render (gate.data() + at, amount.data() + at, randomness.data() + at, outOurs.data() + at, n);

                seedRandom (seed);
                referenceState.setTransport (tempo, hostPpq, first);
                reference.render (gate.data() + at, amount.data() + at, randomness.data() + at, outReference.data() + at, n);
            }

            for (size_t k = 0; k < gate.size(); ++k)
            {
                worst = std::max (worst, static_cast<double> (std::fabs (outOurs[k] - outReference[k])));
                ASSERT_NEAR (outOurs[k], outReference[k], 1.0e-6) << "session " << sessionIndex << " block " << block << " sample " << k;
                stepChanges += gate[k] > 0.0f ? 1 : 0;
            }

            ASSERT_EQ (ours.currentStep, referenceState.currentStep);
            ASSERT_EQ (ours.stepCounter, referenceState.stepCounter);
            ASSERT_EQ (ours.smoothCounter, referenceState.smoothCounter);
            // ppq must match exactly, since both add the same per-sample increment.
            ASSERT_EQ (ours.ppq, referenceState.ppq);
            ASSERT_NEAR (ours.getOutput(), referenceState.getOutput(), 1.0e-6);

            hostPpq += blockSize * beatsPerSample;
        }
    }

    EXPECT_GT (stepChanges, 300);
    // The largest difference seen is recorded as a test property.
    RecordProperty ("worstDifference", std::to_string (worst));
}
