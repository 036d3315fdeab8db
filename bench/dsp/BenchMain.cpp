// The main of dsp_bench (naming convention in BenchRatio.h).

#include "RatioReporter.h"

int main (int argc, char** argv)
{
    return runBenchmarksWithRatios (argc, argv);
}
