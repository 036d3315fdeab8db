#pragma once

#include "CircularBuffer.h"
#include "DelayReader.h"
#include "VectorPrimitives.h"

// The per-channel state of a PitchShifter: the sweep phase carried across
// blocks and two delay taps, linear readers of one stored input (both taps
// read the same signal, so they share its storage).
class PitchShifterChannel
{
public:
    PitchShifterChannel (float sampleRate, float maxMs);

    // Silences the audio; phase and positions are kept.
    void clear();

    float phase = 0.0f;
    WorkBuffer tapA;
    WorkBuffer tapB;
    CircularBuffer buffer;
    DelayReader readerA;
    DelayReader readerB;
};
