#include "DryWet.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace KavronDSP
{
namespace
{
    // Bitwise, so the loop vectorises (a float comparison chain would not);
    // a block mixing +0 and -0 counts as changing, which only costs speed.
    bool isConstant (const float* values, int numSamples)
    {
        uint32_t first;
        std::memcpy (&first, values, sizeof (first));
        uint32_t differences = 0;

        for (int i = 1; i < numSamples; ++i)
        {
            uint32_t bits;
            std::memcpy (&bits, values + i, sizeof (bits));
            differences |= bits ^ first;
        }

        return differences == 0;
    }
} // namespace

DryWet::DryWet()
    : mix (allocFilledBuffer (0.0f))
    , dryGain (allocFilledBuffer (0.0f))
    , wetGain (allocFilledBuffer (0.0f))
    , exponent (allocFilledBuffer (1.5f))
{
}

void DryWet::process (const float* dry, const float* wet, float* out, int numSamples, const float* mixPercent)
{
    if (numSamples < 1 || dry == nullptr || wet == nullptr || out == nullptr || mixPercent == nullptr)
        return;

    if (! equalGain)
    {
        processLinear (dry, wet, out, numSamples, mixPercent);
        return;
    }

    vectorMultiplyConstant (mixPercent, 0.01f, mix.get(), numSamples);
    vectorLimitBelow (mix.get(), mix.get(), numSamples, 0.0f);
    vectorLimitAbove (mix.get(), numSamples, 1.0f);
    computeGains (numSamples);

    // wet * wetGain first into the gain buffer, so out may alias either
    // input.
    vectorMultiply (wet, wetGain.get(), wetGain.get(), numSamples);
    multiplyAdd (dry, dryGain.get(), wetGain.get(), out, numSamples);
}

void DryWet::processLinear (const float* dry, const float* wet, float* out, int numSamples, const float* mixPercent)
{
    // The mix is nearly always settled: one gain pair for the block.
    if (isConstant (mixPercent, numSamples))
    {
        const float m = clampValue (mixPercent[0] * 0.01f, 0.0f, 1.0f);

        // Fully dry or fully wet is a copy: exact (signed zeros and all)
        // and cheaper than the weighted sum.
        if (m <= 0.0f)
            vectorCopy (dry, out, numSamples);
        else if (m >= 1.0f)
            vectorCopy (wet, out, numSamples);
        else
            for (int i = 0; i < numSamples; ++i)
                out[i] = dry[i] * (1.0f - m) + wet[i] * m;

        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        const float m = clampValue (mixPercent[i] * 0.01f, 0.0f, 1.0f);
        out[i] = dry[i] * (1.0f - m) + wet[i] * m;
    }
}

void DryWet::computeGains (int numSamples)
{
    vectorMultiplyConstant (mix.get(), 2.0f, wetGain.get(), numSamples);
    vectorLimitAbove (wetGain.get(), numSamples, 1.0f);

    // 2 - 2 mix, from mix in 0 .. 1 it is already at least 0.
    vectorMultiplyConstant (mix.get(), -2.0f, dryGain.get(), numSamples);
    vectorAddConstantInPlace (2.0f, dryGain.get(), numSamples);
    vectorLimitAbove (dryGain.get(), numSamples, 1.0f);

    if (shaped)
    {
        vectorPow (wetGain.get(), exponent.get(), wetGain.get(), numSamples);
        vectorPow (dryGain.get(), exponent.get(), dryGain.get(), numSamples);
    }
}
} // namespace KavronDSP
