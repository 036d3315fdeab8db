#include "Cutoff.h"

#include <algorithm>

namespace
{
constexpr float lowestFrequency = 18.0f;
constexpr int designsPerBlock = (workBufferSize + Cutoff::coefficientInterval - 1) / Cutoff::coefficientInterval;
} // namespace

Cutoff::Cutoff (Mode filterMode)
    : mode (filterMode)
    , resonance (allocFilledBuffer (0.0f))
    , designs (new BiquadCoefficients[designsPerBlock])
{
}

Cutoff::~Cutoff() = default;

void Cutoff::prepare (int numChannels, double newSampleRate)
{
    Effect::prepare (numChannels, newSampleRate);
    sampleRate = newSampleRate;
    coefficients.sampleRate = static_cast<float> (newSampleRate);
    redesignPending = true;
    designedSamples = 0;

    states.clear();

    for (int c = 0; c < numChannels; ++c)
        states.push_back (std::make_unique<KavronDSP::IPPBiquadState>());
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

    designBlock (numSamples);
}

void Cutoff::designBlock (int numSamples)
{
    const float* frequency = main.get();
    const float* q = resonance.get();
    const int type = static_cast<int> (mode);
    int k = 0;

    for (int start = 0; start < numSamples; start += coefficientInterval, ++k)
    {
        const float f = frequency[start];
        const float r = q[start];

        if (redesignPending || f != lastFrequency || r != lastResonance)
        {
            if (redesignPending || r != lastResonance)
                factors = makeBiquadFactors (r, 0.0f, type);

            designBiquad (coefficients, f, r, 0.0f, type, factors);
            lastFrequency = f;
            lastResonance = r;
            redesignPending = false;
        }

        designs[static_cast<size_t> (k)] = coefficients;
    }

    designedSamples = numSamples;
}

void Cutoff::processChannel (float* buffer, int numSamples, int channel)
{
    if (channel < 0 || channel >= static_cast<int> (states.size()))
        return;

    auto& state = *states[static_cast<size_t> (channel)];
    const int length = std::min (numSamples, designedSamples);
    int k = 0;

    for (int start = 0; start < length; start += coefficientInterval, ++k)
    {
        const int n = std::min (coefficientInterval, length - start);
        runBiquadStage (buffer + start, designs[static_cast<size_t> (k)], buffer + start, n, state);
    }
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
