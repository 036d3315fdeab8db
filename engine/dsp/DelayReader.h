#pragma once

#include "VectorPrimitives.h"

class CircularBuffer;

// Reads a CircularBuffer at a per-sample delay, whole blocks at a time. The
// read for output i lies at least 64 samples behind position readPos + i (the
// slot where input i is, or will be, written): with cubic interpolation the
// sample read is d + 65 samples before that input, with linear d + 64, where
// d is the delay in samples limited to [64, L - n].
class DelayReader
{
public:
    enum Interpolation
    {
        linear = 1,
        cubic = 2
    };

    DelayReader();

    void setSampleRate (float newSampleRate) { sampleRate = newSampleRate; }
    void setInterpolation (int newInterpolation) { interpolation = newInterpolation; }
    void setReadPosition (int newReadPos) { readPos = newReadPos; }

    float getSampleRate() const { return sampleRate; }
    int getInterpolation() const { return interpolation; }
    int getReadPosition() const { return readPos; }

    // out[i] = buffer delayed by delaySeconds[i]; n <= 4096. Advances the read
    // position by n. Outputs silence when the buffer is not allocated.
    void read (const float* delaySeconds, float* out, const CircularBuffer& buffer, int n);

    static constexpr float minDelaySamples = 64.0f;

private:
    void limitDelays (const float* delaySeconds, int n, float maxDelay);
    void readCubic (float* out, const float* samples, int length, int n);
    void readLinear (float* out, const float* samples, int length, int n);

    WorkBuffer delaySamples;
    WorkBuffer fractions;
    WorkBuffer weights;
    WorkBuffer tap0, tap1, tap2, tap3;
    std::unique_ptr<int[]> positions;
    int readPos = 4;
    int interpolation = cubic;
    float sampleRate = 44100.0f;
};
