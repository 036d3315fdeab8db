#include "CurveSequencer.h"

#include "RepeatedAddition.h"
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
    const double whole = std::floor (value);
    return static_cast<int> (whole < lower ? lower : (whole > upper ? upper : whole));
}

// 0..1; NaN (from a broken transport) becomes 0 so it never reaches the
// filters downstream, whose memory it would poison.
double clampUnit (double value)
{
    return value > 0.0 ? (value < 1.0 ? value : 1.0) : 0.0;
}

// Written as a max then a min so that loops over it vectorise (maxps and
// minps keep the NaN-to-0 behaviour).
float clampUnit (float value)
{
    const float positive = value > 0.0f ? value : 0.0f;
    return positive < 1.0f ? positive : 1.0f;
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

// Index of the first gate at or after from, or n. Most blocks hold no gate:
// a count over the rest of the block (a loop that vectorises, unlike an
// early exit) settles that before any search.
int findGate (const float* gate, int from, int n)
{
    int raised = 0;

    for (int i = from; i < n; ++i)
        raised += gate[i] > 0.0f ? 1 : 0;

    if (raised == 0)
        return n;

    for (int i = from; i < n; ++i)
        if (gate[i] > 0.0f)
            return i;

    return n;
}

// Below this many samples a plain loop beats the dispatched vector calls.
constexpr int shortRun = 64;

// True when all n values equal the first (never for NaN).
bool isConstant (const float* values, int n)
{
    int differing = 0;

    for (int k = 0; k < n; ++k)
        differing += values[k] != values[0] ? 1 : 0;

    return differing == 0;
}

// The step's value and the next one's, each with its random offset.
struct StepLevels
{
    float value;
    float offset;
    float nextValue;
    float nextOffset;
    float neutral;
};

struct Ends
{
    float start;
    float end;
};

// out = the step's curve at phases t: the shape picks the start and end
// levels from this step's value v and the next one's w (both randomised),
// which the amount pulls toward the neutral value. Clamping and mixing are
// separate loops: together, the compiler turns the clamps into branches
// (floating-point operations that may trap are not speculated) and neither
// loop vectorises. ends receives n floats of scratch.
template <typename Shape>
void interpolate (const StepLevels& levels, const float* t, const float* amount, const float* randomness, float* out, float* ends, int n, Shape shape)
{
    const StepLevels l = levels;

    for (int k = 0; k < n; ++k)
    {
        const Ends e = shape (l.value + randomness[k] * l.offset, l.nextValue + randomness[k] * l.nextOffset);
        out[k] = clampUnit (e.start);
        ends[k] = clampUnit (e.end);
    }

    for (int k = 0; k < n; ++k)
    {
        const float start = l.neutral - (l.neutral - out[k]) * amount[k];
        const float end = l.neutral - (l.neutral - ends[k]) * amount[k];
        out[k] = (1.0f - t[k]) * start + t[k] * end;
    }
}

// Calls visit with the start and end picker of a curve shape, one type per
// shape so that loops over it stay branch-free.
template <typename Visitor>
void withShape (int curve, bool nextFalls, Visitor&& visit)
{
    switch (curve)
    {
        case hold:
            visit ([] (float v, float)
                   { return Ends { v, v }; });
            break;
        case rampToNext:
        case smoothToNext:
            // Toward a falling step, the curve heads for its start at 1.
            if (nextFalls)
                visit ([] (float v, float)
                       { return Ends { v, 1.0f }; });
            else
                visit ([] (float v, float w)
                       { return Ends { v, w }; });
            break;
        case rise:
            visit ([] (float v, float)
                   { return Ends { v, 1.0f }; });
            break;
        case fall:
            visit ([] (float v, float)
                   { return Ends { 1.0f, v }; });
            break;
        default:
            visit ([] (float v, float)
                   { return Ends { v, 0.0f }; });
            break;
    }
}

// interpolate for ends that hold over the whole run. Pulled toward the
// neutral value, an end e becomes neutral + (e - neutral) * amount, so the
// curve is neutral + amount * (startLift + t * (endLift - startLift)) with
// lifts e - neutral: a few whole-buffer vector operations.
void mixConstantEnds (const StepLevels& levels, Ends ends, const float* t, const float* amount, float* out, int n)
{
    const float startLift = clampUnit (ends.start) - levels.neutral;
    const float endLift = clampUnit (ends.end) - levels.neutral;

    if (isConstant (amount, n))
    {
        const float from = levels.neutral + startLift * amount[0];
        const float rise = levels.neutral + endLift * amount[0] - from;

        if (n >= shortRun)
        {
            vectorMultiplyConstant (t, rise, out, n);
            vectorAddConstantInPlace (from, out, n);
            return;
        }

        for (int k = 0; k < n; ++k)
            out[k] = t[k] * rise + from;

        return;
    }

    vectorMultiplyConstant (t, endLift - startLift, out, n);
    vectorAddConstantInPlace (startLift, out, n);
    vectorMultiply (out, amount, out, n);
    vectorAddConstantInPlace (levels.neutral, out, n);
}
// 0..1 to -1..1 in place.
void makeBipolar (float* out, int n)
{
    if (n >= shortRun)
    {
        vectorMultiplyConstant (out, 2.0f, out, n);
        vectorAddConstantInPlace (-1.0f, out, n);
        return;
    }

    for (int k = 0; k < n; ++k)
        out[k] = out[k] * 2.0f + -1.0f;
}
} // namespace

CurveSequencer::CurveSequencer()
    : steps (static_cast<size_t> (maxSteps))
    , phaseBuffer (allocFilledBuffer (0.0f))
    , sineBuffer (allocFilledBuffer (0.0f))
{
}

void CurveSequencer::setTransport (double hostTempo, double hostPpq, int startOffset, bool playing)
{
    tempo = hostTempo;
    ppq = hostPpq;
    positionMoves = playing;

    if (playing)
        ppq += static_cast<double> (startOffset) * getBeatsPerSample();
}

double CurveSequencer::getBeatsPerSample()
{
    // Two divisions are a noticeable share of a short block; the tempo
    // rarely changes.
    if (tempo != cachedTempo || sampleRate != cachedSampleRate)
    {
        cachedTempo = tempo;
        cachedSampleRate = sampleRate;
        cachedBeatsPerSample = tempo / 60.0 / sampleRate;
    }

    return cachedBeatsPerSample;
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

    const double beatsPerSample = getBeatsPerSample();

    if (synced)
        renderSynced (gate, amount, randomness, out, numSamples, positionMoves ? beatsPerSample : 0.0);
    else
        renderFree (gate, amount, randomness, out, numSamples, beatsPerSample);

    if (bipolar)
        makeBipolar (out, numSamples);

    publishCurrentStep();
}

void CurveSequencer::renderSynced (const float* gate, const float* amount, const float* randomness, float* out, int numSamples, double beatsPerSample)
{
    // Gates are rare: everything between two of them is one step, rendered
    // as a whole. ppq is the position at the end of the last rendered
    // sample, summed exactly as the clock sums it, so that a step change
    // reads the same beat-grid index the clock triggered on.
    for (int first = 0; first < numSamples;)
    {
        const int end = findGate (gate, first + 1, numSamples);

        ppq += beatsPerSample;

        if (gate[first] > 0.0f)
            startGridStep();

        renderStep (amount + first, randomness + first, out + first, end - first, beatsPerSample);
        ppq = RepeatedAddition::advance (ppq, beatsPerSample, end - first - 1);
        first = end;
    }
}

void CurveSequencer::startGridStep()
{
    stepCounter = floorToInt (ppq * stepsPerBeat);
    // Remainder with the sign of the dividend: a negative position
    // (pre-roll) gives a negative step, which loadStep plays as step 0.
    currentStep = stepCounter % safeLength();
    loadStep();
}

void CurveSequencer::renderStep (const float* amount, const float* randomness, float* out, int numSamples, double beatsPerSample)
{
    // ppq is the end of the first sample; the phase grows by one sample's
    // share of the step per sample from there.
    const double startPhase = stepsPerBeat * ppq - static_cast<double> (stepCounter);
    const double phasePerSample = stepsPerBeat * beatsPerSample;

    for (int done = 0; done < numSamples; done += workBufferSize)
    {
        const int n = std::min (numSamples - done, workBufferSize);
        float* t = phaseBuffer.get();
        writePhases (t, n, startPhase + phasePerSample * static_cast<double> (done), phasePerSample);

        if (currentCurve == smoothToNext)
            raisedCosineInPlace (t, sineBuffer.get(), n);

        interpolateStep (t, amount + done, randomness + done, out + done, sineBuffer.get(), n);
        applyCrossFade (out + done, n);
    }

    phase = clampUnit (startPhase + phasePerSample * static_cast<double> (numSamples - 1));
    curveOutput = out[numSamples - 1];
}

void CurveSequencer::writePhases (float* phases, int n, double startPhase, double phasePerSample)
{
    // Float steps from a double start: within 1e-7 of the per-sample double
    // phase over a work buffer.
    const auto offset = static_cast<float> (startPhase);
    const auto slope = static_cast<float> (phasePerSample);

    if (n >= shortRun && std::isfinite (offset) && std::isfinite (slope))
    {
        vectorSlope (phases, n, offset, slope);
        vectorLimitAbove (phases, n, 1.0f);
        vectorLimitBelow (phases, phases, n, 0.0f);
        return;
    }

    // Short runs skip the dispatch of three vector calls. A broken
    // transport comes here too: clampUnit turns NaN into 0, which the
    // vector limits would pass through.
    for (int k = 0; k < n; ++k)
        phases[k] = clampUnit (offset + slope * static_cast<float> (k));
}

void CurveSequencer::raisedCosineInPlace (float* t, float* scratch, int n)
{
    constexpr auto halfPi = static_cast<float> (pi / 2.0);

    if (n >= shortRun)
    {
        vectorMultiplyConstant (t, static_cast<float> (pi), scratch, n);
        vectorAddConstantInPlace (-halfPi, scratch, n);
        vectorSin (scratch, scratch, n);
        vectorMultiplyConstant (scratch, 0.5f, t, n);
        vectorAddConstantInPlace (0.5f, t, n);
        return;
    }

    // Short runs keep only the sine dispatched; the same multiplications
    // and additions as the vector calls, so the result is identical.
    for (int k = 0; k < n; ++k)
        scratch[k] = t[k] * static_cast<float> (pi) + -halfPi;

    vectorSin (scratch, scratch, n);

    for (int k = 0; k < n; ++k)
        t[k] = scratch[k] * 0.5f + 0.5f;
}

void CurveSequencer::interpolateStep (const float* t, const float* amount, const float* randomness, float* out, float* scratch, int n) const
{
    const StepLevels levels { currentValue, currentOffset, nextValue, nextOffset, neutral };

    withShape (currentCurve, nextCurve == fall, [&] (auto shape)
               {
                   // The randomness is a ramped parameter and nearly always
                   // constant: then the step's ends are too, and the curve is
                   // a scaled copy of the phases.
                   if (isConstant (randomness, n))
                   {
                       const float r = randomness[0];
                       mixConstantEnds (levels, shape (levels.value + r * levels.offset, levels.nextValue + r * levels.nextOffset), t, amount, out, n);
                   }
                   else
                   {
                       interpolate (levels, t, amount, randomness, out, scratch, n, shape);
                   } });
}

void CurveSequencer::applyCrossFade (float* out, int n)
{
    if (smoothCounter >= smoothSamples)
        return;

    const int fading = std::min (n, smoothSamples - smoothCounter);
    float* w = sineBuffer.get();
    const auto fadeLength = static_cast<float> (smoothSamples);

    for (int k = 0; k < fading; ++k)
        w[k] = static_cast<float> (pi * static_cast<double> (static_cast<float> (smoothCounter + k) / fadeLength) - pi / 2.0);

    vectorSin (w, w, fading);

    for (int k = 0; k < fading; ++k)
    {
        const float weight = 0.5f * w[k] + 0.5f;
        out[k] = (1.0f - weight) * smoothStart + weight * out[k];
    }

    smoothCounter += fading;
}

void CurveSequencer::renderFree (const float* gate, const float* amount, const float* randomness, float* out, int numSamples, double beatsPerSample)
{
    for (int i = 0; i < numSamples; ++i)
    {
        ppq += beatsPerSample;
        advanceFree (gate[i], beatsPerSample);

        const float sample = crossFade (curveValue (amount[i], randomness[i]));
        curveOutput = sample;
        out[i] = sample;

        if (smoothCounter < smoothSamples)
            ++smoothCounter;
    }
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
