#pragma once

#include "ProcessBlock.h"

#include <vector>

// Reduces amplitude resolution and effective sample rate: each new sample is
// truncated to 2^(bits - 1) levels and then held for a number of samples set by
// the rate (every sample at rate 1, every 65th at rate 0).
class BitCrusher : public ProcessBlock
{
public:
    BitCrusher() = default;

    void prepare (int numChannels, double newSampleRate) override;
    void reset() override;

    // In place; bits 1..16 and rate 0..1 hold for the whole block. Bits 16 at
    // rate 1 leaves the buffer untouched.
    void process (float* buffer, int numSamples, int channel, float bits, float rate);

    // The value being held and the samples still to hold, per channel.
    std::vector<float> held;
    std::vector<float> holdCounters;

private:
    // 2^(bits - 1), kept for the bits it was computed from: every channel of
    // a block, and every block while the depth holds, asks for the same.
    float levelsFor (float bits);

    float cachedBits = 1.0f;
    float cachedLevels = 1.0f;
};
