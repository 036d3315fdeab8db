#pragma once

#include <cstdint>

// Base of every signal component: knows its sample rate and channel count and
// can be prepared (sizing per-channel state) and reset (clearing it). Blocks
// process at most workBufferSize samples per call and never allocate while
// processing.
class ProcessBlock
{
public:
    virtual ~ProcessBlock() = default;

    virtual void prepare (int numChannels, double newSampleRate)
    {
        channels = numChannels;
        sampleRate = newSampleRate;
    }

    virtual void reset() {}

    double sampleRate = 44100.0;
    int channels = 2;
    // Coefficient-update or sub-block interval for blocks that use one.
    uint64_t blockSize = 64;
};

// One parameter slot of a block: a constant, or per-sample values of the
// current block (not owned).
struct BlockParameterValue
{
    float constant = 0.0f;
    const float* buffer = nullptr;
    bool usesBuffer = false;

    float at (int i) const noexcept { return usesBuffer ? buffer[i] : constant; }

    static BlockParameterValue ofConstant (float value) noexcept { return { value, nullptr, false }; }
    static BlockParameterValue ofBuffer (const float* values) noexcept { return { 0.0f, values, true }; }
};

// A block whose processing takes a record of possibly time-varying parameters.
// Processes one channel in place; channel is below the count given to prepare.
template <typename Parameters>
class MultiChannelProcessBlock : public ProcessBlock
{
public:
    virtual void process (float* buffer, int numSamples, int channel, const Parameters& parameters) = 0;
};
