// Biquad filter, delay line, pitch shifter and frequency shifter over
// 512-sample blocks at 48 kHz. The filter and the delay line run beside their
// juce::dsp counterparts doing the same work; the shifters are listed. The
// cutoff effects' state-variable sections are in StateVariableBench.cpp.

#include "BenchRatio.h"
#include "BiquadFilter.h"
#include "DelayLine.h"
#include "FrequencyShifter.h"
#include "PitchShifter.h"
#include "VectorPrimitives.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockLength = 512;

// Per-sample control values as the effects produce them: a smoothed sweep.
std::vector<float> makeSweep (float low, float high, float cycles)
{
    std::vector<float> values (blockLength);
    for (int i = 0; i < blockLength; ++i)
        values[(size_t) i] = low + (high - low) * 0.5f * (1.0f - std::cos (6.2831853f * cycles * float (i) / float (blockLength)));
    return values;
}

template <typename Body>
void runBlocks (benchmark::State& state, Body body)
{
    const auto input = makeBenchSignal (blockLength, -1.0f, 1.0f, 7);
    std::vector<float> buffer (blockLength);

    for (auto _ : state)
    {
        std::copy (input.begin(), input.end(), buffer.begin());
        body (buffer.data(), blockLength);
        benchmark::DoNotOptimize (buffer.data());
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * blockLength);
}

// Low-pass whose frequency follows a buffer, redesigned every 4 samples
// (as the cutoff effects run it), resonance -3 dB (Q 0.708). The reference
// takes JUCE's allocation-free path: the new design is written into the
// filter's existing coefficients (makeLowPass returning a Coefficients::Ptr
// would put a heap allocation into every design).
void biquadReference (benchmark::State& state)
{
    const auto frequencies = makeSweep (200.0f, 8000.0f, 1.0f);
    using ArrayCoefficients = juce::dsp::IIR::ArrayCoefficients<float>;
    juce::dsp::IIR::Filter<float> filter;
    filter.coefficients = new juce::dsp::IIR::Coefficients<float> (ArrayCoefficients::makeLowPass (sampleRate, 1000.0f, 0.708f));
    filter.reset();

    runBlocks (state, [&] (float* x, int n)
               {
            for (int start = 0; start < n; start += 4)
            {
                *filter.coefficients = ArrayCoefficients::makeLowPass (sampleRate, frequencies[(size_t) start], 0.708f);
                for (int i = start; i < start + 4; ++i)
                    x[i] = filter.processSample (x[i]);
            } });
}

void biquadOurs (benchmark::State& state)
{
    const auto frequencies = makeSweep (200.0f, 8000.0f, 1.0f);
    const std::vector<float> resonances (blockLength, -3.0f);
    auto filter = std::make_unique<BiquadFilter> (biquadLowPass);
    filter->prepare (2, sampleRate);
    filter->blockSize = 4;
    const BiquadFilterParameters parameters { BlockParameterValue::ofBuffer (frequencies.data()), BlockParameterValue::ofBuffer (resonances.data()), BlockParameterValue::ofConstant (0.0f) };

    runBlocks (state, [&] (float* x, int n)
               { filter->process (x, n, 0, parameters); });
}

// A feedback delay whose time changes every sample (2 .. 50 ms), read
// with third-order Lagrange interpolation: the delay effect's work.
void delayReference (benchmark::State& state)
{
    const auto timesMs = makeSweep (2.0f, 50.0f, 0.5f);
    const float feedback = 0.5f;
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Lagrange3rd> line (24000);
    line.prepare ({ sampleRate, (juce::uint32) blockLength, 2 });

    runBlocks (state, [&] (float* x, int n)
               {
            for (int i = 0; i < n; ++i)
            {
                const float delayed = line.popSample (0, timesMs[(size_t) i] * 0.001f * float (sampleRate));
                line.pushSample (0, x[i] + delayed * feedback);
                x[i] = delayed;
            } });
}

void delayOurs (benchmark::State& state)
{
    const auto timesMs = makeSweep (2.0f, 50.0f, 0.5f);
    const std::vector<float> feedback (blockLength, 0.5f);
    auto line = std::make_unique<DelayLine> (500.0f);
    line->prepare (2, sampleRate);

    runBlocks (state, [&] (float* x, int n)
               {
            // Sub-blocks of 64: a line that writes after reading needs them.
            for (int start = 0; start < n; start += 64)
            {
                DelayLineParameters parameters;
                parameters.time = BlockParameterValue::ofBuffer (timesMs.data() + start);
                parameters.feedback = BlockParameterValue::ofBuffer (feedback.data() + start);
                line->process (x + start, std::min (64, n - start), 0, parameters);
            } });
}

void pitchShifterBlock (benchmark::State& state)
{
    const auto windowMs = makeSweep (40.0f, 60.0f, 0.5f);
    const auto semitones = makeSweep (5.0f, 7.0f, 0.5f);
    auto shifter = std::make_unique<PitchShifter>();
    shifter->prepare (2, sampleRate);
    PitchShifterParameters parameters;
    parameters.window = BlockParameterValue::ofBuffer (windowMs.data());
    parameters.pitch = BlockParameterValue::ofBuffer (semitones.data());
    parameters.useParameterPitch = true;

    runBlocks (state, [&] (float* x, int n)
               { shifter->process (x, n, 0, parameters); });
}

void frequencyShifterBlock (benchmark::State& state)
{
    const std::vector<float> shift (blockLength, 137.0f);
    auto shifter = std::make_unique<FrequencyShifter>();
    shifter->prepare (2, sampleRate);

    runBlocks (state, [&] (float* x, int n)
               { shifter->processChannel (x, n, 0, shift.data()); });
}
} // namespace

BENCHMARK (biquadReference)->Name ("Biquad/reference/512");
BENCHMARK (biquadOurs)->Name ("Biquad/ours/512");
BENCHMARK (delayReference)->Name ("DelayLine/reference/512");
BENCHMARK (delayOurs)->Name ("DelayLine/ours/512");
BENCHMARK (pitchShifterBlock)->Name ("PitchShifter/512");
BENCHMARK (frequencyShifterBlock)->Name ("FrequencyShifter/512");
