#include "SyncDetector.h"

#include <algorithm>
#include <limits>

SyncDetector::SyncDetector()
    : positions (static_cast<size_t> (workBufferSize), 0)
    , work (allocFilledBuffer (0.0f))
{
}

int SyncDetector::detect (const float* sync, int numSamples)
{
    if (sync == nullptr || numSamples <= 0)
        return 0;

    const int n = std::min (numSamples, workBufferSize);
    return mode == 0 ? detectPulses (sync, n) : detectCrossings (sync, n);
}

int SyncDetector::detectPulses (const float* sync, int n)
{
    // Taking the first maximum of the rest of the block again and again picks
    // exactly the positive samples that are at least as large as everything
    // after them. One backward pass finds them without the quadratic rescans.
    int count = 0;
    float laterMax = -std::numeric_limits<float>::infinity();

    for (int i = n - 1; i >= 0; --i)
    {
        const float x = sync[i];

        if (x >= laterMax)
        {
            if (x > 0.0f)
                positions[static_cast<size_t> (count++)] = static_cast<uint64_t> (i);

            laterMax = x;
        }
    }

    std::reverse (positions.begin(), positions.begin() + count);
    return count;
}

int SyncDetector::detectCrossings (const float* sync, int n)
{
    const float centre = centred ? 0.5f : 0.0f;
    float previous = lastSample;
    int count = 0;

    for (int i = 0; i < n; ++i)
    {
        const float x = sync[i] - centre;

        if (previous < 0.0f && x >= 0.0f)
            positions[static_cast<size_t> (count++)] = static_cast<uint64_t> (i);

        previous = x;
    }

    lastSample = previous;
    return count;
}
