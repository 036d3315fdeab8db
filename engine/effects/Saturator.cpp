/*
 * Applies the normalised tanh in three steps: drive scales the input by the pre-gain and the slope
 * k, a tanh pass bends it, and normalise divides by tanh (k) and applies the make-down.
 * mapParameters must run first in each block. It fills the pre-gain and chooses the path: scalars
 * when the drive is the same over the whole block, and the per-sample slope and normaliser buffers
 * otherwise.
 */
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
    , stereoCurve (std::make_unique<float[]> (2 * static_cast<size_t> (workBufferSize)))
{
}

Saturator::~Saturator() = default;

void Saturator::mapParameters (int numSamples, const float* const* inputs)
{
    // Fills main with the modulation, which serves as the drive.
    Effect::mapParameters (numSamples, inputs);

    const float* one = inputs[secondaryOneInput];
    float* gain = preGain.get();

    for (int i = 0; i < numSamples; ++i)
    {
        const float base = 1.0f + one[i];
        // Example: One 0.5 gives 1.5^3 = 3.375.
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
    // On the scalar path the slope and normaliser buffers are left as they were, and only the
    // scalars are read.
    constantDrive = low == high;

    if (constantDrive)
    {
        // Example: drive 0.2 gives k = 2.5 and a normaliser of tanh (2.5), about 0.987.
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
    drive (buffer, buffer, numSamples);
    vectorTanh (buffer, buffer, numSamples);
    normalise (buffer, buffer, numSamples);
}

void Saturator::processChannels (float* const* buffers, int numChannels, int numSamples)
{
    // stereoCurve holds two work buffers, so a longer block takes the per-channel path.
    if (numChannels != 2 || numSamples > workBufferSize)
    {
        Effect::processChannels (buffers, numChannels, numSamples);
        return;
    }

    // On short blocks a tanh pass costs more than its samples; the result
    // of each sample is the same either way.
    float* left = stereoCurve.get();
    float* right = left + numSamples;
    drive (buffers[0], left, numSamples);
    drive (buffers[1], right, numSamples);
    // right follows left directly in stereoCurve, so one call covers both halves.
    vectorTanh (left, left, 2 * numSamples);
    normalise (left, buffers[0], numSamples);
    normalise (right, buffers[1], numSamples);
}

void Saturator::drive (const float* input, float* argument, int numSamples) const
{
    const float* gain = preGain.get();

    if (constantDrive)
    {
        for (int i = 0; i < numSamples; ++i)
            argument[i] = input[i] * gain[i] * constantSlope;

        return;
    }

    const float* k = slope.get();

    for (int i = 0; i < numSamples; ++i)
        argument[i] = k[i] * (input[i] * gain[i]);
}

void Saturator::normalise (const float* curve, float* output, int numSamples) const
{
    if (constantDrive)
    {
        // A zero normaliser (drive exactly -0.05) leaves the curve
        // undivided, as the waveshaper does.
        if (constantNormaliser != 0.0f)
            for (int i = 0; i < numSamples; ++i)
                output[i] = curve[i] / constantNormaliser * outputGain;
        else
            for (int i = 0; i < numSamples; ++i)
                output[i] = curve[i] * outputGain;

        return;
    }

    const float* tanhK = normaliser.get();

    for (int i = 0; i < numSamples; ++i)
        output[i] = curve[i] / tanhK[i] * outputGain;
}
