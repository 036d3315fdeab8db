/*
 * Cubes the modulation into a gain per sample and multiplies every channel by it; m 0.5 gives a
 * gain of 0.125.
 */
#include "Volume.h"

Volume::Volume() = default;

void Volume::mapParameters (int numSamples, const float* const* inputs)
{
    const float* m = inputs[modulationInput];
    float* gain = main.get();

    for (int i = 0; i < numSamples; ++i)
        gain[i] = m[i] * m[i] * m[i];
}

void Volume::processChannel (float* buffer, int numSamples, int)
{
    const float* gain = main.get();

    for (int i = 0; i < numSamples; ++i)
        buffer[i] *= gain[i];
}
