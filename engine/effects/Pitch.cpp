#include "Pitch.h"

Pitch::Pitch()
    : shifter (std::make_unique<PitchShifter>())
    , window (allocFilledBuffer (0.0f))
{
}

Pitch::~Pitch() = default;

void Pitch::prepare (int numChannels, double sampleRate)
{
    Effect::prepare (numChannels, sampleRate);
    shifter->prepare (numChannels, sampleRate);
}

void Pitch::mapParameters (int numSamples, const float* const* inputs)
{
    const float* m = inputs[modulationInput];
    const float* one = inputs[secondaryOneInput];
    float* semitones = main.get();
    float* windowMs = window.get();

    for (int i = 0; i < numSamples; ++i)
    {
        semitones[i] = 24.0f * m[i] - 12.0f;
        windowMs[i] = 15.0f + 185.0f * one[i];
    }
}

void Pitch::processChannel (float* buffer, int numSamples, int channel)
{
    PitchShifterParameters parameters;
    parameters.window = BlockParameterValue::ofBuffer (window.get());
    parameters.pitch = BlockParameterValue::ofBuffer (main.get());
    parameters.useParameterPitch = true;
    shifter->process (buffer, numSamples, channel, parameters);
}

void Pitch::reset()
{
    shifter->reset();
}
