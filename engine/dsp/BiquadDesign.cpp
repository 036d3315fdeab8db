/*
 * Designs one second-order section by the bilinear transform and runs sections over audio.
 * designBiquad warps the frequency to K with the rate stored in the coefficients and builds the
 * pole terms most types share. Each type then hands five raw taps plus the a0 term to store, which
 * divides them out. foldBiquad turns a design into the folded form that runBiquadSection runs,
 * while runBiquadStage hands the plain design to an IPPBiquadState.
 */
#include "BiquadDesign.h"

#include "IPPBiquadState.h"

#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double sqrtTwo = 1.41421356237309504880;

float decibelsToFactor (float decibels)
{
    return static_cast<float> (std::pow (10.0, static_cast<double> (decibels) * 0.05));
}

void store (BiquadCoefficients& c, float b0, float b1, float b2, float a1, float a2, float denominator)
{
    // One reciprocal multiplied into every numerator keeps the taps
    // consistent with each other (the all-pass b2 is D / D).
    const float reciprocal = 1.0f / denominator;
    c.b0 = b0 * reciprocal;
    c.b1 = b1 * reciprocal;
    c.b2 = b2 * reciprocal;
    c.a1 = a1 * reciprocal;
    c.a2 = a2 * reciprocal;
}

// The shelves take their corner shape from sqrt (2) and their level from
// V; the cut is the boost's inverse (numerator and denominator swapped).
void designLowShelf (BiquadCoefficients& c, float K, float V, bool boost)
{
    const float K2 = K * K;
    const float S = std::sqrt (2.0f * V);
    const auto plain = [K, K2] (double sign)
    { return static_cast<float> (1.0 + sign * sqrtTwo * K + K2); };
    const float shelfPlus = 1.0f + S * K + V * K2;
    const float shelfMinus = 1.0f - S * K + V * K2;

    // At V = 1 (0 dB), shelfPlus equals plain (1), shelfMinus equals plain (-1) and b1 equals a1,
    // so numerator and denominator match and the shelf passes the signal unchanged.
    if (boost)
        store (c, shelfPlus, 2.0f * (V * K2 - 1.0f), shelfMinus, 2.0f * (K2 - 1.0f), plain (-1.0), plain (1.0));
    else
        store (c, plain (1.0), 2.0f * (K2 - 1.0f), plain (-1.0), 2.0f * (V * K2 - 1.0f), shelfMinus, shelfPlus);
}

void designHighShelf (BiquadCoefficients& c, float K, float V, bool boost)
{
    const float K2 = K * K;
    const float S = std::sqrt (2.0f * V);
    const auto plain = [K, K2] (double sign)
    { return static_cast<float> (1.0 + sign * sqrtTwo * K + K2); };
    const float shelfPlus = V + S * K + K2;
    const float shelfMinus = V - S * K + K2;

    if (boost)
        store (c, shelfPlus, 2.0f * (K2 - V), shelfMinus, 2.0f * (K2 - 1.0f), plain (-1.0), plain (1.0));
    else
        store (c, plain (1.0), 2.0f * (K2 - 1.0f), plain (-1.0), 2.0f * (K2 - V), shelfMinus, shelfPlus);
}
} // namespace

BiquadFactors makeBiquadFactors (float resonanceDb, float gainDb, int type)
{
    // Only the peak takes V from gainDb. The sign is dropped here and left to the tests in
    // designBiquad. Example: resonance 0 dB and peak gain -20 dB give Q = 1 and V = 10.
    return { decibelsToFactor (resonanceDb), decibelsToFactor (std::abs (type == biquadPeak ? gainDb : resonanceDb)) };
}

void designBiquad (BiquadCoefficients& c, float frequency, float resonanceDb, float gainDb, int type)
{
    designBiquad (c, frequency, resonanceDb, gainDb, type, makeBiquadFactors (resonanceDb, gainDb, type));
}

void designBiquad (BiquadCoefficients& c, float frequency, float resonanceDb, float gainDb, int type, const BiquadFactors& factors)
{
    if (type < biquadLowPass || type > biquadAllPass)
        return;

    // Worked example: a frequency at a quarter of the rate gives K = tan (pi / 4), about 1. With Q
    // = 1 that makes D = 3, poleA1 = 0 and poleA2 = 1, so the low-pass stores b0 = 1/3, b1 = 2/3,
    // b2 = 1/3, a1 = 0 and a2 = 1/3.
    const float K = std::tan (static_cast<float> (static_cast<double> (frequency) * pi / static_cast<double> (c.sampleRate)));
    const float K2 = K * K;
    const float Q = factors.Q;
    const float V = factors.V;
    const float KQ = K / Q;
    const float D = 1.0f + KQ + K2;
    const float poleA1 = 2.0f * (K2 - 1.0f);
    const float poleA2 = 1.0f - KQ + K2;

    switch (type)
    {
        case biquadLowPass:
            store (c, K2, 2.0f * K2, K2, poleA1, poleA2, D);
            break;
        case biquadHighPass:
            store (c, 1.0f, -2.0f, 1.0f, poleA1, poleA2, D);
            break;
        case biquadBandPass:
            store (c, KQ, 0.0f, -KQ, poleA1, poleA2, D);
            break;
        case biquadNotch:
            store (c, 1.0f + K2, poleA1, 1.0f + K2, poleA1, poleA2, D);
            break;
        case biquadPeak:
        {
            const float VKQ = V / Q * K;

            // The cut swaps the two polynomials of the boost. At 0 dB, V = 1 makes VKQ = KQ, so
            // the numerator equals D, poleA1, poleA2 and the peak is flat.
            if (gainDb >= 0.0f)
                store (c, 1.0f + VKQ + K2, poleA1, 1.0f - VKQ + K2, poleA1, poleA2, D);
            else
                store (c, D, poleA1, poleA2, poleA1, 1.0f - VKQ + K2, 1.0f + VKQ + K2);
            break;
        }
        case biquadLowShelf:
            designLowShelf (c, K, V, resonanceDb >= 0.0f);
            break;
        case biquadHighShelf:
            designHighShelf (c, K, V, resonanceDb >= 0.0f);
            break;
        case biquadAllPass:
            // The numerator is the pole polynomial in reverse order, which holds the magnitude at
            // 1 for every frequency.
            store (c, poleA2, poleA1, D, poleA1, poleA2, D);
            break;
        default:
            break;
    }
}

void runBiquadStage (const float* src, const BiquadCoefficients& coefficients, float* dst, int numSamples, KavronDSP::IPPBiquadState& state)
{
    state.run (src, coefficients, dst, numSamples);
}

BiquadSection foldBiquad (const BiquadCoefficients& c)
{
    // c1 and c2 are computed in double and rounded to float once. For the low-pass example above,
    // c1 = 2/3 and c2 = 1/3 - 1/9 = 2/9.
    const double b0 = c.b0, a1 = c.a1, a2 = c.a2;
    return { c.b0, static_cast<float> (c.b1 - a1 * b0), static_cast<float> (c.b2 - a2 * b0), c.a1, c.a2 };
}

void runBiquadSection (float* x, int n, const BiquadSection& k, BiquadSectionMemory& memory)
{
    float s1 = memory.s1, s2 = memory.s2;

    for (int i = 0; i < n; ++i)
        x[i] = processBiquadSample (k, x[i], s1, s2);

    memory = { s1, s2 };
    // Only the memory carried to the next call is zeroed; samples already written to x in this
    // call keep whatever the section produced.
    dropNonFiniteMemory (memory);
}
