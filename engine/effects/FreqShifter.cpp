/*
 * Maps the modulation and secondaries One and Two to a shift in hertz per channel, once per block,
 * and hands both shifts to the frequency shifter. Exactly two channels are processed as a pair;
 * any other count is processed one channel at a time.
 */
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
    if (numSamples < 1)
        return;

    // The shifter holds one shift per block, taken from the block's first
    // sample, so only that sample is mapped.
    const float offset = 2.0f * inputs[modulationInput][0] - 1.0f;
    // Example: m 0.75 gives offset 0.5 and base 250 Hz, while m 0 and m 1 both give 1000 Hz.
    const float base = 1000.0f * offset * offset;
    const float spread = 2.0f * inputs[secondaryOneInput][0] - 1.0f;
    const float fine = 500.0f * spread * spread * spread;
    const float two = inputs[secondaryTwoInput][0];

    main[0] = base;
    leftShift[0] = base + fine;
    // Two 0 keeps the right shift equal to the left one; Two 1 gives base - fine, mirroring the
    // offset.
    rightShift[0] = (1.0f - two) * leftShift[0] + two * (base - fine);
}

void FreqShifter::processChannel (float* buffer, int numSamples, int channel)
{
    // Every channel other than 0 uses the right shift.
    shifter->processChannel (buffer, numSamples, channel, channel == 0 ? leftShift.get() : rightShift.get());
}

void FreqShifter::processChannels (float* const* buffers, int numChannels, int numSamples)
{
    if (numChannels != 2)
    {
        Effect::processChannels (buffers, numChannels, numSamples);
        return;
    }

    shifter->processChannelPair (buffers[0], buffers[1], numSamples, leftShift.get(), rightShift.get());
}

void FreqShifter::reset()
{
    shifter->reset();
}
