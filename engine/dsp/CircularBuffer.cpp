/*
 * Keeps a ring of delay samples behind four guard positions. allocate sizes and zeroes the storage
 * and must come before write and clear. write copies samples in chunks, stores non-finite ones as
 * zero, and refreshes the guard copy on each wrap.
 */
#include "CircularBuffer.h"

#include <algorithm>
#include <cmath>

namespace
{
// Keeps the storage far below the int range for absurd rates or times.
constexpr float maximumSamples = 16777216.0f;
} // namespace

void CircularBuffer::allocate (float newSampleRate, float newMaxMs)
{
    sampleRate = newSampleRate;
    maxMs = newMaxMs;

    float wanted = std::trunc (newSampleRate * newMaxMs * 0.001f);

    // This test also catches NaN, not only counts below one.
    if (! (wanted >= 1.0f))
        wanted = 1.0f;

    const int samplesWanted = static_cast<int> (std::min (wanted, maximumSamples));
    // Example: 48000 Hz and 100 ms want 4800 samples, which gives L = 4864 and 4868 floats.
    length = std::max ((samplesWanted + 3) / 4 * 4 + 64, minimumLength);
    allocatedLength = length + 4;
    samples = std::make_unique<float[]> (static_cast<size_t> (allocatedLength));
    writePos = 4;
    allocated = true;
}

void CircularBuffer::clear()
{
    if (allocated)
        std::fill (samples.get(), samples.get() + allocatedLength, 0.0f);
}

void CircularBuffer::writeRun (const float* src, int position, int n)
{
    float* dst = samples.get() + position;

    for (int i = 0; i < n; ++i)
    {
        // x - x is 0 only for finite x.
        const float x = src[i];
        dst[i] = (x - x == 0.0f) ? x : 0.0f;
    }
}

void CircularBuffer::write (const float* src, int n)
{
    if (! allocated || src == nullptr)
        return;

    while (n > 0)
    {
        const int count = std::min (n, length);
        const int end = writePos + count;

        // Example with L = 4864: writePos 4860 and 10 samples put 8 at 4860..4867 and 2 at 4 and
        // 5, refresh the guard, and leave writePos at 6.
        if (end > length + 4)
        {
            const int first = length + 4 - writePos;
            writeRun (src, writePos, first);
            writeRun (src + first, 4, count - first);
            std::copy (samples.get() + length, samples.get() + length + 4, samples.get());
            writePos = end - length;
        }
        else
        {
            writeRun (src, writePos, count);
            writePos = end;
        }

        src += count;
        n -= count;
    }
}
