#include "Cutoff.h"

#include <algorithm>

namespace
{
    // Coefficients follow the cutoff every few samples: smooth sweeps without
    // a redesign per sample.
    constexpr uint64_t coefficientInterval = 4;
    constexpr float lowestFrequency = 18.0f;
}

Cutoff::Cutoff (Mode filterMode)
    : mode (filterMode)
    , filter (std::make_unique<BiquadFilter> (static_cast<int> (filterMode)))
    , resonance (allocFilledBuffer (0.0f))
{
}

Cutoff::~Cutoff() = default;

void Cutoff::prepare (int numChannels, double newSampleRate)
{
    Effect::prepare (numChannels, newSampleRate);
    sampleRate = newSampleRate;
    filter->prepare (numChannels, newSampleRate);
    filter->blockSize = coefficientInterval;
}

void Cutoff::mapParameters (int numSamples, const float* const* inputs)
{
    const float* m = inputs[modulationInput];
    const float* one = inputs[secondaryOneInput];
    float* frequency = main.get();
    float* q = resonance.get();

    for (int i = 0; i < numSamples; ++i)
    {
        frequency[i] = 120.0f * m[i] + 14.0f;
        q[i] = 24.0f * one[i] - 12.0f;
    }

    noteToFrequencyBuffer (frequency, numSamples);

    // Just below Nyquist the bilinear design folds over; keep a margin.
    const auto highestFrequency = static_cast<float> (sampleRate / 2.1);

    for (int i = 0; i < numSamples; ++i)
        frequency[i] = std::min (std::max (frequency[i], lowestFrequency), highestFrequency);
}

void Cutoff::processChannel (float* buffer, int numSamples, int channel)
{
    BiquadFilterParameters parameters;
    parameters.frequency = BlockParameterValue::ofBuffer (main.get());
    parameters.resonance = BlockParameterValue::ofBuffer (resonance.get());
    parameters.gain = BlockParameterValue::ofConstant (0.0f);
    filter->process (buffer, numSamples, channel, parameters);
}

void Cutoff::reset()
{
    filter->reset();
}

std::string_view Cutoff::getName() const
{
    switch (mode)
    {
        case highPass:
            return "High Pass";
        case bandPass:
            return "Band Pass";
        case lowPass:
        default:
            return "Low Pass";
    }
}
