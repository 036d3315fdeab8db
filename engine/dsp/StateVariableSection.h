#pragma once

#include "BiquadDesign.h"

// A second-order low-, high- or band-pass in the topology-preserving
// state-variable form: two trapezoidal integrators whose states are the
// band-pass and low-pass signals themselves. With g = tan (pi f / rate) and
// k = 1 / Q its responses are exactly the bilinear designs of designBiquad
// for the same frequency and Q, but the memory does not depend on the
// coefficients: when the cutoff jumps, the states keep the signal they hold
// instead of energy scaled for the old design, so a fast sweep does not blow
// the output up as a direct form's memory does. (What a falling cutoff
// leaves in the memory is the caller's to shed; see Cutoff.)
struct StateVariableSection
{
    float a1 = 1.0f, a2 = 0.0f, a3 = 0.0f;
    // The damping 1 / Q, also the band-pass output's scale.
    float k = 1.0f;
};

struct StateVariableMemory
{
    float ic1 = 0.0f, ic2 = 0.0f;
};

// warped = tan (pi f / rate), damping = 1 / Q.
inline StateVariableSection makeStateVariableSection (float warped, float damping) noexcept
{
    const float a1 = 1.0f / (1.0f + warped * (warped + damping));
    const float a2 = warped * a1;
    return { a1, a2, warped * a2, damping };
}

// One sample through a section of the given BiquadType (low, high or band
// pass; the band pass peaks at unity, as designBiquad's does).
template <int type>
inline float processStateVariableSample (const StateVariableSection& s, float x, StateVariableMemory& m) noexcept
{
    const float v3 = x - m.ic2;
    const float v1 = s.a1 * m.ic1 + s.a2 * v3;
    const float v2 = m.ic2 + s.a2 * m.ic1 + s.a3 * v3;
    m.ic1 = 2.0f * v1 - m.ic1;
    m.ic2 = 2.0f * v2 - m.ic2;

    if constexpr (type == biquadLowPass)
        return v2;
    else if constexpr (type == biquadHighPass)
        return x - s.k * v1 - v2;
    else
        return s.k * v1;
}

inline void scaleMemory (StateVariableMemory& memory, float scale) noexcept
{
    memory.ic1 *= scale;
    memory.ic2 *= scale;
}

// Memory that overflowed would keep the section silent (NaN) for good, so it
// is dropped and the section recovers from the next run on.
inline void dropNonFiniteMemory (StateVariableMemory& memory) noexcept
{
    if ((memory.ic1 - memory.ic1) + (memory.ic2 - memory.ic2) != 0.0f)
        memory = {};
}
