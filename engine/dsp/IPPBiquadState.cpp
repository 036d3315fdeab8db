#include "IPPBiquadState.h"

#include "VectorPrimitives.h"

#include <algorithm>
#include <cmath>

namespace KavronDSP
{
namespace
{
    bool allFinite (const float* values, int count)
    {
        for (int i = 0; i < count; ++i)
            if (! std::isfinite (values[i]))
                return false;

        return true;
    }
} // namespace

IPPBiquadState::IPPBiquadState (int numSections)
    : sections (std::clamp (numSections, 1, maxSections))
{
    int bytes = 0;
    biquadStateSize (sections, &bytes);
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
    std::fill (values, values + 2 * sections, 0.0f);

    if (handle != nullptr)
        biquadGetDelayLine (handle, values);
}

void IPPBiquadState::run (const float* src, const BiquadCoefficients& coefficients, float* dst, int n)
{
    runCascade (src, &coefficients, dst, n);
}

bool IPPBiquadState::updateTaps (const BiquadCoefficients* coefficients)
{
    bool changed = false;

    for (int s = 0; s < sections; ++s)
    {
        const auto& c = coefficients[s];
        float* t = taps + 6 * s;

        // Bitwise inequality also treats NaN taps as changed.
        changed = changed || t[0] != c.b0 || t[1] != c.b1 || t[2] != c.b2 || t[4] != c.a1 || t[5] != c.a2;
        t[0] = c.b0;
        t[1] = c.b1;
        t[2] = c.b2;
        t[3] = 1.0f;
        t[4] = c.a1;
        t[5] = c.a2;
    }

    return changed;
}

void IPPBiquadState::runCascade (const float* src, const BiquadCoefficients* coefficients, float* dst, int n)
{
    if (n < 1 || src == nullptr || dst == nullptr || coefficients == nullptr || workBuffer == nullptr)
        return;

    // Rebuilding the state from its own delay values with the same taps
    // changes nothing, so it is only done when the design changed.
    if (updateTaps (coefficients) || handle == nullptr)
    {
        float delays[2 * maxSections] = {};

        if (handle != nullptr)
        {
            biquadGetDelayLine (handle, delays);

            if (! allFinite (delays, 2 * sections))
                std::fill (delays, delays + 2 * maxSections, 0.0f);
        }

        biquadInit (&handle, taps, sections, delays, workBuffer);
    }

    biquadRun (src, dst, n, handle);

    // Non-finite memory would keep the sections silent (NaN) for good:
    // drop it, so they recover from the next run on.
    if (! std::isfinite (dst[n - 1]))
    {
        float delays[2 * maxSections];
        biquadGetDelayLine (handle, delays);

        if (! allFinite (delays, 2 * sections))
            clear();
    }
}
} // namespace KavronDSP
