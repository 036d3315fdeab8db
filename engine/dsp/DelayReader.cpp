#include "DelayReader.h"

#include "CircularBuffer.h"

#include <algorithm>

DelayReader::DelayReader()
    : delaySamples (allocFilledBuffer (0.0f))
    , fractions (allocFilledBuffer (0.0f))
    , weights (allocFilledBuffer (0.0f))
    , tap0 (allocFilledBuffer (0.0f))
    , tap1 (allocFilledBuffer (0.0f))
    , tap2 (allocFilledBuffer (0.0f))
    , tap3 (allocFilledBuffer (0.0f))
    , positions (std::make_unique<int[]> (static_cast<size_t> (workBufferSize)))
{
}

void DelayReader::limitDelays (const float* delaySeconds, int n, float maxDelay)
{
    float* d = delaySamples.get();
    const float rate = sampleRate;

    for (int i = 0; i < n; ++i)
    {
        // Written so that NaN falls to the minimum: a bad time never moves a
        // read outside the buffer.
        const float wanted = delaySeconds[i] * rate;
        const float atLeast = wanted > minDelaySamples ? wanted : minDelaySamples;
        d[i] = atLeast < maxDelay ? atLeast : maxDelay;
    }
}

void DelayReader::read (const float* delaySeconds, float* out, const CircularBuffer& buffer, int n)
{
    if (out == nullptr || n < 1)
        return;

    n = std::min (n, workBufferSize);

    if (! buffer.isAllocated() || delaySeconds == nullptr)
    {
        vectorZero (out, n);
        return;
    }

    const int length = buffer.getLength();

    // Integer division is slow next to a short block; the position is
    // normally already in range and needs it only after a change of buffer.
    if (readPos < 0 || readPos >= length)
        readPos = ((readPos % length) + length) % length;

    // The upper limit keeps every tap inside the storage with a single wrap:
    // a read may not reach back past the samples the buffer still holds.
    const auto maxDelay = static_cast<float> (length - std::max (n, 68));
    limitDelays (delaySeconds, n, maxDelay);

    if (interpolation == linear)
        readLinear (out, buffer.getSamples(), length, n);
    else
        readCubic (out, buffer.getSamples(), length, n);

    readPos += n;

    if (readPos >= length)
        readPos %= length;
}

void DelayReader::readCubic (float* out, const float* samples, int length, int n)
{
    const float* d = delaySamples.get();
    float* t = fractions.get();
    float* c = weights.get();
    int* pos = positions.get();
    const int base = readPos - 64;

    // Positions and weights for the whole block; positions wrap into 4 .. L+3
    // so that three samples back stay inside the buffer (0..3 mirror L..L+3).
    for (int i = 0; i < n; ++i)
    {
        const int whole = static_cast<int> (d[i]);
        t[i] = d[i] - static_cast<float> (whole);
        c[i] = t[i] * -0.1666667f + 0.1666667f;

        int p = base + i - whole;
        p += p < 4 ? length : 0;
        p -= p >= length + 4 ? length : 0;
        pos[i] = p;
    }

    float* x0 = tap0.get();
    float* x1 = tap1.get();
    float* x2 = tap2.get();
    float* x3 = tap3.get();

    for (int i = 0; i < n; ++i)
    {
        const float* s = samples + pos[i];
        x0[i] = s[0];
        x1[i] = s[-1];
        x2[i] = s[-2];
        x3[i] = s[-3];
    }

    // Third-order Lagrange interpolation between x1 and x2.
    for (int i = 0; i < n; ++i)
    {
        const float step = x2[i] - x1[i];
        const float curve = (2.0f * x0[i] - 3.0f * x1[i] + x3[i]) + t[i] * (x3[i] - x0[i] - 3.0f * step);
        out[i] = x1[i] + t[i] * (step - c[i] * curve);
    }
}

void DelayReader::readLinear (float* out, const float* samples, int length, int n)
{
    const float* d = delaySamples.get();
    float* t = fractions.get();
    int* pos = positions.get();
    const int base = readPos - 64 - 1;

    // The read point lies between slot p (older, weight t) and slot p + 1;
    // p wraps into 3 .. L+2 so both slots are inside the buffer.
    for (int i = 0; i < n; ++i)
    {
        const int whole = static_cast<int> (d[i]);
        t[i] = d[i] - static_cast<float> (whole);

        int p = base + i - whole;
        p += p < 3 ? length : 0;
        p -= p >= length + 3 ? length : 0;
        pos[i] = p;
    }

    float* older = tap0.get();
    float* newer = tap1.get();

    for (int i = 0; i < n; ++i)
    {
        older[i] = samples[pos[i]];
        newer[i] = samples[pos[i] + 1];
    }

    for (int i = 0; i < n; ++i)
        out[i] = newer[i] + t[i] * (older[i] - newer[i]);
}
