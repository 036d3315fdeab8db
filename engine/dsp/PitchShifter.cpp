#include "PitchShifter.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float pi = 3.14159265358979323846f;

// x minus its integer part toward zero, for a single value.
float fractionOf (float x)
{
    return x - std::trunc (x);
}
} // namespace

PitchShifter::PitchShifter()
    : phases (std::make_unique<float[]> (2 * static_cast<size_t> (workBufferSize)))
    , delays (std::make_unique<float[]> (2 * static_cast<size_t> (workBufferSize)))
    , middleFrequency (noteToFrequency (60.0f))
{
}

PitchShifter::~PitchShifter() = default;

void PitchShifter::prepare (int numChannels, double newSampleRate)
{
    ProcessBlock::prepare (std::max (numChannels, 0), newSampleRate);

    channelStates.clear();

    for (int c = 0; c < channels; ++c)
        channelStates.push_back (std::make_unique<PitchShifterChannel> (static_cast<float> (sampleRate), maxMs));
}

void PitchShifter::reset()
{
    for (auto& state : channelStates)
        state->clear();
}

void PitchShifter::process (float* buffer, int numSamples, int channel, const PitchShifterParameters& parameters)
{
    if (buffer == nullptr || numSamples < 1 || channel < 0 || channel >= static_cast<int> (channelStates.size()))
        return;

    const int n = std::min (numSamples, workBufferSize);
    const int subBlock = (n + subBlockDivisions - 1) / subBlockDivisions;
    const float firstWindow = parameters.window.at (0);
    auto& state = *channelStates[(size_t) channel];

    for (int start = 0; start < n; start += subBlock)
        processSubBlock (buffer + start, std::min (subBlock, n - start), start, state, parameters, firstWindow);
}

void PitchShifter::processSubBlock (float* buffer, int n, int offset, PitchShifterChannel& state, const PitchShifterParameters& parameters, float firstWindow)
{
    state.buffer.write (buffer, n);

    const float note = parameters.useParameterPitch ? parameters.pitch.at (offset) + 60.0f
                                                    : static_cast<float> (noteOffset) + 60.0f + fineOffset;
    const float ratio = noteToFrequency (note) / middleFrequency;

    // The phase step per sample: one sweep of the window takes
    // window / |1 - ratio| seconds (negative when transposing up).
    auto increment = static_cast<float> ((static_cast<double> (1.0f - ratio) / (static_cast<double> (firstWindow) * 0.001)) / sampleRate);

    if (! std::isfinite (increment))
        increment = 0.0f;

    if (! std::isfinite (state.phase))
        state.phase = 0.0f;

    // Each tap's phases, delays and gains lie side by side with the other
    // tap's, so the steps both share are one vector pass each: on short
    // blocks the passes cost more than the samples.
    float* a = phases.get();
    float* b = a + n;
    float* dA = delays.get();
    float* dB = dA + n;

    vectorSlope (a, n, state.phase, increment);
    vectorFrac (a, a, n);
    state.phase = fractionOf (a[n - 1] + increment);

    // Both phases into 0..1, half a sweep apart.
    vectorAddConstantInPlace (1.0f, a, n);
    vectorFrac (a, a, n);
    vectorAddConstant (a, 1.5f, b, n);
    vectorFrac (b, b, n);

    if (parameters.window.usesBuffer && parameters.window.buffer != nullptr)
    {
        const float* window = parameters.window.buffer + offset;
        vectorMultiply (a, window, dA, n);
        vectorMultiply (b, window, dB, n);
        vectorMultiplyConstant (dA, 0.001f, dA, 2 * n);
    }
    else
    {
        vectorMultiplyConstant (a, parameters.window.constant * 0.001f, dA, 2 * n);
    }

    // Half-sine gains, 0 at both ends of a sweep (where a tap's delay jumps)
    // and 1 in its middle: cos (pi * (phase - 0.5)).
    vectorAddConstantInPlace (-0.5f, a, 2 * n);
    vectorMultiplyConstant (a, pi, a, 2 * n);
    vectorCos (a, a, 2 * n);

    state.readerA.read (dA, state.tapA.get(), state.buffer, n);
    state.readerB.read (dB, state.tapB.get(), state.buffer, n);

    vectorMultiply (state.tapA.get(), a, buffer, n);
    multiplyAdd (state.tapB.get(), b, buffer, buffer, n);
}
