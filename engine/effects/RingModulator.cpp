#include "RingModulator.h"

#include "Waveshaper.h"

#include <cstdint>
#include <cstring>

namespace
{
constexpr float twoPi = 6.283185307179586f;
constexpr int phasorShapeType = 9;
// Below this many samples a plain loop beats a dispatched vector call.
constexpr int shortRun = 64;

// True when every value is +0 or -0. On the bit patterns, so the loop
// vectorises.
bool allZero (const float* values, int numSamples)
{
    uint32_t magnitudes = 0;

    for (int i = 0; i < numSamples; ++i)
    {
        uint32_t bits;
        std::memcpy (&bits, values + i, sizeof (bits));
        magnitudes |= bits & 0x7fffffffu;
    }

    return magnitudes == 0;
}
} // namespace

RingModulator::RingModulator()
    : phasor (std::make_unique<Phasor>())
    , fine (allocFilledBuffer (0.0f))
    , upperFrequency (allocFilledBuffer (0.0f))
    , lowerFrequency (allocFilledBuffer (0.0f))
    , carrierLeft (allocFilledBuffer (0.0f))
    , carrierRight (allocFilledBuffer (0.0f))
    , work (allocFilledBuffer (0.0f))
{
    phasor->shaper->type = phasorShapeType;
    phasor->shaper->positiveSkew = true;
}

RingModulator::~RingModulator() = default;

void RingModulator::prepare (int numChannels, double sampleRate)
{
    Effect::prepare (numChannels, sampleRate);
    // One phasor channel per carrier, whatever the layout.
    phasor->prepare (2, sampleRate);
}

void RingModulator::mapParameters (int numSamples, const float* const* inputs)
{
    const float* m = inputs[modulationInput];
    const float* one = inputs[secondaryOneInput];
    const float* two = inputs[secondaryTwoInput];
    float* frequency = main.get();
    float* detune = fine.get();
    float* upper = upperFrequency.get();
    float* lower = lowerFrequency.get();

    for (int i = 0; i < numSamples; ++i)
    {
        frequency[i] = clampValue (10000.0f * m[i] * m[i] * m[i], 1.0f, 10000.0f);
        const float spread = 2.0f * one[i] - 1.0f;
        detune[i] = 500.0f * spread * spread * spread;
        upper[i] = frequency[i] + detune[i];
        lower[i] = frequency[i] - detune[i];
    }

    renderCarrier (upperFrequency.get(), 0, carrierLeft.get(), numSamples);

    // The second carrier's phase runs on even while unused, so blending it in
    // later starts from where it would have been.
    if (allZero (two, numSamples))
    {
        PhasorParameters parameters;
        parameters.frequency = BlockParameterValue::ofBuffer (lowerFrequency.get());
        phasor->process (work.get(), numSamples, 1, parameters);
        vectorCopy (carrierLeft.get(), carrierRight.get(), numSamples);
        return;
    }

    renderCarrier (lowerFrequency.get(), 1, carrierRight.get(), numSamples);

    float* right = carrierRight.get();
    const float* left = carrierLeft.get();

    for (int i = 0; i < numSamples; ++i)
        right[i] = (1.0f - two[i]) * left[i] + two[i] * right[i];
}

void RingModulator::renderCarrier (const float* frequency, int phasorChannel, float* carrier, int numSamples)
{
    PhasorParameters parameters;
    parameters.frequency = BlockParameterValue::ofBuffer (frequency);
    phasor->process (carrier, numSamples, phasorChannel, parameters);

    // A short block's scaling is cheaper as a plain loop than as a
    // dispatched call; both multiply the same way.
    if (numSamples >= shortRun)
        vectorMultiplyConstant (carrier, twoPi, carrier, numSamples);
    else
        for (int i = 0; i < numSamples; ++i)
            carrier[i] *= twoPi;

    vectorSin (carrier, carrier, numSamples);
}

void RingModulator::processChannel (float* buffer, int numSamples, int channel)
{
    const float* carrier = channel == 0 ? carrierLeft.get() : carrierRight.get();

    for (int i = 0; i < numSamples; ++i)
        buffer[i] *= carrier[i];
}

void RingModulator::reset()
{
    phasor->reset();
}
