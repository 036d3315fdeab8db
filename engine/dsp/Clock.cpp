#include "Clock.h"

#include "RepeatedAddition.h"
#include "VectorPrimitives.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
// Whole numbers from double arithmetic that may be huge or NaN when the
// host reports odd transport values: saturate instead of overflowing.
// Comparisons, not fmin/fmax: those are library calls on the baseline
// instruction set.
int64_t toInt64 (double value)
{
    if (! (value == value))
        return 0;

    constexpr double limit = 9.0e18;
    return static_cast<int64_t> (value < -limit ? -limit : (value > limit ? limit : value));
}

// floor of a finite value, saturated to the int range. A cast and a
// correction instead of std::floor, which is a library call on the
// baseline instruction set and dominated the per-sample loop.
int floorToIntFinite (double value)
{
    const auto lower = static_cast<double> (std::numeric_limits<int>::min());
    const auto upper = static_cast<double> (std::numeric_limits<int>::max());
    // Comparisons rather than fmin/fmax (library calls); NaN maps to upper
    // as fmax (lower, fmin (upper, NaN)) does.
    const double limited = ! (value < upper) ? upper : (value > lower ? value : lower);
    const auto truncated = static_cast<int64_t> (limited);
    return static_cast<int> (static_cast<double> (truncated) > limited ? truncated - 1 : truncated);
}

int toInt (double value)
{
    if (! (value == value))
        return 0;

    const auto lower = static_cast<double> (std::numeric_limits<int>::min());
    const auto upper = static_cast<double> (std::numeric_limits<int>::max());
    return static_cast<int> (value < lower ? lower : (value > upper ? upper : value));
}
} // namespace

void Clock::prepare (int numChannels, double newSampleRate)
{
    ProcessBlock::prepare (numChannels, newSampleRate);
}

void Clock::reset()
{
}

void Clock::updateTransport (double hostTempo, double hostPpq, bool hostPlaying)
{
    if (! playing && hostPlaying)
        lastTick = -1;

    tempo = hostTempo;
    playing = hostPlaying;

    if (! playing)
        pendingTrigger = false;

    ppq = hostPpq;
}

int Clock::getTicksPerStep() const
{
    const auto ticks = toInt (std::trunc (std::round (ticksPerBeat / stepsPerBeat)));
    return ticks > 0 ? ticks : 1;
}

bool Clock::passesProbability()
{
    return static_cast<double> (randomInteger() % 1001) <= std::round (probability * 10.0);
}

void Clock::renderSyncedTriggers (float* out, int numSamples, int startOffset)
{
    const bool transportUsable = std::isfinite (tempo) && tempo > 0.0 && std::isfinite (ppq) && sampleRate > 0.0;

    if (! transportUsable)
    {
        if (out != nullptr && numSamples > 0)
            vectorZero (out, numSamples);
        return;
    }

    refreshGrid();

    // The transport refers to the host block's first sample; a call that
    // starts later within that block is advanced to its own first sample.
    CallPosition position;
    position.hostPpq = ppq;
    position.startOffset = startOffset;
    ppq += static_cast<double> (startOffset) * grid.beatsPerSample;

    if (out == nullptr || numSamples <= 0)
        return;

    vectorZero (out, numSamples);
    const double beatsPerSample = grid.beatsPerSample;

    // The tick only matters where it changes or while a trigger waits for
    // its swing window; the samples in between are skipped, with the
    // position advanced exactly as sample-by-sample additions would.
    const bool ticksRise = ticksPerBeat > 0;

    for (int i = 0; i < numSamples;)
    {
        ppq += beatsPerSample;
        out[i] = renderTick (i, position);
        ++i;

        if (pendingTrigger || ! ticksRise || i >= numSamples)
            continue;

        const double nextTick = lastTick == std::numeric_limits<int>::max() ? std::numeric_limits<double>::infinity()
                                                                            : static_cast<double> (lastTick) + 1.0;
        // Stop before the sample whose tick changes: it is rendered above.
        i += RepeatedAddition::advanceWhileBelow (ppq, beatsPerSample, numSamples - i, static_cast<double> (ticksPerBeat), nextTick);
    }
}

void Clock::refreshGrid()
{
    const GridSettings current { tempo, sampleRate, stepsPerBeat, swing, ticksPerBeat, stepOffset };

    if (gridValid && current == gridSettings)
        return;

    gridSettings = current;
    gridValid = true;

    grid.samplesPerBeat = toInt64 (std::trunc (60.0 / tempo * sampleRate));
    grid.beatsPerSample = tempo / 60.0 / sampleRate;

    auto samplesPerStep = toInt64 (std::floor (static_cast<double> (grid.samplesPerBeat) / stepsPerBeat));
    if (samplesPerStep < 1)
        samplesPerStep = 1;

    grid.ticksPerStep = getTicksPerStep();
    grid.stepPhase = (stepOffset % grid.ticksPerStep + grid.ticksPerStep) % grid.ticksPerStep;
    grid.samplesPerStep = samplesPerStep;
    grid.swingDelay = toInt64 (std::floor (swing * static_cast<double> (samplesPerStep)));
    grid.swingEnd = 0.95 * static_cast<double> (samplesPerStep);
}

int64_t Clock::CallPosition::firstSample (const StepGrid& stepGrid)
{
    if (! firstSampleKnown)
    {
        firstSampleOnTimeline = toInt64 (std::trunc (static_cast<double> (stepGrid.samplesPerBeat) * hostPpq)) + startOffset;
        firstSampleKnown = true;
    }

    return firstSampleOnTimeline;
}

float Clock::renderTick (int i, CallPosition& position)
{
    // The tick is taken at the end of the sample.
    const int tick = floorToIntFinite (ticksPerBeat * ppq);

    if (tick != lastTick)
    {
        // Floored remainders keep the grid (and any offset) intact
        // before beat 0, during a pre-roll.
        if ((tick % grid.ticksPerStep + grid.ticksPerStep) % grid.ticksPerStep == grid.stepPhase)
            pendingTrigger = true;

        lastTick = tick;
    }

    if (! pendingTrigger)
        return 0.0f;

    // Odd steps swing; steps before beat 0 have negative (floored) numbers
    // and never count as odd.
    const bool swungStep = swing > 0.0 && tick >= 0 && (tick / grid.ticksPerStep) % 2 == 1;
    bool due = ! swungStep;

    if (! due)
    {
        const auto positionInStep = (position.firstSample (grid) + i) % grid.samplesPerStep;
        due = positionInStep >= grid.swingDelay && static_cast<double> (positionInStep) < grid.swingEnd;
    }

    if (! due)
        return 0.0f;

    pendingTrigger = false;
    return (playing && passesProbability()) ? 1.0f : 0.0f;
}

void Clock::renderFreeTriggers (float* out, int numSamples)
{
    if (out == nullptr || numSamples <= 0)
        return;

    const double periodSamples = static_cast<double> (periodMs / 1000.0f) * sampleRate;
    const auto longLength = toInt64 (std::trunc ((1.0 + swing) * periodSamples));
    const auto shortLength = toInt64 (std::trunc ((1.0 - swing) * periodSamples));

    for (int i = 0; i < numSamples; ++i)
    {
        out[i] = (freeCounter == 0 && passesProbability()) ? 1.0f : 0.0f;

        ++freeCounter;

        // ">=" rather than "==" so that a zero or negative length (period 0,
        // swing 1) triggers every sample instead of never wrapping.
        if (freeCounter >= (longHalf ? shortLength : longLength))
        {
            freeCounter = 0;
            longHalf = ! longHalf;
        }
    }
}
