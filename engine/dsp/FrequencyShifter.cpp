/*
 * Single-sideband shifting, one channel or a left/right pair per call: the channel's stored phase
 * is stepped into a block of carrier phases, the input runs through the two all-pass cascades
 * (in-phase result written back over the input, quadrature into scratch), cosine and sine carriers
 * are built from the phases, and x cos - q sin is written in place. The phases and the per-channel
 * all-pass memories persist across calls, while the phase, quadrature and carrier scratch is
 * shared by all channels and sized for two. The process calls do nothing until prepare has created
 * the channel memories.
 */
#include "FrequencyShifter.h"

#include <algorithm>
#include <array>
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

// count work buffers in one array; make_unique value-initialises it, so it starts at zero.
std::unique_ptr<float[]> workBuffers (int count)
{
    return std::make_unique<float[]> (static_cast<size_t> (count) * static_cast<size_t> (workBufferSize));
}

bool isFinite (const BiquadSectionMemory& memory)
{
    // x - x is 0 for any finite x and NaN for infinity or NaN, so the sum is 0 only when both
    // memories are finite.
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
    // One phase per channel the base reports, so the phases exist before prepare.
    phases.assign ((size_t) channels, 0.0f);
}

FrequencyShifter::~FrequencyShifter() = default;

void FrequencyShifter::prepare (int numChannels, double newSampleRate)
{
    // A negative channel count is treated as 0.
    ProcessBlock::prepare (std::max (numChannels, 0), newSampleRate);

    // Phases of channels that exist on both sides of a re-prepare run on.
    phases.resize ((size_t) channels, 0.0f);

    // Unlike the phases, every channel's all-pass memory restarts from silence on each prepare.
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
    // Cycles per sample from the first shift value only: 441 Hz at 44100 Hz gives 0.01. A rate
    // that yields infinity or NaN gives 0, so the carrier holds its phase.
    const auto increment = static_cast<float> (static_cast<double> (shiftHz[0]) / sampleRate);
    return std::isfinite (increment) ? increment : 0.0f;
}

void FrequencyShifter::writePhases (float* p, int n, int channel, float increment)
{
    float& channelPhase = phases[(size_t) channel];

    // A phase that went non-finite restarts at 0 instead of spoiling every later block.
    if (! std::isfinite (channelPhase))
        channelPhase = 0.0f;

    // p[i] steps from channelPhase by increment and is wrapped; with phase 0.9, increment 0.05 and
    // n = 4, p is 0.9, 0.95, 0, 0.05.
    vectorSlope (p, n, channelPhase, increment);
    vectorFrac (p, p, n);
    // The stored phase is the one after the last sample: 0.05 + 0.05 gives 0.1 in the example.
    // Needs n of at least 1.
    channelPhase = (increment + p[n - 1]) - std::trunc (increment + p[n - 1]);
}

void FrequencyShifter::runBranches (float* x, float* q, int n, const BiquadSection* inPhase, const BiquadSection* quadratureBranch, ChannelStates& m)
{
    // The memories are copied to locals for the loop and written back after it.
    auto i0 = m.inPhase[0], i1 = m.inPhase[1], q0 = m.quadrature[0], q1 = m.quadrature[1];

    for (int i = 0; i < n; ++i)
    {
        // Kept because x[i] is overwritten, yet both cascades need the original input.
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
    // Each branch is checked on its own: the failing branch has both sections zeroed, the other
    // keeps its memory.
    for (auto* branch : { m.inPhase, m.quadrature })
        if (! (isFinite (branch[0]) && isFinite (branch[1])))
            branch[0] = branch[1] = {};
}

// The four recursions (left in phase, left quadrature, right in phase,
// right quadrature) as the four lanes of one vector: each lane does exactly
// the arithmetic of processBiquadSample, so the results are those of four
// single passes.
void FrequencyShifter::runFourBranches (float* left, float* right, float* leftQuadrature, float* rightQuadrature, int n, ChannelStates& l, ChannelStates& r) const
{
    // Four floats in one 16-byte vector (GCC/Clang vector extension).
    typedef float Lanes __attribute__ ((vector_size (16)));

    // Lanes in the order left in-phase, left quadrature, right in-phase, right quadrature,
    // matching the memory and output layout below.
    const auto lanesOf = [] (const BiquadSection& inPhase, const BiquadSection& quadratureBranch, auto member)
    { return Lanes { inPhase.*member, quadratureBranch.*member, inPhase.*member, quadratureBranch.*member }; };
    const auto section = [&] (int k)
    {
        const auto& ip = inPhaseSections[k];
        const auto& qd = quadratureSections[k];
        // Coefficient order b0, c1, c2, a1, a2; the loop reads them as c[0] to c[4].
        return std::array<Lanes, 5> { lanesOf (ip, qd, &BiquadSection::b0), lanesOf (ip, qd, &BiquadSection::c1), lanesOf (ip, qd, &BiquadSection::c2), lanesOf (ip, qd, &BiquadSection::a1), lanesOf (ip, qd, &BiquadSection::a2) };
    };
    const auto first = section (0);
    const auto second = section (1);

    Lanes s1[2], s2[2];

    for (int k = 0; k < 2; ++k)
    {
        s1[k] = Lanes { l.inPhase[k].s1, l.quadrature[k].s1, r.inPhase[k].s1, r.quadrature[k].s1 };
        s2[k] = Lanes { l.inPhase[k].s2, l.quadrature[k].s2, r.inPhase[k].s2, r.quadrature[k].s2 };
    }

    for (int i = 0; i < n; ++i)
    {
        // A channel's input feeds both of its branches.
        Lanes x { left[i], left[i], right[i], right[i] };

        for (int k = 0; k < 2; ++k)
        {
            const auto& c = k == 0 ? first : second;
            // y = b0 x + s1; s1' = c1 x + s2 - a1 s1; s2' = c2 x - a2 s1. s2 is updated from the
            // old s1 before s1 is replaced, hence next.
            const Lanes y = c[0] * x + s1[k];
            const Lanes next = c[1] * x + s2[k] - c[3] * s1[k];
            s2[k] = c[2] * x - c[4] * s1[k];
            s1[k] = next;
            x = y;
        }

        left[i] = x[0];
        leftQuadrature[i] = x[1];
        right[i] = x[2];
        rightQuadrature[i] = x[3];
    }

    for (int k = 0; k < 2; ++k)
    {
        l.inPhase[k] = { s1[k][0], s2[k][0] };
        l.quadrature[k] = { s1[k][1], s2[k][1] };
        r.inPhase[k] = { s1[k][2], s2[k][2] };
        r.quadrature[k] = { s1[k][3], s2[k][3] };
    }

    dropNonFiniteMemories (l);
    dropNonFiniteMemories (r);
}

void FrequencyShifter::makeCarriers (const float* p, int count, float* cosine)
{
    // sin (2 pi p) = cos (2 pi (p - 0.25)).
    float* sine = cosine + count;
    // The sines go into the second half of the carrier buffer, so one cosine pass over 2 * count
    // values fills both; phase 0.25 gives cos 0 and sin 1.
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
    // An unprepared processor or an out-of-range channel leaves the buffer untouched.
    if (buffer == nullptr || shiftHz == nullptr || numSamples < 1 || channel < 0 || channel >= static_cast<int> (states.size()))
        return;

    const int n = std::min (numSamples, workBufferSize);
    float* p = phase.get();
    float* q = quadrature.get();
    float* cosine = carrier.get();

    // The branches overwrite buffer with the in-phase signal and q with the quadrature, so the
    // modulation comes last.
    writePhases (p, n, channel, incrementFor (shiftHz));
    runBranches (buffer, q, n, inPhaseSections, quadratureSections, *states[(size_t) channel]);
    makeCarriers (p, n, cosine);
    modulate (buffer, q, cosine, cosine + n, n);
}

void FrequencyShifter::processChannelPair (float* left, float* right, int numSamples, const float* leftShiftHz, const float* rightShiftHz)
{
    // processChannel checks each channel again, so a null pointer or fewer than two prepared
    // channels only skips the affected side.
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
    // The right phases go after the left ones; the phase scratch holds two work buffers and n
    // never exceeds one.
    writePhases (p + n, n, 1, incrementFor (rightShiftHz));

    runFourBranches (left, right, q, q + n, n, l, r);

    // Carriers of both channels in one pass: cosines of left and right,
    // then their sines.
    makeCarriers (p, 2 * n, cosine);
    // Carrier layout: left cosines at 0, right cosines at n, left sines at 2n, right sines at 3n.
    modulate (left, q, cosine, cosine + 2 * n, n);
    modulate (right, q + n, cosine + n, cosine + 3 * n, n);
}
