#pragma once

#include "VectorPrimitives.h"

#include <cstdint>
#include <vector>

// Finds the samples of a sync signal at which an oscillator restarts.
//   mode 0 (pulses): every sample above 0 that is at least as large as all
//     later samples of the block (successive first maxima of the rest).
//   mode 1 (crossings): every sample where the signal (less 0.5 when centred)
//     passes from below 0 to 0 or above, including sample 0 when the previous
//     block ended below 0.
class SyncDetector
{
public:
    SyncDetector();

    // Fills positions (ascending) and returns their count; numSamples <= 4096.
    int detect (const float* sync, int numSamples);
    void reset() { lastSample = 0.0f; }

    bool centred = true;
    int mode = 0;
    std::vector<uint64_t> positions;
    WorkBuffer work;
    // Last (centred) sample of the previous block, for crossings at sample 0.
    float lastSample = 0.0f;

private:
    int detectPulses (const float* sync, int n);
    int detectCrossings (const float* sync, int n);
};
