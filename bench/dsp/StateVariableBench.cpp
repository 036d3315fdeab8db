// The cutoff effects (low, high and band pass) against the filter a JUCE user
// would pick for a swept cutoff, juce::dsp::StateVariableTPTFilter, over
// 512-sample blocks at 48 kHz, mono and stereo. Both follow the same cutoff
// sweep (200 Hz .. 8 kHz and back within the block) with a new design every
// 4 samples, at the resonance the effect gives at 0 dB.
//
// Ours is the whole effect as the kernel runs it: mapParameters turns the
// modulation into cutoff frequencies (note to Hz, clamping, warping) and
// designs the block's sections, then the channels run through them. The
// reference is handed the frequencies in Hz, worked out before the timing,
// so the mapping counts against ours only.

#include "BenchRatio.h"
#include "BiquadDesign.h"
#include "Cutoff.h"
#include "VectorPrimitives.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int designInterval = Cutoff::coefficientInterval;

// The modulation (0 .. 1) whose cutoff sweeps 200 Hz .. 8 kHz and back
// over the block: the effect maps m to the note 120 m + 14.
std::vector<float> makeModulationSweep (int length)
{
    std::vector<float> modulation (static_cast<size_t> (length));
    const auto lowNote = 69.0 + 12.0 * std::log2 (200.0 / 440.0);
    const auto highNote = 69.0 + 12.0 * std::log2 (8000.0 / 440.0);

    for (int i = 0; i < length; ++i)
    {
        const auto hz = 200.0 + (8000.0 - 200.0) * 0.5 * (1.0 - std::cos (6.283185307179586 * i / length));
        const auto note = std::clamp (69.0 + 12.0 * std::log2 (hz / 440.0), lowNote, highNote);
        modulation[static_cast<size_t> (i)] = static_cast<float> ((note - 14.0) / 120.0);
    }

    return modulation;
}

float modulationToHz (float m)
{
    return static_cast<float> (440.0 * std::exp2 ((120.0 * m + 14.0 - 69.0) / 12.0));
}

struct Channels
{
    Channels (int numChannels, int length)
        : input (makeBenchSignal (static_cast<size_t> (length), -1.0f, 1.0f, 7))
        , buffers (static_cast<size_t> (numChannels), std::vector<float> (static_cast<size_t> (length)))
    {
        for (auto& buffer : buffers)
            pointers.push_back (buffer.data());
    }

    void refill()
    {
        for (auto& buffer : buffers)
            std::copy (input.begin(), input.end(), buffer.begin());
    }

    std::vector<float> input;
    std::vector<std::vector<float>> buffers;
    std::vector<float*> pointers;
};

template <Cutoff::Mode mode>
void cutoffOurs (benchmark::State& state)
{
    vectorInit();
    const auto length = static_cast<int> (state.range (0));
    const auto numChannels = static_cast<int> (state.range (1));
    const auto modulation = makeModulationSweep (length);
    // Secondary One at 0.5 is a resonance of 0 dB.
    const std::vector<float> one (static_cast<size_t> (length), 0.5f), unused (static_cast<size_t> (length), 0.0f);
    const float* inputs[] = { modulation.data(), one.data(), unused.data(), unused.data() };
    auto effect = std::make_unique<Cutoff> (mode);
    effect->prepare (numChannels, sampleRate);
    Channels channels (numChannels, length);

    for (auto _ : state)
    {
        channels.refill();
        effect->mapParameters (length, inputs);
        effect->processChannels (channels.pointers.data(), numChannels, length);
        benchmark::DoNotOptimize (channels.pointers.data());
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * length * numChannels);
}

template <Cutoff::Mode mode, juce::dsp::StateVariableTPTFilterType type>
void cutoffReference (benchmark::State& state)
{
    const auto length = static_cast<int> (state.range (0));
    const auto numChannels = static_cast<int> (state.range (1));
    const auto modulation = makeModulationSweep (length);
    std::vector<float> frequencies;
    for (int start = 0; start < length; start += designInterval)
        frequencies.push_back (modulationToHz (modulation[static_cast<size_t> (start)]));

    juce::dsp::StateVariableTPTFilter<float> filter;
    filter.prepare ({ sampleRate, static_cast<juce::uint32> (length), static_cast<juce::uint32> (numChannels) });
    filter.setType (type);
    filter.setResonance (makeBiquadFactors (0.0f, 0.0f, static_cast<int> (mode)).Q);
    Channels channels (numChannels, length);

    for (auto _ : state)
    {
        channels.refill();

        for (int start = 0, k = 0; start < length; start += designInterval, ++k)
        {
            filter.setCutoffFrequency (frequencies[static_cast<size_t> (k)]);
            const int end = std::min (start + designInterval, length);

            for (int channel = 0; channel < numChannels; ++channel)
            {
                auto* x = channels.pointers[static_cast<size_t> (channel)];
                for (int i = start; i < end; ++i)
                    x[i] = filter.processSample (channel, x[i]);
            }
        }

        benchmark::DoNotOptimize (channels.pointers.data());
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * length * numChannels);
}

// Block length, channels.
const std::vector<std::vector<int64_t>> monoAndStereo { { 512, 1 }, { 512, 2 } };

using TPT = juce::dsp::StateVariableTPTFilterType;

const bool registered = []
{
    registerRatioPair ("StateVariable/LowPass", cutoffReference<Cutoff::lowPass, TPT::lowpass>, cutoffOurs<Cutoff::lowPass>, monoAndStereo);
    registerRatioPair ("StateVariable/HighPass", cutoffReference<Cutoff::highPass, TPT::highpass>, cutoffOurs<Cutoff::highPass>, monoAndStereo);
    registerRatioPair ("StateVariable/BandPass", cutoffReference<Cutoff::bandPass, TPT::bandpass>, cutoffOurs<Cutoff::bandPass>, monoAndStereo);
    return true;
}();
} // namespace
