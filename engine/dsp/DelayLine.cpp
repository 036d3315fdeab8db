/*
 * Delays each channel separately. The millisecond time becomes seconds, the channel's cubic reader
 * fetches the delayed block, and input plus delayed times feedback (passed through processFeedback
 * first) is written to the line while the delayed block is output. Without writeToLine, the block
 * that would have been written is output instead. prepare must run first; a channel outside the
 * prepared count is left untouched.
 */
#include "DelayLine.h"

#include <algorithm>

DelayLine::DelayLine (float maxMsToUse)
    : maxMs (maxMsToUse)
    , delayed (allocFilledBuffer (0.0f))
    , work (allocFilledBuffer (0.0f))
{
}

DelayLine::~DelayLine() = default;

void DelayLine::prepare (int numChannels, double newSampleRate)
{
    ProcessBlock::prepare (std::max (numChannels, 0), newSampleRate);

    buffers.clear();
    readers.clear();

    for (int c = 0; c < channels; ++c)
    {
        auto buffer = std::make_unique<CircularBuffer>();
        buffer->allocate (static_cast<float> (sampleRate), maxMs);
        buffers.push_back (std::move (buffer));

        auto reader = std::make_unique<DelayReader>();
        reader->setReadPosition (4);
        reader->setInterpolation (DelayReader::cubic);
        reader->setSampleRate (static_cast<float> (sampleRate));
        readers.push_back (std::move (reader));
    }
}

void DelayLine::reset()
{
    for (auto& buffer : buffers)
        buffer->clear();
}

// The default hook leaves the delayed copy unchanged.
void DelayLine::processFeedback (float*, int, int)
{
}

void DelayLine::process (float* buffer, int numSamples, int channel, const DelayLineParameters& parameters)
{
    if (buffer == nullptr || numSamples < 1 || channel < 0 || channel >= static_cast<int> (buffers.size()))
        return;

    // Only the first workBufferSize samples are processed; the rest of buffer keeps its input.
    const int n = std::min (numSamples, workBufferSize);
    auto& line = *buffers[(size_t) channel];
    auto& reader = *readers[(size_t) channel];
    float* w = work.get();
    float* d = delayed.get();
    const float* input = buffer;

    // Converts milliseconds to seconds, which the reader scales by its sample rate: 250 ms becomes
    // 0.25 s.
    if (parameters.time.usesBuffer && parameters.time.buffer != nullptr)
        vectorMultiplyConstant (parameters.time.buffer, 0.001f, w, n);
    else
        vectorSet (parameters.time.constant * 0.001f, w, n);

    reader.read (w, d, line, n);

    const float* lineInput = input;

    if (parameters.time.usesBuffer && parameters.feedback.buffer != nullptr)
    {
        // A per-sample time takes the feedback buffer whenever one is given.
        vectorCopy (d, w, n);
        processFeedback (w, n, channel);
        multiplyAdd (w, parameters.feedback.buffer, input, w, n);
        lineInput = w;
    }
    else
    {
        const bool feedbackBuffer = parameters.feedback.usesBuffer && parameters.feedback.buffer != nullptr;
        // With a constant time, a feedback buffer's first sample sets the feedback for the whole
        // block.
        const float feedback = feedbackBuffer ? parameters.feedback.buffer[0] : parameters.feedback.constant;

        // A per-sample time without a feedback buffer writes the plain input, with no feedback.
        if (! parameters.time.usesBuffer && feedback != 0.0f)
        {
            vectorCopy (d, w, n);
            processFeedback (w, n, channel);
            multiplyScalarAdd (w, feedback, input, w, n);
            lineInput = w;
        }
        else if (parameters.passDelayed)
        {
            lineInput = d;
        }
    }

    if (parameters.writeToLine)
    {
        line.write (lineInput, n);
        // d was read before the write, so this call's write never reaches this call's output.
        vectorCopy (d, buffer, n);
    }
    else if (lineInput != buffer)
    {
        vectorCopy (lineInput, buffer, n);
    }
}
