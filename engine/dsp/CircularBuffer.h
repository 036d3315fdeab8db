#pragma once

#include <memory>

// The storage of one delay channel. Positions 4 .. L+3 hold the last L samples
// written; positions 0..3 repeat positions L..L+3 so that a reader can look
// three samples back from position 4 without wrapping.
class CircularBuffer
{
public:
    // Sizes the buffer for maxMs at sampleRate and silences it: L is the
    // sample count rounded up to a multiple of 4, plus 64 (the readers' least
    // distance), and never below minimumLength. Allocates: call outside
    // processing.
    void allocate (float newSampleRate, float newMaxMs);

    // Zeroes the samples; positions are kept.
    void clear();

    // Appends n samples (n <= L) at the write position, wrapping at L + 4.
    // Non-finite samples are stored as 0 so that they cannot circulate in a
    // feedback loop for ever.
    void write (const float* src, int n);

    bool isAllocated() const { return allocated; }
    int getLength() const { return length; }
    int getWritePosition() const { return writePos; }
    const float* getSamples() const { return samples.get(); }
    float getSampleRate() const { return sampleRate; }
    float getMaxMs() const { return maxMs; }

    // A reader handles whole blocks of up to 4096 samples with one wrap of
    // its positions in each direction; that needs this much storage.
    static constexpr int minimumLength = 4096 + 128;

private:
    void writeRun (const float* src, int position, int n);

    float sampleRate = 0.0f;
    float maxMs = 0.0f;
    int length = 0;
    std::unique_ptr<float[]> samples;
    int writePos = 0;
    int allocatedLength = 0;
    bool allocated = false;
};
