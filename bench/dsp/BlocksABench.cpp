// Clock, curve sequencer, waveshaper, phasor and bit crusher over 512-sample
// blocks at 48 kHz, against plain per-sample loops of the same arithmetic.

#include "BenchRatio.h"
#include "BitCrusher.h"
#include "Clock.h"
#include "CurveSequencer.h"
#include "Phasor.h"
#include "VectorPrimitives.h"
#include "Waveshaper.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
// Every prepared processor and every reference loop uses this rate.
constexpr double sampleRate = 48000.0;

// Runs body in place on the first n = range (0) samples of input, so n must not exceed input's
// length. The copy at the start of each iteration restores the input, so every iteration processes
// the same samples rather than its own previous output.
template <typename Body>
void runBlocks (benchmark::State& state, const std::vector<float>& input, Body body)
{
    const auto n = static_cast<int> (state.range (0));
    std::vector<float> buffer (static_cast<size_t> (n));

    for (auto _ : state)
    {
        std::copy (input.begin(), input.begin() + n, buffer.begin());
        body (buffer.data(), n);
        benchmark::DoNotOptimize (buffer.data());
        benchmark::ClobberMemory();
    }

    // Items are samples, so the report also shows samples per second.
    state.SetItemsProcessed (state.iterations() * n);
}

// Warmth drives the normalised tanh with the modulation, a drive that
// changes every sample; a constant drive takes the scalar path.
void waveshaperReference (benchmark::State& state)
{
    const auto input = makeBenchSignal (4096, -1.5f, 1.5f, 1);
    const auto drive = makeBenchSignal (4096, 0.0f, 1.0f, 2);

    runBlocks (state, input, [&] (float* x, int n)
               {
            for (int i = 0; i < n; ++i)
            {
                // Drive 0..1 maps to k 0.5..10.5; dividing by tanh (k) makes an input of 1 come
                // out as exactly 1 whatever k is.
                const float k = 10.0f * drive[static_cast<size_t> (i)] + 0.5f;
                x[i] = std::tanh (k * x[i]) / std::tanh (k);
            } });
}

void waveshaperOurs (benchmark::State& state)
{
    const auto input = makeBenchSignal (4096, -1.5f, 1.5f, 1);
    // Same seeds as the reference, so both sides see identical input and drive.
    const auto drive = makeBenchSignal (4096, 0.0f, 1.0f, 2);
    auto shaper = std::make_unique<Waveshaper>();
    shaper->prepare (2, sampleRate);
    // The same normalised tanh as the reference loop.
    shaper->type = Waveshaper::normalisedTanh;
    WaveshaperParameters parameters;
    parameters.drive = BlockParameterValue::ofBuffer (drive.data());

    runBlocks (state, input, [&] (float* x, int n)
               { shaper->process (x, n, 0, parameters); });
}

void waveshaperConstantReference (benchmark::State& state)
{
    const auto input = makeBenchSignal (4096, -1.5f, 1.5f, 1);
    // Drive 0.4, as on the ours side, gives k = 10 × 0.4 + 0.5 = 4.5; with k fixed, the normaliser
    // tanh (k) is worked out once outside the loop.
    const float k = 10.0f * 0.4f + 0.5f;
    const float normaliser = std::tanh (k);

    runBlocks (state, input, [&] (float* x, int n)
               {
            for (int i = 0; i < n; ++i)
                x[i] = std::tanh (k * x[i]) / normaliser; });
}

void waveshaperConstantOurs (benchmark::State& state)
{
    const auto input = makeBenchSignal (4096, -1.5f, 1.5f, 1);
    auto shaper = std::make_unique<Waveshaper>();
    shaper->prepare (2, sampleRate);
    shaper->type = Waveshaper::normalisedTanh;
    WaveshaperParameters parameters;
    parameters.drive = BlockParameterValue::ofConstant (0.4f);

    runBlocks (state, input, [&] (float* x, int n)
               { shaper->process (x, n, 0, parameters); });
}

// The ring modulator's use: a frequency buffer that changes every sample.
void phasorReference (benchmark::State& state)
{
    // Frequencies of 1 Hz .. 10 kHz, one per sample, advance the phase by f / 48000 each; 10 kHz
    // moves it about 0.21 per sample.
    const auto frequency = makeBenchSignal (4096, 1.0f, 10000.0f, 3);
    // The phasor only writes its output, so its input is zeros that are copied into the buffer.
    const std::vector<float> zeros (4096, 0.0f);
    const auto inverseRate = static_cast<float> (1.0 / sampleRate);
    // phase is captured by reference and carries over from block to block, as a running phasor's
    // would.
    float phase = 0.0f;

    runBlocks (state, zeros, [&] (float* out, int n)
               {
            for (int i = 0; i < n; ++i)
            {
                // Each sample outputs the phase before advancing it; subtracting the floor wraps
                // it into [0, 1), e.g. 0.9 + 0.25 = 1.15 becomes 0.15.
                out[i] = phase;
                phase += frequency[static_cast<size_t> (i)] * inverseRate;
                phase -= std::floor (phase);
            } });
}

void phasorOurs (benchmark::State& state)
{
    const auto frequency = makeBenchSignal (4096, 1.0f, 10000.0f, 3);
    const std::vector<float> zeros (4096, 0.0f);
    auto phasor = std::make_unique<Phasor>();
    phasor->prepare (2, sampleRate);
    PhasorParameters parameters;
    parameters.frequency = BlockParameterValue::ofBuffer (frequency.data());

    runBlocks (state, zeros, [&] (float* out, int n)
               { phasor->process (out, n, 0, parameters); });
}

// range (1) is the rate in percent: 100 takes every sample, 50 holds 33.
void bitCrusherReference (benchmark::State& state)
{
    const auto input = makeBenchSignal (4096, -1.0f, 1.0f, 4);
    const float rate = static_cast<float> (state.range (1)) * 0.01f;
    const float levels = 128.0f;
    // Rate 1 gives a hold of 0, so every sample is taken; rate 0.5 gives trunc (32) = 32, so each
    // taken sample is followed by 32 held ones, 33 in all.
    const float holdLength = std::trunc (64.0f - 64.0f * rate);
    // held and counter carry across blocks, so a hold can span a block boundary.
    float held = 0.0f, counter = 0.0f;

    runBlocks (state, input, [&] (float* x, int n)
               {
            for (int i = 0; i < n; ++i)
            {
                if (counter > 0.0f)
                {
                    counter -= 1.0f;
                }
                else
                {
                    // trunc rounds towards zero onto steps of 1/128, e.g. 0.3 gives trunc (38.4) /
                    // 128 = 38/128.
                    held = std::trunc (levels * x[i]) / levels;
                    counter = holdLength;
                }

                x[i] = held;
            } });
}

void bitCrusherOurs (benchmark::State& state)
{
    const auto input = makeBenchSignal (4096, -1.0f, 1.0f, 4);
    const float rate = static_cast<float> (state.range (1)) * 0.01f;
    BitCrusher crusher;
    crusher.prepare (2, sampleRate);

    // rate arrives as 1 or 0.5, the same fraction the reference derives from range (1).
    runBlocks (state, input, [&] (float* x, int n)
               { crusher.process (x, n, 0, 8.0f, rate); });
}

// The kernel's modulation source: transport, gate and curve per block.
void clockAndSequencerOurs (benchmark::State& state)
{
    // Registered as ours alone, so the report prints its time marked as having no reference.
    const auto n = static_cast<int> (state.range (0));
    Clock clock;
    CurveSequencer sequencer;
    clock.prepare (1, sampleRate);
    sequencer.prepare (1, sampleRate);
    sequencer.setSmoothSamples (480);

    // The sixteen steps cycle through the values 0, 0.2 .. 0.8 and the curves 0 .. 4.
    for (int s = 0; s < 16; ++s)
    {
        sequencer.setStepValue (s, static_cast<float> (s % 5) * 0.2f);
        sequencer.setStepCurve (s, s % 5);
    }

    std::vector<float> gate (static_cast<size_t> (n)), out (static_cast<size_t> (n));
    const std::vector<float> amount (static_cast<size_t> (n), 0.8f), randomness (static_cast<size_t> (n), 0.3f);
    // How far the transport moves per block at 128 BPM: 128 / 60 / 48000 × 512 ≈ 0.0228 beats.
    const double beatsPerBlock = 128.0 / 60.0 / sampleRate * n;
    double ppq = 0.0;

    for (auto _ : state)
    {
        // The transport is updated before rendering, so each block starts at the advanced ppq.
        clock.updateTransport (128.0, ppq, true);
        // The gate is zeroed before the clock renders its triggers into it, so each block starts
        // from silence.
        std::fill (gate.begin(), gate.end(), 0.0f);
        clock.renderSyncedTriggers (gate.data(), n, 0);
        sequencer.setTransport (128.0, ppq, 0);
        sequencer.render (gate.data(), amount.data(), randomness.data(), out.data(), n);
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
        // ppq keeps growing across iterations, so the sequencer steps through its pattern as it
        // would in playback.
        ppq += beatsPerBlock;
    }

    state.SetItemsProcessed (state.iterations() * n);
}

const std::vector<std::vector<int64_t>> blockOf512 { { 512 } };

// Runs during static initialisation, so every benchmark is registered before main calls into
// Google Benchmark.
const bool registered = []
{
    registerRatioPair ("Waveshaper", waveshaperReference, waveshaperOurs, blockOf512);
    registerRatioPair ("WaveshaperConstantDrive", waveshaperConstantReference, waveshaperConstantOurs, blockOf512);
    registerRatioPair ("Phasor", phasorReference, phasorOurs, blockOf512);
    // Two argument lists give two instances per side: block 512 at rate 100 and block 512 at rate
    // 50.
    registerRatioPair ("BitCrusher", bitCrusherReference, bitCrusherOurs, { { 512, 100 }, { 512, 50 } });
    benchmark::RegisterBenchmark ("ClockAndSequencer/ours", clockAndSequencerOurs)->Arg (512);
    return true;
}();
} // namespace
