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

// Runs one section over numSamples samples (in place allowed), carrying the
// state's memory across coefficient changes.
void runBiquadStage (const float* src, const BiquadCoefficients& coefficients, float* dst, int numSamples, KavronDSP::IPPBiquadState& state);
