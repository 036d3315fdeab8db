#pragma once

#include "BiquadCoefficients.h"
#include "BiquadState.h"

struct BiquadState;

namespace KavronDSP
{
    // A single section run through the vector primitives' biquad cascade.
    // The two delay values carry over to every new set of coefficients, so a
    // changing filter runs on without a reset of its memory.
    class IPPBiquadState : public BiquadState
    {
    public:
        IPPBiquadState();
        ~IPPBiquadState() override;

        IPPBiquadState (const IPPBiquadState&) = delete;
        IPPBiquadState& operator= (const IPPBiquadState&) = delete;

        // Both keep the filter memory: a filter that is left and selected
        // again continues where it stopped.
        void reset() override {}
        void afterProcess() override {}

        // Silences the memory (the next run starts from zero).
        void clear();

        // Filters n samples (in place allowed) with the given coefficients,
        // continuing from the memory of the previous run. Memory that became
        // non-finite is discarded at the end of the run, so a burst of bad
        // input does not silence the section for good.
        void run (const float* src, const BiquadCoefficients& coefficients, float* dst, int n);

        // The two delay values (zero before the first run).
        void getDelayValues (float* values) const;

    private:
        ::BiquadState* handle = nullptr;
        void* workBuffer = nullptr;
        float taps[6] = { 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f };
    };
} // namespace KavronDSP
