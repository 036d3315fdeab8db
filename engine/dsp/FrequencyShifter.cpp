#include "FrequencyShifter.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float twoPi = 6.28318530717958647692f;

// Second-order all-pass sections (b0 = a2, b1 = a1, b2 = 1) whose two
// cascades stay about 90 degrees apart over the audio band.
BiquadCoefficients allPass (float a1, float a2, float b1)
{
    BiquadCoefficients c;
    c.a1 = a1;
    c.a2 = a2;
    c.b0 = a2;
    c.b1 = b1;
    c.b2 = 1.0f;
    return c;
}
} // namespace

FrequencyShifter::FrequencyShifter()
    : phase (allocFilledBuffer (0.0f))
    , quadrature (allocFilledBuffer (0.0f))
    , carrier (std::make_unique<float[]> (2 * static_cast<size_t> (workBufferSize)))
    , inPhaseSets { allPass (0.02569f, -0.260502f, 0.02568f), allPass (-1.8685f, 0.870686f, -1.8685f) }
    , quadratureSets { allPass (-1.94632f, 0.94657f, -1.94632f), allPass (-0.83774f, 0.06338f, -0.83774f) }
{
    phases.assign ((size_t) channels, 0.0f);
}

FrequencyShifter::~FrequencyShifter() = default;

void FrequencyShifter::prepare (int numChannels, double newSampleRate)
{
    ProcessBlock::prepare (std::max (numChannels, 0), newSampleRate);

    // Phases of channels that exist on both sides of a re-prepare run on.
    phases.resize ((size_t) channels, 0.0f);

    states.clear();

    for (int c = 0; c < channels; ++c)
        states.push_back (std::make_unique<ChannelStates>());
}

void FrequencyShifter::reset()
{
    // The all-pass memories and phases are kept (switching back continues
    // the signal where it stopped).
    for (auto& channelStates : states)
    {
        channelStates->inPhase.reset();
        channelStates->quadrature.reset();
    }
}

void FrequencyShifter::processChannel (float* buffer, int numSamples, int channel, const float* shiftHz)
{
    if (buffer == nullptr || shiftHz == nullptr || numSamples < 1 || channel < 0 || channel >= static_cast<int> (states.size()))
        return;

    const int n = std::min (numSamples, workBufferSize);
    auto& channelStates = *states[(size_t) channel];
    float& channelPhase = phases[(size_t) channel];

    auto increment = static_cast<float> (static_cast<double> (shiftHz[0]) / sampleRate);

    if (! std::isfinite (increment))
        increment = 0.0f;

    if (! std::isfinite (channelPhase))
        channelPhase = 0.0f;

    float* p = phase.get();
    vectorSlope (p, n, channelPhase, increment);
    vectorFrac (p, p, n);
    channelPhase = (increment + p[n - 1]) - std::trunc (increment + p[n - 1]);

    float* q = quadrature.get();
    vectorCopy (buffer, q, n);

    channelStates.inPhase.runCascade (buffer, inPhaseSets, buffer, n);
    channelStates.quadrature.runCascade (q, quadratureSets, q, n);

    // cos (2 pi phase) for the in-phase branch and sin (2 pi phase) =
    // cos (2 pi (phase - 0.25)) for the quadrature branch, side by side so
    // that one cosine pass serves both: on short blocks a pass costs more
    // than its samples.
    float* cosine = carrier.get();
    float* sine = cosine + n;
    vectorAddConstant (p, -0.25f, sine, n);
    vectorMultiplyConstant (p, twoPi, cosine, n);
    vectorMultiplyConstant (sine, twoPi, sine, n);
    vectorCos (cosine, cosine, 2 * n);
    vectorMultiply (buffer, cosine, buffer, n);
    vectorMultiply (q, sine, q, n);

    vectorSubtract (q, buffer, buffer, n);
}
