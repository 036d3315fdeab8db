#pragma once

#include "CircularBuffer.h"
#include "DelayReader.h"
#include "VectorPrimitives.h"

// The per-channel state of a PitchShifter: the sweep phase carried across
// blocks and two delay taps, each with its own storage and linear reader.
class PitchShifterChannel
{
public:
    PitchShifterChannel (float sampleRate, float maxMs);

    // Silences the audio; phase and positions are kept.
    void clear();

    float phase = 0.0f;
    WorkBuffer tapA;
    WorkBuffer tapB;
    CircularBuffer bufferA;
    CircularBuffer bufferB;
    DelayReader readerA;
    DelayReader readerB;
};
