#pragma once

#include "VectorPrimitives.h"

#include <cstdint>

// Linear per-sample ramp of one smoothed parameter. The current value is
// target + remainingSamples * step (the step counts backwards), so a new
// target continues from wherever the ramp is. Touched only by the thread
// that owns the kernel's parameter state (the audio thread while running).
class ParameterRamp
{
public:
    ParameterRamp();

    // Heads for value over rampSamples samples, starting from the ramp's
    // current value; 0 samples jumps (the next block refills the buffer).
    void setTarget (float value, uint64_t rampSamples, bool roundToInteger);

    // Puts the ramp at rest on lastSetValue.
    void settle();

    float getCurrentValue() const noexcept { return target + float (remainingSamples) * step; }

    // The last value handed to the ramp, before integer rounding.
    float lastSetValue = 0.0f;
    float target = 0.0f;
    float step = 0.0f;
    uint64_t remainingSamples = 0;
    // Raised to ask for a retarget to lastSetValue at the next block start.
    int32_t requestCount = 0;
    int32_t appliedCount = 0;
    // True once buffer holds target for lastBlockSize samples.
    bool steady = false;
    uint64_t lastBlockSize = 0;
    // Per-sample values of the current block.
    WorkBuffer buffer;
    const uint64_t capacity = workBufferSize;
};
