/*
 * Maps the modulation to a transposition in semitones and secondary One to a window in
 * milliseconds, sample by sample. Both buffers go to the pitch shifter, which processes a stereo
 * block as a pair and any other layout one channel at a time.
 */
#include "Pitch.h"

namespace
{
constexpr float shortestWindowMs = 15.0f;
constexpr float longestWindowMs = 200.0f;
// How far the shifter's readers stay behind the input, in samples.
constexpr double readerLagSamples = 64.0;
} // namespace

Pitch::Pitch()
    : shifter (std::make_unique<PitchShifter>())
    , window (allocFilledBuffer (0.0f))
{
}

Pitch::~Pitch() = default;

void Pitch::prepare (int numChannels, double newSampleRate)
{
    Effect::prepare (numChannels, newSampleRate);
    // Stored for getTailSeconds, which turns the reader lag into seconds.
    sampleRate = newSampleRate;
    shifter->prepare (numChannels, newSampleRate);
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
        // Example: One 0.5 gives 15 + 185 * 0.5 = 107.5 ms.
        windowMs[i] = shortestWindowMs + (longestWindowMs - shortestWindowMs) * one[i];
    }
}

PitchShifterParameters Pitch::shifterParameters() const
{
    PitchShifterParameters parameters;
    parameters.window = BlockParameterValue::ofBuffer (window.get());
    parameters.pitch = BlockParameterValue::ofBuffer (main.get());
    parameters.useParameterPitch = true;
    return parameters;
}

void Pitch::processChannel (float* buffer, int numSamples, int channel)
{
    shifter->process (buffer, numSamples, channel, shifterParameters());
}

void Pitch::processChannels (float* const* buffers, int numChannels, int numSamples)
{
    if (numChannels != 2)
    {
        Effect::processChannels (buffers, numChannels, numSamples);
        return;
    }

    shifter->processPair (buffers[0], buffers[1], numSamples, shifterParameters());
}

double Pitch::getTailSeconds() const
{
    // Example: at 48 kHz this is 0.2 + 64 / 48000, about 0.2013 seconds; sampleRate stays 44100
    // until prepare runs.
    return static_cast<double> (longestWindowMs) * 0.001 + readerLagSamples / sampleRate;
}

void Pitch::reset()
{
    shifter->reset();
}
