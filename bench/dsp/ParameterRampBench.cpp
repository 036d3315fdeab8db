/*
 * Compares per-block rendering of the sequencer's ramped parameters with six
 * juce::LinearSmoothedValue smoothers, at block sizes of 64, 512 and 4096. Each iteration flips
 * the target between 0.9 and 0.1, so every block starts a fresh ramp of rampLength samples. The
 * reference fills one buffer per smoother, sample by sample. Ours sets a target on each
 * ParameterRamp and has the parameter list render them all into a ParameterBufferList.
 */
#include "BenchRatio.h"

#include "ParameterBufferList.h"
#include "VorlenSequencerParameterList.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

// Per-block smoothing of the sequencer's six ramped parameters, each heading
// for a new target in every block (the worst case: no ramp ever settles).
namespace
{
constexpr int rampLength = 881;

void referenceRamps (benchmark::State& state)
{
    const auto blockSize = int (state.range (0));
    std::array<juce::LinearSmoothedValue<float>, 6> smoothers;
    std::vector<std::vector<float>> buffers (smoothers.size(), std::vector<float> (size_t (blockSize)));

    for (auto& smoother : smoothers)
        smoother.reset (rampLength);

    float target = 0.0f;

    for (auto _ : state)
    {
        // Flips on every iteration, starting at 0.9, so no block continues the previous ramp.
        target = target > 0.5f ? 0.1f : 0.9f;

        for (size_t p = 0; p < smoothers.size(); ++p)
        {
            smoothers[p].setTargetValue (target);

            for (int i = 0; i < blockSize; ++i)
                buffers[p][size_t (i)] = smoothers[p].getNextValue();

            benchmark::DoNotOptimize (buffers[p].data());
        }

        benchmark::ClobberMemory();
    }
}

void oursRamps (benchmark::State& state)
{
    vectorInit();
    const auto blockSize = uint64_t (state.range (0));
    VorlenSequencerParameterList list;
    ParameterBufferList buffers;
    std::vector<ParameterRamp*> ramps;

    // Only parameters whose smoother has a ramp take part.
    for (auto* parameter : list.getAutomatable())
        if (parameter->smoother.ramp != nullptr)
            ramps.push_back (parameter->smoother.ramp.get());

    float target = 0.0f;

    for (auto _ : state)
    {
        target = target > 0.5f ? 0.1f : 0.9f;

        for (auto* ramp : ramps)
            ramp->setTarget (target, rampLength, false);

        list.renderRamps (blockSize, buffers);
        benchmark::DoNotOptimize (buffers.getBuffer (VorlenSequencerParameterList::DryWet));
        benchmark::ClobberMemory();
    }
}

const bool rampsRegistered = registerRatioPair ("ParameterRamps", referenceRamps, oursRamps, { { 64 }, { 512 }, { 4096 } });
} // namespace
