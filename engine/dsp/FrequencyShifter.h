#pragma once

#include "BiquadCoefficients.h"
#include "IPPBiquadState.h"
#include "ProcessBlock.h"
#include "VectorPrimitives.h"

#include <memory>
#include <vector>

// Single-sideband shift of every frequency by the same number of hertz: two
// fixed all-pass cascades split the input into two signals 90 degrees apart,
// which are multiplied by the cosine and the sine of a running phase and
// subtracted. Positive shifts move the spectrum up.
class FrequencyShifter : public ProcessBlock
{
public:
    FrequencyShifter();
    ~FrequencyShifter() override;

    // Creates the all-pass memories of every channel (silent). Allocates.
    void prepare (int numChannels, double newSampleRate) override;
    // Keeps the all-pass memories and the phases.
    void reset() override;

    // Shifts one channel in place by shiftHz[0] (the shift is constant within
    // a call; the phase runs on across calls, so a new shift causes no jump).
    void processChannel (float* buffer, int numSamples, int channel, const float* shiftHz);

    // The carrier phase of a channel in cycles (0 .. 1).
    float getPhase (int channel) const { return phases[(size_t) channel]; }

private:
    // Each branch's two sections run as one cascade: the primitive overlaps
    // the two recursions, with the arithmetic of two single passes.
    struct ChannelStates
    {
        KavronDSP::IPPBiquadState inPhase { 2 };
        KavronDSP::IPPBiquadState quadrature { 2 };
    };

    std::vector<float> phases;
    WorkBuffer phase;
    WorkBuffer quadrature;
    // Both carriers, cosine then sine, one after the other (2 work buffers).
    std::unique_ptr<float[]> carrier;
    std::vector<std::unique_ptr<ChannelStates>> states;
    BiquadCoefficients inPhaseSets[2], quadratureSets[2];
};
