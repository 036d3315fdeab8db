// The whole processBlock of the product at 48 kHz stereo in 512-sample
// blocks, per effect type, against the kernel called directly on the same
// block: the ratio shows what the processor chain (transport, chunking,
// channel routing) adds to the signal work. "rtf" is the real-time factor:
// seconds of audio processed per second.

#include "HostPlayHead.h"
#include "VorlenFXProcessor.h"
#include "VorlenSequencerDSPKernel.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int channels = 2;

// A processor prepared for the bench with the effect selected, and a
// second of a two-tone input to cycle through.
struct BenchSetup
{
    explicit BenchSetup (int effectType)
    {
        processor.setPlayHead (&playHead);
        processor.prepareToPlay (sampleRate, blockSize);
        auto& effect = *processor.getParameterTree().getParameter ("EffectType");
        effect.setValueNotifyingHost (effect.convertTo0to1 ((float) effectType));

        for (int channel = 0; channel < channels; ++channel)
            for (int i = 0; i < source.getNumSamples(); ++i)
                source.setSample (channel, i, 0.4f * std::sin (0.0571f * (float) i) + 0.2f * std::sin (0.31f * (float) (i + channel)));
    }

    void loadNextInput()
    {
        for (int channel = 0; channel < channels; ++channel)
            block.copyFrom (channel, 0, source, channel, position, blockSize);

        position = (position + blockSize) % (source.getNumSamples() - blockSize);
    }

    VorlenFXProcessor processor;
    HostPlayHead playHead;
    juce::AudioBuffer<float> source { channels, (int) sampleRate };
    juce::AudioBuffer<float> block { channels, blockSize };
    juce::MidiBuffer midi;
    int position = 0;
};

void setRealTimeFactor (benchmark::State& state)
{
    state.counters["rtf"] = benchmark::Counter (static_cast<double> (state.iterations()) * blockSize / sampleRate,
                                                benchmark::Counter::kIsRate);
}

void processBlockReference (benchmark::State& state)
{
    BenchSetup setup ((int) state.range (0));
    auto& kernel = static_cast<VorlenSequencerDSPKernel&> (setup.processor.getKernel());
    juce::ScopedNoDenormals noDenormals;

    for (auto _ : state)
    {
        setup.loadNextInput();

        for (int channel = 0; channel < channels; ++channel)
        {
            kernel.setInputChannel (0, channel, setup.block.getReadPointer (channel));
            kernel.setOutputChannel (0, channel, setup.block.getWritePointer (channel));
        }

        kernel.transport.ppqPosition = setup.playHead.transport.ppqPosition;
        kernel.transport.playing = true;
        kernel.process (blockSize, 0, 0);
        setup.playHead.advance (blockSize, sampleRate);
        benchmark::DoNotOptimize (setup.block.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    setRealTimeFactor (state);
}

void processBlockOurs (benchmark::State& state)
{
    BenchSetup setup ((int) state.range (0));

    for (auto _ : state)
    {
        setup.loadNextInput();
        setup.processor.processBlock (setup.block, setup.midi);
        setup.playHead.advance (blockSize, sampleRate);
        benchmark::DoNotOptimize (setup.block.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    setRealTimeFactor (state);
}
} // namespace

BENCHMARK (processBlockReference)->Name ("ProcessBlock/reference")->DenseRange (0, 10);
BENCHMARK (processBlockOurs)->Name ("ProcessBlock/ours")->DenseRange (0, 10);
