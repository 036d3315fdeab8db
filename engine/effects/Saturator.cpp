#include "Saturator.h"

namespace
{
constexpr int normalisedTanh = 2;
constexpr float outputGain = 0.3f;
} // namespace

Saturator::Saturator()
    : shaper (std::make_unique<Waveshaper>())
    , preGain (allocFilledBuffer (1.0f))
{
}

Saturator::~Saturator() = default;

void Saturator::prepare (int numChannels, double sampleRate)
{
    Effect::prepare (numChannels, sampleRate);
    shaper->prepare (numChannels, sampleRate);
    shaper->type = normalisedTanh;
    shaper->harmonicsOn = false;
    shaper->dcFilterOn = false;
}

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
}

void Saturator::processChannel (float* buffer, int numSamples, int channel)
{
    const float* gain = preGain.get();

    for (int i = 0; i < numSamples; ++i)
        buffer[i] *= gain[i];

    WaveshaperParameters parameters;
    parameters.drive = BlockParameterValue::ofBuffer (main.get());
    shaper->process (buffer, numSamples, channel, parameters);

    for (int i = 0; i < numSamples; ++i)
        buffer[i] *= outputGain;
}

void Saturator::reset()
{
    shaper->reset();
}
