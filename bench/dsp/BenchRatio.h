#pragma once

// Ratio benchmarks for dsp_bench.
//
// Every figure of the signal core is reported against a reference measured in
// the same run, so results from different machines and loads compare.
//
// Naming. Each benchmark is called "<Group>/<Variant>", followed by Google
// Benchmark's own argument suffixes ("/512", "/4096/2", ...). The variant is
//   reference  the plain std:: loop or the juce::dsp counterpart
//   ours       this system's code
// bench/common/RatioReporter (the main of dsp_bench and plugin_bench) pairs "<Group>/reference/<args>" with
// "<Group>/ours/<args>" once all benchmarks have run and prints a table:
//   <Group>/<args>: reference <t> ns / ours <t> ns = <ratio>x
// Ratios above 1 mean ours is faster. Benchmarks with another variant name are
// listed without a ratio. Times are CPU time per iteration; with
// --benchmark_repetitions the median is used. The console format is fixed;
// for machine-readable results add --benchmark_out=<file>
// --benchmark_out_format=json.
//
// Registering. Either plainly, with the variant in the name:
//   BENCHMARK (referenceTanh)->Name ("Tanh/reference")->Arg (512);
//   BENCHMARK (oursTanh)->Name ("Tanh/ours")->Arg (512);
// or both halves at once with the same argument lists:
//   static const bool tanhRegistered = registerRatioPair ("Tanh", referenceTanh, oursTanh, { { 512 }, { 4096 } });
// Bodies take benchmark::State& as usual; keep results alive with
// benchmark::DoNotOptimize / benchmark::ClobberMemory.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

// Registers "<group>/reference" and "<group>/ours", each with every argument
// list in arguments (one benchmark instance per list). Returns true so it can
// initialise a static at namespace scope.
template <typename Reference, typename Ours>
bool registerRatioPair (const std::string& group, Reference&& reference, Ours&& ours, const std::vector<std::vector<int64_t>>& arguments)
{
    auto* referenceBenchmark = benchmark::RegisterBenchmark ((group + "/reference").c_str(), std::forward<Reference> (reference));
    auto* oursBenchmark = benchmark::RegisterBenchmark ((group + "/ours").c_str(), std::forward<Ours> (ours));

    for (const auto& list : arguments)
    {
        referenceBenchmark->Args (list);
        oursBenchmark->Args (list);
    }

    return true;
}

// Deterministic uniform test signal in [low, high], the same on every run.
inline std::vector<float> makeBenchSignal (std::size_t length, float low, float high, unsigned seed = 1)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> distribution (low, high);
    std::vector<float> signal (length);

    for (auto& value : signal)
        value = distribution (generator);

    return signal;
}
