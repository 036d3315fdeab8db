/*
 * Sizes a channel's stored input for maxMs at the sample rate and sets both readers to linear
 * interpolation at that rate; clear empties only the stored audio.
 */
#include "PitchShifterChannel.h"

PitchShifterChannel::PitchShifterChannel (float sampleRate, float maxMs)
    : tapA (allocFilledBuffer (0.0f))
    , tapB (allocFilledBuffer (0.0f))
{
    buffer.allocate (sampleRate, maxMs);

    for (auto* reader : { &readerA, &readerB })
    {
        reader->setReadPosition (4);
        reader->setSampleRate (sampleRate);
        reader->setInterpolation (DelayReader::linear);
    }
}

void PitchShifterChannel::clear()
{
    buffer.clear();
}
