#pragma once

#include <benchmark/benchmark.h>

// Runs the registered benchmarks with Google Benchmark's console output,
// then prints a table of reference / ours ratios for the benchmarks named
// "<Group>/reference/<args>" and "<Group>/ours/<args>" (above 1 means ours is
// faster). With --benchmark_repetitions the medians are compared; otherwise
// the fastest run of each. Other benchmarks are listed with their times.
int runBenchmarksWithRatios (int argc, char** argv);
