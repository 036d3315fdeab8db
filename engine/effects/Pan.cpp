/*
 * Turns the modulation into a gain per channel and sample, then scales each channel by its own
 * gain.
 */
#include "Pan.h"

Pan::Pan()
    : leftGain (allocFilledBuffer (1.0f))
    , rightGain (allocFilledBuffer (1.0f))
{
}

void Pan::mapParameters (int numSamples, const float* const* inputs)
{
    const float* m = inputs[modulationInput];
    float* pan = main.get();
    float* left = leftGain.get();
    float* right = rightGain.get();

    for (int i = 0; i < numSamples; ++i)
    {
        pan[i] = 2.0f * m[i] - 1.0f;
        // pan -1 is hard left: channel 0 stays at unity, channel 1 is silent.
        left[i] = 1.0f - clampValue (pan[i], 0.0f, 1.0f);
        // Example: m 0.75 gives pan 0.5, so the left gain is 0.5 and the right gain stays 1.
        right[i] = 1.0f + clampValue (pan[i], -1.0f, 0.0f);
    }
}

void Pan::processChannel (float* buffer, int numSamples, int channel)
{
    const float* gain = channel == 0 ? leftGain.get() : rightGain.get();

    for (int i = 0; i < numSamples; ++i)
        buffer[i] *= gain[i];
}
