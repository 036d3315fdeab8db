#include "DryWet.h"

namespace KavronDSP
{
    DryWet::DryWet()
        : mix (allocFilledBuffer (0.0f))
        , dryGain (allocFilledBuffer (0.0f))
        , wetGain (allocFilledBuffer (0.0f))
        , exponent (allocFilledBuffer (1.5f))
    {
    }

    void DryWet::process (const float* dry, const float* wet, float* out, int numSamples, const float* mixPercent)
    {
        if (numSamples < 1)
            return;

        vectorMultiplyConstant (mixPercent, 0.01f, mix.get(), numSamples);
        vectorLimitBelow (mix.get(), mix.get(), numSamples, 0.0f);
        vectorLimitAbove (mix.get(), numSamples, 1.0f);

        float lowest = 0.0f, highest = 0.0f;
        vectorMinMax (mix.get(), numSamples, &lowest, &highest);

        // A fully dry or fully wet block is a copy: exact (signed zeros and
        // all) and cheaper than the weighted sum.
        if (! equalGain && highest <= 0.0f)
        {
            vectorCopy (dry, out, numSamples);
            return;
        }

        if (! equalGain && lowest >= 1.0f)
        {
            vectorCopy (wet, out, numSamples);
            return;
        }

        computeGains (numSamples);

        // wet * wetGain first into the gain buffer, so out may alias either
        // input.
        vectorMultiply (wet, wetGain.get(), wetGain.get(), numSamples);
        multiplyAdd (dry, dryGain.get(), wetGain.get(), out, numSamples);
    }

    void DryWet::computeGains (int numSamples)
    {
        if (! equalGain)
        {
            vectorCopy (mix.get(), wetGain.get(), numSamples);
            vectorSet (1.0f, dryGain.get(), numSamples);
            vectorSubtract (mix.get(), dryGain.get(), dryGain.get(), numSamples);
            return;
        }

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
}
