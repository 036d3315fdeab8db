/*
 * Default behaviour for every effect: mapParameters copies the modulation into main, and
 * processChannels runs processChannel over the channels in order.
 */
#include "Effect.h"

Effect::Effect()
    : main (allocFilledBuffer (0.0f))
{
}

void Effect::prepare (int numChannels, double)
{
    channels = numChannels;
}

void Effect::mapParameters (int numSamples, const float* const* inputs)
{
    vectorCopy (inputs[modulationInput], main.get(), numSamples);
}

void Effect::processChannels (float* const* buffers, int numChannels, int numSamples)
{
    for (int channel = 0; channel < numChannels; ++channel)
        processChannel (buffers[channel], numSamples, channel);
}
