#include "Crusher.h"

Crusher::Crusher()
    : crusher (std::make_unique<BitCrusher>())
{
}

Crusher::~Crusher() = default;

void Crusher::prepare (int numChannels, double sampleRate)
{
    Effect::prepare (numChannels, sampleRate);
    crusher->prepare (numChannels, sampleRate);
}

void Crusher::mapParameters (int numSamples, const float* const* inputs)
{
    if (numSamples < 1)
        return;

    // The crusher takes one rate and one depth per block: only the first
    // sample of each control signal matters.
    const float ratePercent = 100.0f * inputs[modulationInput][0];
    main[0] = ratePercent;
    blockRate = ratePercent * 0.01f;
    blockBits = 1.0f + 15.0f * inputs[secondaryOneInput][0];
}

void Crusher::processChannel (float* buffer, int numSamples, int channel)
{
    crusher->process (buffer, numSamples, channel, blockBits, blockRate);
}

void Crusher::reset()
{
    crusher->reset();
}
