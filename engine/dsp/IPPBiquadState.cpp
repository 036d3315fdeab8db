#include "IPPBiquadState.h"

#include "VectorPrimitives.h"

#include <algorithm>
#include <cmath>

namespace KavronDSP
{
    IPPBiquadState::IPPBiquadState()
    {
        int bytes = 0;
        biquadStateSize (1, &bytes);
        workBuffer = alignedAlloc (static_cast<std::size_t> (std::max (bytes, 1)));
    }

    IPPBiquadState::~IPPBiquadState()
    {
        alignedFree (workBuffer);
    }

    void IPPBiquadState::clear()
    {
        // The next run builds its state from silence.
        handle = nullptr;
    }

    void IPPBiquadState::getDelayValues (float* values) const
    {
        values[0] = 0.0f;
        values[1] = 0.0f;

        if (handle != nullptr)
            biquadGetDelayLine (handle, values);
    }

    void IPPBiquadState::run (const float* src, const BiquadCoefficients& coefficients, float* dst, int n)
    {
        if (n < 1 || src == nullptr || dst == nullptr || workBuffer == nullptr)
            return;

        const float newTaps[6] = { coefficients.b0, coefficients.b1, coefficients.b2, 1.0f, coefficients.a1, coefficients.a2 };

        // Rebuilding the state from its own delay values with the same taps
        // changes nothing, so it is only done when the design changed.
        if (handle == nullptr || ! std::equal (newTaps, newTaps + 6, taps))
        {
            float delays[2];
            getDelayValues (delays);

            if (! std::isfinite (delays[0]) || ! std::isfinite (delays[1]))
                delays[0] = delays[1] = 0.0f;

            std::copy (newTaps, newTaps + 6, taps);
            biquadInit (&handle, taps, 1, delays, workBuffer);
        }

        biquadRun (src, dst, n, handle);

        // Non-finite memory would keep the section silent (NaN) for good:
        // drop it, so the section recovers from the next run on.
        if (! std::isfinite (dst[n - 1]))
        {
            float delays[2];
            biquadGetDelayLine (handle, delays);

            if (! std::isfinite (delays[0]) || ! std::isfinite (delays[1]))
                clear();
        }
    }
} // namespace KavronDSP
