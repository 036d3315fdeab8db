#pragma once

#include "BiquadCoefficients.h"
#include "BiquadState.h"

struct BiquadState;

namespace KavronDSP
{
// Sections in series run through the vector primitives' biquad cascade
// (one section unless more are asked for). The two delay values of each
// section carry over to every new set of coefficients, so a changing
// filter runs on without a reset of its memory.
class IPPBiquadState : public BiquadState
{
public:
    static constexpr int maxSections = 4;

    // sections is limited to 1 .. maxSections.
    explicit IPPBiquadState (int sections = 1);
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
    // input does not silence the sections for good. run takes one set
    // (single-section states); runCascade one set per section, in order.
    void run (const float* src, const BiquadCoefficients& coefficients, float* dst, int n);
    void runCascade (const float* src, const BiquadCoefficients* coefficients, float* dst, int n);

    int getNumSections() const { return sections; }
    // Two delay values per section (zero before the first run).
    void getDelayValues (float* values) const;

private:
    // Stores the taps of the given sets; true when any differs.
    bool updateTaps (const BiquadCoefficients* coefficients);

    ::BiquadState* handle = nullptr;
    void* workBuffer = nullptr;
    int sections = 1;
    float taps[6 * maxSections] = {};
};
} // namespace KavronDSP
