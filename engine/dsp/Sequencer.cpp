/*
 * Renders the step sequencer one sample at a time: ppq advances by one sample's worth of beats,
 * and each positive gate picks a step and holds its value plus a fresh random deviation until the
 * next gate. The step comes from the beat grid when synced, or advances after divisions gates
 * otherwise. The current step is published at the end of every block and on resetPosition.
 */
#include "Sequencer.h"

#include "VectorPrimitives.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
int floorToInt (double value)
{
    // Only NaN fails value == value; it maps to step 0.
    if (! (value == value))
        return 0;

    const auto lower = static_cast<double> (std::numeric_limits<int>::min());
    const auto upper = static_cast<double> (std::numeric_limits<int>::max());
    // Clamping to int's range keeps a huge ppq from overflowing the cast.
    return static_cast<int> (std::fmax (lower, std::fmin (upper, std::floor (value))));
}
} // namespace

Sequencer::Sequencer()
    : stepValues (maxSteps, 0.0f)
{
}

void Sequencer::setLength (int newLength)
{
    length = std::clamp (newLength, 1, maxSteps);
}

int Sequencer::safeLength() const noexcept
{
    return std::clamp (length, 1, maxSteps);
}

void Sequencer::resetPosition()
{
    currentStep = startStep;
    output = 0.0f;
    deviation = 0.0f;
    gateCounter = 0;
    publishCurrentStep();
}

void Sequencer::process (const float* gate, float* out, int numSamples, int startOffset)
{
    const double beatsPerSample = tempo / 60.0 / sampleRate;
    // Applied before the early return, so the transport still advances on an empty call.
    ppq += static_cast<double> (startOffset) * beatsPerSample;

    if (gate == nullptr || out == nullptr || numSamples <= 0)
        return;

    const int len = safeLength();
    const int numValues = static_cast<int> (stepValues.size());

    for (int i = 0; i < numSamples; ++i)
    {
        ppq += beatsPerSample;

        if (gate[i] > 0.0f)
        {
            // Spans ± deviationPercent / 100, e.g. 20 gives -0.2 to 0.2.
            deviation = (randomUnit() - 0.5f) * 2.0f * (deviationPercent / 100.0f);

            // Example: stepsPerBeat 4, ppq 1.3 gives floor 5.2 = 5; with len 16 that is step 5.
            if (synced)
            {
                // Remainder with the sign of the dividend: before beat 0 the
                // step is negative and plays silence.
                currentStep = floorToInt (stepsPerBeat * ppq) % len;
            }
            else if (++gateCounter >= divisions)
            {
                gateCounter = 0;
                currentStep = (currentStep + 1) % len;
            }

            // A negative step, or one past stepValues, outputs 0.
            const bool hasValue = currentStep >= 0 && currentStep < numValues;
            output = hasValue ? stepValues[static_cast<size_t> (currentStep)] + deviation : 0.0f;
        }

        out[i] = output;
    }

    publishCurrentStep();
}
