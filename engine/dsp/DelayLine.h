#pragma once

#include "CircularBuffer.h"
#include "DelayReader.h"
#include "ProcessBlock.h"
#include "VectorPrimitives.h"

#include <memory>
#include <vector>

struct DelayLineParameters
{
    BlockParameterValue time; // ms
    BlockParameterValue feedback; // factor
    bool writeToLine = true;
    bool passDelayed = false;
};

// A multichannel delay with feedback and a per-sample time, cubic
// interpolation. Reads come before the write in each call, and a read lies at
// least 129 samples behind the input, so calls of up to 64 samples see only
// samples written by earlier calls.
//
// With writeToLine set the line takes input + delayed x feedback and outputs
// the delayed signal; otherwise it outputs what it would have written.
class DelayLine : public MultiChannelProcessBlock<DelayLineParameters>
{
public:
    explicit DelayLine (float maxMs);
    ~DelayLine() override;

    // Re-creates every channel's buffer (sized for maxMs) and reader; earlier
    // content is lost. Allocates.
    void prepare (int numChannels, double newSampleRate) override;
    // Silences the buffers without moving the positions.
    void reset() override;
    void process (float* buffer, int numSamples, int channel, const DelayLineParameters& parameters) override;

    // Hook on the delayed signal before the feedback gain is applied.
    virtual void processFeedback (float* work, int numSamples, int channel);

    // A channel's storage and reader, for callers that route the lines
    // themselves (ping-pong). channel is below the prepared channel count.
    CircularBuffer& getBuffer (int channel) { return *buffers[(size_t) channel]; }
    DelayReader& getReader (int channel) { return *readers[(size_t) channel]; }

    float getMaxMs() const { return maxMs; }

private:
    float maxMs;
    std::vector<std::unique_ptr<CircularBuffer>> buffers;
    std::vector<std::unique_ptr<DelayReader>> readers;
    WorkBuffer delayed;
    WorkBuffer work;
};
