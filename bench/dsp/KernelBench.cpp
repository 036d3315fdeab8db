/*
 * Measures the full sequencer kernel for every effect type at block sizes of 512 and 32 samples.
 * Each benchmark builds a kernel with a fixed patch through makeKernel and feeds it a looping test
 * signal with an advancing transport. The loop is timed with the thread's CPU clock. The resulting
 * real-time factor goes into a Google Benchmark counter and into the global table, whose
 * destructor prints a per-effect comparison of the two block sizes at exit.
 */
#include "BenchRatio.h"

#include "VorlenSequencerDSPKernel.h"
#include "VorlenSequencerParameterList.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The whole sequencer kernel per effect type at 48 kHz stereo, as a real-time
// factor (seconds of audio processed per second of CPU; counter "RTF"), for
// host blocks of 512 and of 32 samples. At exit a table compares the two:
// the cost per sample at 32 over the cost per sample at 512 shows per-block
// work that does not scale with the block.
namespace
{
using List = VorlenSequencerParameterList;

constexpr double sampleRate = 48000.0;
constexpr double tempo = 120.0;

// Indexed by effect type; each label names both the benchmark and its table row.
const std::array<const char*, VorlenSequencerDSPKernel::effectCount> effectLabels { "LowPass", "HighPass", "BandPass", "Volume", "Pan", "Pitch", "FrequencyShifter", "RingModulator", "Warmth", "Crusher", "Delay" };

// Counts only the calling thread's CPU time, so other threads and time spent descheduled are left
// out.
double threadCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double> (now.tv_sec) + static_cast<double> (now.tv_nsec) * 1.0e-9;
}

// Real-time factors by effect and block size, the last measurement of
// each (Google Benchmark's final, longest run).
struct RealTimeTable
{
    std::map<int, std::map<int, double>> factors;

    // Prints during static destruction, after main has returned and Google Benchmark's output is
    // done.
    ~RealTimeTable()
    {
        if (factors.empty())
            return;

        std::printf ("\nSequencer kernel, 48 kHz stereo: real-time factor (audio seconds per CPU second)\n");
        std::printf ("%-18s %14s %14s %22s\n", "effect", "RTF@512", "RTF@32", "cost/sample 32 vs 512");

        for (const auto& [effect, bySize] : factors)
        {
            const auto at512 = bySize.find (512);
            const auto at32 = bySize.find (32);

            // An effect is shown only when both block sizes were measured, e.g. not when a filter
            // ran just one of them.
            if (at512 == bySize.end() || at32 == bySize.end())
                continue;

            // RTF@512 / RTF@32 equals the cost per sample at 32 over the cost at 512: factors of
            // 400 and 200 give 2.00x, each sample costing twice as much in small blocks.
            std::printf ("%-18s %14.0f %14.0f %21.2fx\n", effectLabels[static_cast<size_t> (effect)], at512->second, at32->second, at512->second / at32->second);
        }
    }
};

// Each kernelBlocks run overwrites its own cell, so the last run for each effect and size is what
// gets printed.
RealTimeTable table;

// Channels, rate and parameters are set, the queued changes applied, and only then prepare is
// called.
std::unique_ptr<VorlenSequencerDSPKernel> makeKernel (int effectType)
{
    auto kernel = std::make_unique<VorlenSequencerDSPKernel>();
    kernel->channels = 2;
    kernel->sampleRate = sampleRate;
    kernel->nyquist = static_cast<float> (sampleRate / 2.0);
    kernel->inverseNyquist = 1.0f / kernel->nyquist;
    kernel->setRampSamples (static_cast<uint64_t> (std::floor (sampleRate * 0.019999999552965164)));

    // A busy but typical patch: every curve shape, some randomness, a
    // mix of dry and wet, the secondary parameters off their ends.
    kernel->setParameter (List::EffectType, static_cast<float> (effectType), 0);
    kernel->setParameter (List::SequencerRandomness, 20.0f, 0);
    kernel->setParameter (List::DryWet, 80.0f, 0);
    kernel->setParameter (List::SecondaryParameterOne, 0.6f, 0);
    kernel->setParameter (List::SecondaryParameterTwo, 0.3f, 0);
    kernel->setParameter (List::SecondaryParameterThree, 0.7f, 0);

    for (int step = 0; step < List::stepCount; ++step)
    {
        // (step × 7) mod 16 over 15 spreads the values over 0 .. 1, e.g. step 1 gives 7/15 and
        // step 3 gives 5/15; the curves cycle 0 .. 4.
        kernel->setParameter (List::stepValueIndex (step), static_cast<float> ((step * 7) % 16) / 15.0f, 0);
        kernel->setParameter (List::stepCurveIndex (step), static_cast<float> (step % 5), 0);
    }

    kernel->applyPendingParameterChanges();
    kernel->prepare();
    return kernel;
}

void kernelBlocks (benchmark::State& state, int effectType)
{
    vectorInit();
    const auto blockSize = static_cast<int> (state.range (0));
    auto kernel = makeKernel (effectType);

    const auto input = makeBenchSignal (48000, -0.5f, 0.5f);
    std::vector<float> left (static_cast<size_t> (blockSize)), right (static_cast<size_t> (blockSize));
    // The same two buffers serve as input and output, so the kernel works in place and each
    // block's input is copied in fresh.
    kernel->setInputChannel (0, 0, left.data());
    kernel->setInputChannel (0, 1, right.data());
    kernel->setOutputChannel (0, 0, left.data());
    kernel->setOutputChannel (0, 1, right.data());

    kernel->transport.tempo = tempo;
    kernel->transport.playing = true;
    int64_t position = 0;
    size_t readPosition = 0;

    const double cpuStart = threadCpuSeconds();

    for (auto _ : state)
    {
        // Wraps before running past the end of the signal: at 512, 93 blocks fit in 48000 samples
        // (47616), and the 94th starts again at 0.
        if (readPosition + static_cast<size_t> (blockSize) > input.size())
            readPosition = 0;

        std::copy (input.begin() + static_cast<std::ptrdiff_t> (readPosition), input.begin() + static_cast<std::ptrdiff_t> (readPosition) + blockSize, left.begin());
        std::copy (input.begin() + static_cast<std::ptrdiff_t> (readPosition), input.begin() + static_cast<std::ptrdiff_t> (readPosition) + blockSize, right.begin());
        readPosition += static_cast<size_t> (blockSize);

        // Converts the position in samples to beats: 48000 samples at 120 BPM is 1 second, or 2
        // beats.
        kernel->transport.ppqPosition = static_cast<double> (position) / sampleRate * tempo / 60.0;
        kernel->transport.timeInSamples = static_cast<double> (position);
        kernel->process (static_cast<uint64_t> (blockSize), 0, 0);
        position += blockSize;

        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
        benchmark::ClobberMemory();
    }

    const double cpuSeconds = threadCpuSeconds() - cpuStart;
    const double audioSeconds = static_cast<double> (state.iterations()) * blockSize / sampleRate;

    // An iteration-invariant rate: Google Benchmark multiplies blockSize / sampleRate by the
    // iteration count and divides by the run's time, which gives audio seconds per second.
    state.counters["RTF"] = benchmark::Counter (static_cast<double> (blockSize) / sampleRate, benchmark::Counter::kIsIterationInvariantRate);

    // Guards the division; when no CPU time was measured, no factor is stored.
    if (cpuSeconds > 0.0)
        table.factors[effectType][blockSize] = audioSeconds / cpuSeconds;
}

bool registerKernelBenchmarks()
{
    for (int effectType = 0; effectType < VorlenSequencerDSPKernel::effectCount; ++effectType)
    {
        const std::string name = std::string ("Kernel/") + effectLabels[static_cast<size_t> (effectType)];
        // effectType is captured by value, so each lambda keeps its own effect after the loop
        // moves on.
        benchmark::RegisterBenchmark (name.c_str(), [effectType] (benchmark::State& state)
                                      { kernelBlocks (state, effectType); })
            ->Arg (512)
            ->Arg (32);
    }

    return true;
}

// Initialising a namespace-scope static registers the benchmarks before main runs.
const bool kernelBenchmarksRegistered = registerKernelBenchmarks();
} // namespace
