#include "ParameterRamp.h"

#include <cmath>

ParameterRamp::ParameterRamp()
    : buffer (allocFilledBuffer (0.0f))
{
}

void ParameterRamp::setTarget (float value, uint64_t rampSamples, bool roundToInteger)
{
    lastSetValue = value;

    if (roundToInteger)
        value = std::trunc (std::round (value));

    if (rampSamples > 0)
    {
        // Continue from the current value rather than from the old target, so
        // a change in the middle of a ramp never jumps.
        step = (float (remainingSamples) * step + target - value) / float (rampSamples);
    }
    else
    {
        lastSetValue = value;
        step = 0.0f;
        steady = false;
    }

    target = value;
    remainingSamples = rampSamples;
}

void ParameterRamp::settle()
{
    target = lastSetValue;
    step = 0.0f;
    remainingSamples = 0;
    steady = false;
}
