#include "CurveSequencer.h"

#include "VectorPrimitives.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr double pi = 3.14159265358979323846;

int floorToInt (double value)
{
    if (! (value == value))
        return 0;

    const auto lower = static_cast<double> (std::numeric_limits<int>::min());
    const auto upper = static_cast<double> (std::numeric_limits<int>::max());
    return static_cast<int> (std::fmax (lower, std::fmin (upper, std::floor (value))));
}

// 0..1; NaN (from a broken transport) becomes 0 so it never reaches the
// filters downstream, whose memory it would poison.
double clampUnit (double value)
{
    return value > 0.0 ? (value < 1.0 ? value : 1.0) : 0.0;
}

float clampUnit (float value)
{
    return value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
}

// Raised cosine from 0 to 1 over t in 0..1.
float raisedCosine (float t)
{
    return 0.5f * std::sin (static_cast<float> (pi * static_cast<double> (t) - pi / 2.0)) + 0.5f;
}

enum Curve
{
    hold = 0,
    rampToNext = 1,
    rise = 2,
    fall = 3,
    smoothToNext = 4
};
} // namespace

CurveSequencer::CurveSequencer()
    : steps (static_cast<size_t> (maxSteps))
{
}

void CurveSequencer::setTransport (double hostTempo, double hostPpq, int startOffset)
{
    tempo = hostTempo;
    const double beatsPerSample = tempo / 60.0 / sampleRate;
    ppq = hostPpq;
    ppq += static_cast<double> (startOffset) * beatsPerSample;
}

void CurveSequencer::resetPosition()
{
    Sequencer::resetPosition();
    freePhase = 0.0;
    smoothCounter = 0;
    smoothStart = 0.0f;
}

void CurveSequencer::setStepValue (int index, float value)
{
    if (index >= 0 && index < static_cast<int> (steps.size()))
        steps[static_cast<size_t> (index)].value = value;
}

void CurveSequencer::setStepCurve (int index, int curve)
{
    if (index >= 0 && index < static_cast<int> (steps.size()))
        steps[static_cast<size_t> (index)].curve = curve;
}

void CurveSequencer::setSmoothSamples (int samples)
{
    smoothSamples = std::max (samples, 0);
}

void CurveSequencer::setNeutral (float newNeutral)
{
    neutral = newNeutral;

    if (currentStep == startStep)
        currentValue = newNeutral;
}

void CurveSequencer::render (const float* gate, const float* amount, const float* randomness, float* out, int numSamples)
{
    if (gate == nullptr || amount == nullptr || randomness == nullptr || out == nullptr || numSamples <= 0)
        return;

    const double beatsPerSample = tempo / 60.0 / sampleRate;

    for (int i = 0; i < numSamples; ++i)
    {
        ppq += beatsPerSample;

        if (synced)
            advanceSynced (gate[i]);
        else
            advanceFree (gate[i], beatsPerSample);

        const float sample = crossFade (curveValue (amount[i], randomness[i]));
        curveOutput = sample;
        out[i] = sample;

        if (smoothCounter < smoothSamples)
            ++smoothCounter;
    }

    if (bipolar)
    {
        vectorMultiplyConstant (out, 2.0f, out, numSamples);
        vectorAddConstantInPlace (-1.0f, out, numSamples);
    }

    publishCurrentStep();
}

void CurveSequencer::advanceSynced (float gate)
{
    if (gate > 0.0f)
    {
        stepCounter = floorToInt (ppq * stepsPerBeat);
        // Remainder with the sign of the dividend: a negative position
        // (pre-roll) gives a negative step, which loadStep plays as step 0.
        currentStep = stepCounter % safeLength();
        loadStep();
    }

    phase = clampUnit (stepsPerBeat * ppq - static_cast<double> (stepCounter));
}

void CurveSequencer::advanceFree (float gate, double beatsPerSample)
{
    const int len = safeLength();

    if (gateIgnored || running)
        freePhase += beatsPerSample;

    if (gateIgnored)
    {
        if (currentStep == startStep)
            loadStep();
    }
    else if (gate > 0.0f)
    {
        if (! gateAdvances && currentStep != startStep)
        {
            loadStep();
        }
        else
        {
            ++gateCounter;
            freePhase = 0.0;

            if (gateCounter >= divisions)
            {
                if (useSharedStep && sharedStep != nullptr)
                {
                    *sharedStep = (*sharedStep + 1) % len;
                    currentStep = *sharedStep;
                }
                else
                {
                    currentStep = (currentStep + 1) % len;
                }

                gateCounter = 0;
                running = true;
            }

            loadStep();
        }
    }

    const double p = freePhase * stepsPerBeat;

    if (p <= 1.0)
    {
        phase = clampUnit (p);
        return;
    }

    if (! looping && cycles >= 1 && currentStep + 1 >= len)
    {
        // One-shot: stop at the end of the last step and hold it.
        freePhase -= beatsPerSample;
        running = false;
        cycles = 1;
        loadStep();
        return;
    }

    phase = clampUnit (p - 1.0);
    freePhase = stepsPerBeat > 0.0 ? (p - 1.0) / stepsPerBeat : 0.0;
    currentStep = (currentStep + 1) % len;
    ++cycles;
    loadStep();
}

void CurveSequencer::loadStep()
{
    const int numSteps = static_cast<int> (steps.size());

    if (currentStep < 0)
        currentStep = 0;

    // Only reachable if the steps were resized from outside.
    if (currentStep >= numSteps)
        currentStep = numSteps - 1;

    const int next = currentStep + 1 < safeLength() ? currentStep + 1 : 0;
    const auto& nextStep = steps[static_cast<size_t> (next)];
    const auto& thisStep = steps[static_cast<size_t> (currentStep)];

    nextValue = nextStep.value;
    nextCurve = nextStep.curve;
    currentValue = thisStep.value;
    currentCurve = thisStep.curve;

    // Fade from whatever was playing when the step changed.
    smoothStart = curveOutput;
    // A step's offset is drawn when the step before it starts, so a ramp
    // into the step and the step itself share one randomised value.
    currentOffset = nextOffset;
    smoothCounter = 0;
    nextOffset = randomUnit() - 0.5f;
}

float CurveSequencer::curveValue (float amount, float randomness) const
{
    const float v = currentValue + randomness * currentOffset;
    const float w = nextValue + randomness * nextOffset;
    const float towardNext = nextCurve == fall ? 1.0f : w;

    float start = v;
    float end = 0.0f;

    switch (currentCurve)
    {
        case hold:
            end = v;
            break;
        case rampToNext:
        case smoothToNext:
            end = towardNext;
            break;
        case rise:
            end = 1.0f;
            break;
        case fall:
            start = 1.0f;
            end = v;
            break;
        default:
            break;
    }

    start = neutral - (neutral - clampUnit (start)) * amount;
    end = neutral - (neutral - clampUnit (end)) * amount;

    float t = static_cast<float> (phase);

    if (currentCurve == smoothToNext)
        t = raisedCosine (t);

    return (1.0f - t) * start + t * end;
}

float CurveSequencer::crossFade (float value) const
{
    if (smoothCounter >= smoothSamples)
        return value;

    const float w = raisedCosine (static_cast<float> (smoothCounter) / static_cast<float> (smoothSamples));
    return (1.0f - w) * smoothStart + w * value;
}
