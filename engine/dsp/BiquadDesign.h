#pragma once

#include "BiquadCoefficients.h"

namespace KavronDSP
{
class IPPBiquadState;
}

// Filter types of designBiquad and BiquadFilter.
enum BiquadType
{
    biquadLowPass = 0,
    biquadHighPass = 1,
    biquadBandPass = 2,
    biquadNotch = 3,
    biquadPeak = 4,
    biquadLowShelf = 5,
    biquadHighShelf = 6,
    biquadAllPass = 7
};

// Fills a1..b2 of coefficients for the given type (0..7, see BiquadType)
// from coefficients.sampleRate with the bilinear transform. The resonance is
// in dB (Q = 10^(resonance / 20)); the peak takes its level from gainDb, the
// two shelves from resonanceDb. A type outside 0..7 leaves the coefficients
// unchanged.
void designBiquad (BiquadCoefficients& coefficients, float frequency, float resonanceDb, float gainDb, int type);

// The level factors of a design, Q = 10^(resonance / 20) and V = 10^(|level|
// / 20) (level = gainDb for the peak, resonanceDb otherwise). A caller that
// redesigns often with the same resonance and gain computes them once.
struct BiquadFactors
{
    float Q = 1.0f;
    float V = 1.0f;
};

BiquadFactors makeBiquadFactors (float resonanceDb, float gainDb, int type);

// designBiquad with factors made by makeBiquadFactors (resonanceDb, gainDb,
// type); the result is the same.
void designBiquad (BiquadCoefficients& coefficients, float frequency, float resonanceDb, float gainDb, int type, const BiquadFactors& factors);

// Runs one section over numSamples samples (in place allowed), carrying the
// state's memory across coefficient changes.
void runBiquadStage (const float* src, const BiquadCoefficients& coefficients, float* dst, int numSamples, KavronDSP::IPPBiquadState& state);

// One transposed direct form II section with the pole terms folded into
// the state update (the form the vector primitives' biquad runs, so the
// results are the same to the bit):
//   y = b0 x + s1,  s1' = c1 x + s2 - a1 s1,  s2' = c2 x - a2 s1
// with c1 = b1 - a1 b0 and c2 = b2 - a2 b0.
struct BiquadSection
{
    float b0 = 0.0f, c1 = 0.0f, c2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
};

struct BiquadSectionMemory
{
    float s1 = 0.0f, s2 = 0.0f;
};

// The folded terms, in double as the vector primitives' biquad makes them.
BiquadSection foldBiquad (const BiquadCoefficients& coefficients);

// One sample through a section whose memory is s1, s2.
inline float processBiquadSample (const BiquadSection& k, float x, float& s1, float& s2) noexcept
{
    const float y = k.b0 * x + s1;
    const float next = k.c1 * x + s2 - k.a1 * s1;
    s2 = k.c2 * x - k.a2 * s1;
    s1 = next;
    return y;
}

// Memory that overflowed would keep the section silent (NaN) for good, so it
// is dropped and the section recovers from the next run on. x - x is zero
// exactly for finite x.
inline void dropNonFiniteMemory (BiquadSectionMemory& memory) noexcept
{
    if ((memory.s1 - memory.s1) + (memory.s2 - memory.s2) != 0.0f)
        memory = {};
}

// Filters x in place, then drops memory that became non-finite.
void runBiquadSection (float* x, int n, const BiquadSection& section, BiquadSectionMemory& memory);
