#include "FrequencyShifter.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float twoPi = 6.28318530717958647692f;

// Second-order all-pass sections (b0 = a2, b1 = a1, b2 = 1) whose two
// cascades stay about 90 degrees apart over the audio band.
BiquadSection allPass (float a1, float a2, float b1)
{
    BiquadCoefficients c;
    c.a1 = a1;
    c.a2 = a2;
    c.b0 = a2;
    c.b1 = b1;
    c.b2 = 1.0f;
    return foldBiquad (c);
}

std::unique_ptr<float[]> workBuffers (int count)
{
    return std::make_unique<float[]> (static_cast<size_t> (count) * static_cast<size_t> (workBufferSize));
}

bool isFinite (const BiquadSectionMemory& memory)
{
    return (memory.s1 - memory.s1) + (memory.s2 - memory.s2) == 0.0f;
}
} // namespace

FrequencyShifter::FrequencyShifter()
    : phase (workBuffers (2))
    , quadrature (workBuffers (2))
    , carrier (workBuffers (4))
    , inPhaseSections { allPass (0.02569f, -0.260502f, 0.02568f), allPass (-1.8685f, 0.870686f, -1.8685f) }
    , quadratureSections { allPass (-1.94632f, 0.94657f, -1.94632f), allPass (-0.83774f, 0.06338f, -0.83774f) }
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
}

float FrequencyShifter::incrementFor (const float* shiftHz) const
{
    const auto increment = static_cast<float> (static_cast<double> (shiftHz[0]) / sampleRate);
    return std::isfinite (increment) ? increment : 0.0f;
}

void FrequencyShifter::writePhases (float* p, int n, int channel, float increment)
{
    float& channelPhase = phases[(size_t) channel];

    if (! std::isfinite (channelPhase))
        channelPhase = 0.0f;

    vectorSlope (p, n, channelPhase, increment);
    vectorFrac (p, p, n);
    channelPhase = (increment + p[n - 1]) - std::trunc (increment + p[n - 1]);
}

void FrequencyShifter::runBranches (float* x, float* q, int n, const BiquadSection* inPhase, const BiquadSection* quadratureBranch, ChannelStates& m)
{
    auto i0 = m.inPhase[0], i1 = m.inPhase[1], q0 = m.quadrature[0], q1 = m.quadrature[1];

    for (int i = 0; i < n; ++i)
    {
        const float input = x[i];
        x[i] = processBiquadSample (inPhase[1], processBiquadSample (inPhase[0], input, i0.s1, i0.s2), i1.s1, i1.s2);
        q[i] = processBiquadSample (quadratureBranch[1], processBiquadSample (quadratureBranch[0], input, q0.s1, q0.s2), q1.s1, q1.s2);
    }

    m.inPhase[0] = i0;
    m.inPhase[1] = i1;
    m.quadrature[0] = q0;
    m.quadrature[1] = q1;
    dropNonFiniteMemories (m);
}

// Memory that overflowed would keep a branch silent (NaN) for good: the
// branch starts again from silence.
void FrequencyShifter::dropNonFiniteMemories (ChannelStates& m)
{
    for (auto* branch : { m.inPhase, m.quadrature })
        if (! (isFinite (branch[0]) && isFinite (branch[1])))
            branch[0] = branch[1] = {};
}

void FrequencyShifter::makeCarriers (const float* p, int count, float* cosine)
{
    // sin (2 pi p) = cos (2 pi (p - 0.25)).
    float* sine = cosine + count;
    vectorAddConstant (p, -0.25f, sine, count);
    vectorMultiplyConstant (p, twoPi, cosine, count);
    vectorMultiplyConstant (sine, twoPi, sine, count);
    vectorCos (cosine, cosine, 2 * count);
}

void FrequencyShifter::modulate (float* x, const float* q, const float* cosine, const float* sine, int n)
{
    for (int i = 0; i < n; ++i)
        x[i] = x[i] * cosine[i] - q[i] * sine[i];
}

void FrequencyShifter::processChannel (float* buffer, int numSamples, int channel, const float* shiftHz)
{
    if (buffer == nullptr || shiftHz == nullptr || numSamples < 1 || channel < 0 || channel >= static_cast<int> (states.size()))
        return;

    const int n = std::min (numSamples, workBufferSize);
    float* p = phase.get();
    float* q = quadrature.get();
    float* cosine = carrier.get();

    writePhases (p, n, channel, incrementFor (shiftHz));
    runBranches (buffer, q, n, inPhaseSections, quadratureSections, *states[(size_t) channel]);
    makeCarriers (p, n, cosine);
    modulate (buffer, q, cosine, cosine + n, n);
}

void FrequencyShifter::processChannelPair (float* left, float* right, int numSamples, const float* leftShiftHz, const float* rightShiftHz)
{
    if (left == nullptr || right == nullptr || leftShiftHz == nullptr || rightShiftHz == nullptr || numSamples < 1 || states.size() < 2)
    {
        processChannel (left, numSamples, 0, leftShiftHz);
        processChannel (right, numSamples, 1, rightShiftHz);
        return;
    }

    const int n = std::min (numSamples, workBufferSize);
    float* p = phase.get();
    float* q = quadrature.get();
    float* cosine = carrier.get();
    auto& l = *states[0];
    auto& r = *states[1];

    writePhases (p, n, 0, incrementFor (leftShiftHz));
    writePhases (p + n, n, 1, incrementFor (rightShiftHz));

    // Four independent recursions side by side.
    auto l0 = l.inPhase[0], l1 = l.inPhase[1], lq0 = l.quadrature[0], lq1 = l.quadrature[1];
    auto r0 = r.inPhase[0], r1 = r.inPhase[1], rq0 = r.quadrature[0], rq1 = r.quadrature[1];
    const auto* ip = inPhaseSections;
    const auto* qd = quadratureSections;

    for (int i = 0; i < n; ++i)
    {
        const float x = left[i], y = right[i];
        left[i] = processBiquadSample (ip[1], processBiquadSample (ip[0], x, l0.s1, l0.s2), l1.s1, l1.s2);
        q[i] = processBiquadSample (qd[1], processBiquadSample (qd[0], x, lq0.s1, lq0.s2), lq1.s1, lq1.s2);
        right[i] = processBiquadSample (ip[1], processBiquadSample (ip[0], y, r0.s1, r0.s2), r1.s1, r1.s2);
        q[n + i] = processBiquadSample (qd[1], processBiquadSample (qd[0], y, rq0.s1, rq0.s2), rq1.s1, rq1.s2);
    }

    l = { { l0, l1 }, { lq0, lq1 } };
    r = { { r0, r1 }, { rq0, rq1 } };
    dropNonFiniteMemories (l);
    dropNonFiniteMemories (r);

    // Carriers of both channels in one pass: cosines of left and right,
    // then their sines.
    makeCarriers (p, 2 * n, cosine);
    modulate (left, q, cosine, cosine + 2 * n, n);
    modulate (right, q + n, cosine + n, cosine + 3 * n, n);
}
