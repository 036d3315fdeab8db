#include "Saturator.h"

#include <cmath>

namespace
{
constexpr float outputGain = 0.3f;
} // namespace

Saturator::Saturator()
    : preGain (allocFilledBuffer (1.0f))
    , slope (allocFilledBuffer (0.5f))
    , normaliser (allocFilledBuffer (1.0f))
{
}

Saturator::~Saturator() = default;

void Saturator::mapParameters (int numSamples, const float* const* inputs)
{
    Effect::mapParameters (numSamples, inputs);

    const float* one = inputs[secondaryOneInput];
    float* gain = preGain.get();

    for (int i = 0; i < numSamples; ++i)
    {
        const float base = 1.0f + one[i];
        gain[i] = base * base * base;
    }

    mapDrive (numSamples, main.get());
}

void Saturator::mapDrive (int numSamples, const float* drive)
{
    if (numSamples < 1)
        return;

    float low = 0.0f, high = 0.0f;
    vectorMinMax (drive, numSamples, &low, &high);
    constantDrive = low == high;

    if (constantDrive)
    {
        constantSlope = 10.0f * low + 0.5f;
        constantNormaliser = std::tanh (constantSlope);
        return;
    }

    float* k = slope.get();

    for (int i = 0; i < numSamples; ++i)
        k[i] = drive[i] * 10.0f + 0.5f;

    vectorTanh (k, normaliser.get(), numSamples);
}

void Saturator::processChannel (float* buffer, int numSamples, int)
{
    const float* gain = preGain.get();

    if (constantDrive)
    {
        for (int i = 0; i < numSamples; ++i)
            buffer[i] = buffer[i] * gain[i] * constantSlope;

        vectorTanh (buffer, buffer, numSamples);

        // A zero normaliser (drive exactly -0.05) leaves the curve
        // undivided, as the waveshaper does.
        if (constantNormaliser != 0.0f)
            for (int i = 0; i < numSamples; ++i)
                buffer[i] = buffer[i] / constantNormaliser * outputGain;
        else
            for (int i = 0; i < numSamples; ++i)
                buffer[i] *= outputGain;

        return;
    }

    const float* k = slope.get();
    const float* tanhK = normaliser.get();

    for (int i = 0; i < numSamples; ++i)
        buffer[i] = k[i] * (buffer[i] * gain[i]);

    vectorTanh (buffer, buffer, numSamples);

    for (int i = 0; i < numSamples; ++i)
        buffer[i] = buffer[i] / tanhK[i] * outputGain;
}
