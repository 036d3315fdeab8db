#include "FreqShifter.h"

FreqShifter::FreqShifter()
    : shifter (std::make_unique<FrequencyShifter>())
    , leftShift (allocFilledBuffer (0.0f))
    , rightShift (allocFilledBuffer (0.0f))
{
}

FreqShifter::~FreqShifter() = default;

void FreqShifter::prepare (int numChannels, double sampleRate)
{
    Effect::prepare (numChannels, sampleRate);
    shifter->prepare (numChannels, sampleRate);
}

void FreqShifter::mapParameters (int numSamples, const float* const* inputs)
{
    const float* m = inputs[modulationInput];
    const float* one = inputs[secondaryOneInput];
    const float* two = inputs[secondaryTwoInput];
    float* base = main.get();
    float* left = leftShift.get();
    float* right = rightShift.get();

    for (int i = 0; i < numSamples; ++i)
    {
        const float offset = 2.0f * m[i] - 1.0f;
        base[i] = 1000.0f * offset * offset;
        const float spread = 2.0f * one[i] - 1.0f;
        const float fine = 500.0f * spread * spread * spread;
        left[i] = base[i] + fine;
        right[i] = (1.0f - two[i]) * left[i] + two[i] * (base[i] - fine);
    }
}

void FreqShifter::processChannel (float* buffer, int numSamples, int channel)
{
    shifter->processChannel (buffer, numSamples, channel, channel == 0 ? leftShift.get() : rightShift.get());
}

void FreqShifter::reset()
{
    shifter->reset();
}
