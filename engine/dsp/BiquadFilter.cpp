/*
 * Filters one channel at a time through a chain of sections that all use the latest design, and
 * each stage keeps its own IPPBiquadState memory. prepare must run first: it stores the rate and
 * builds channels x stagesAllocated states in stage-major order. process samples the parameters at
 * sub-block starts, and designIfChanged redesigns only when a value or the rate moved. Q and V are
 * recomputed only when resonance, gain or type change.
 */
#include "BiquadFilter.h"

#include <algorithm>

BiquadFilter::BiquadFilter (int filterType)
    : type (filterType)
{
    // The coefficients start at zero, which would silence the filter until a
    // parameter first differs from its zero start value.
    redesignPending = true;
}

BiquadFilter::~BiquadFilter() = default;

void BiquadFilter::prepare (int numChannels, double newSampleRate)
{
    ProcessBlock::prepare (std::max (numChannels, 0), newSampleRate);

    // K depends on the rate, so a new rate must force a design even when no parameter moves.
    if (static_cast<float> (newSampleRate) != coefficients.sampleRate)
        redesignPending = true;

    coefficients.sampleRate = static_cast<float> (newSampleRate);

    states.clear();
    // Sized from stagesAllocated as it is now; a later setStagesAllocated takes effect only at the
    // next prepare.
    const auto count = static_cast<size_t> (channels) * static_cast<size_t> (stagesAllocated);
    states.reserve (count);

    for (size_t i = 0; i < count; ++i)
        states.push_back (std::make_unique<KavronDSP::IPPBiquadState>());
}

void BiquadFilter::reset()
{
    for (auto& state : states)
        state->reset();
}

void BiquadFilter::clearMemory()
{
    for (auto& state : states)
        state->clear();
}

void BiquadFilter::setStages (int newStages)
{
    stages = std::clamp (newStages, 0, stagesAllocated);
}

void BiquadFilter::setStagesAllocated (int newStagesAllocated)
{
    stagesAllocated = std::max (newStagesAllocated, 1);
}

KavronDSP::IPPBiquadState* BiquadFilter::stateFor (int channel, int stage) const
{
    // Stage-major layout: with 2 channels, channel 1 of stage 1 is index 3. Before prepare, or
    // after stagesAllocated grew since, the index can pass the end, and process then skips that
    // stage.
    const auto index = static_cast<size_t> (channel) + static_cast<size_t> (stage) * static_cast<size_t> (channels);
    return index < states.size() ? states[index].get() : nullptr;
}

void BiquadFilter::designIfChanged (float frequency, float resonance, float gain)
{
    if (! redesignPending && frequency == lastFrequency && resonance == lastResonance && gain == lastGain && type == lastType)
        return;

    // A change of frequency alone reuses the cached Q and V and skips pow.
    if (! factorsValid || resonance != lastResonance || gain != lastGain || type != lastType)
    {
        factors = makeBiquadFactors (resonance, gain, type);
        factorsValid = true;
    }

    designBiquad (coefficients, frequency, resonance, gain, type, factors);
    lastFrequency = frequency;
    lastResonance = resonance;
    lastGain = gain;
    lastType = type;
    redesignPending = false;
}

void BiquadFilter::process (float* buffer, int numSamples, int channel, const BiquadFilterParameters& parameters)
{
    if (buffer == nullptr || numSamples < 1 || channel < 0 || channel >= channels)
        return;

    // A gain buffer alone does not split the call; gain is then read at sample 0 only. Example:
    // blockSize 16 and 100 samples give sub-blocks starting every 16 samples, the last one 4
    // samples long.
    const bool followsBuffers = parameters.frequency.usesBuffer && parameters.resonance.usesBuffer;
    const auto interval = static_cast<int> (std::clamp<uint64_t> (blockSize, 1, static_cast<uint64_t> (numSamples)));
    const int step = followsBuffers ? interval : numSamples;
    const int activeStages = std::min (stages, stagesAllocated);

    // The designs of a run of sub-blocks are made first and the sections run
    // after: designs do not depend on the signal, so the processor overlaps
    // them instead of waiting for each one between two short runs.
    constexpr int batch = 32;
    BiquadCoefficients designs[batch];

    for (int batchStart = 0; batchStart < numSamples; batchStart += step * batch)
    {
        const int batchEnd = std::min (numSamples, batchStart + step * batch);
        int count = 0;

        for (int start = batchStart; start < batchEnd; start += step)
        {
            designIfChanged (parameters.frequency.at (start), parameters.resonance.at (start), parameters.gain.at (start));
            // Copied, because the next designIfChanged overwrites coefficients.
            designs[count++] = coefficients;
        }

        count = 0;

        for (int start = batchStart; start < batchEnd; start += step)
        {
            const int length = std::min (step, numSamples - start);
            const auto& design = designs[count++];

            // Each stage runs over this sub-block in place before the next stage does, and its
            // memory carries into the next sub-block.
            for (int stage = 0; stage < activeStages; ++stage)
            {
                if (auto* state = stateFor (channel, stage))
                {
                    runBiquadStage (buffer + start, design, buffer + start, length, *state);
                    state->afterProcess();
                }
            }
        }
    }
}
