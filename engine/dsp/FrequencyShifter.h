#pragma once

#include "BiquadCoefficients.h"
#include "BiquadDesign.h"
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
    // Channels 0 and 1 at once (left by leftShiftHz[0], right by
    // rightShiftHz[0]), exactly as two calls of processChannel.
    void processChannelPair (float* left, float* right, int numSamples, const float* leftShiftHz, const float* rightShiftHz);

    // The carrier phase of a channel in cycles (0 .. 1).
    float getPhase (int channel) const { return phases[(size_t) channel]; }

private:
    // The memories of each branch's two sections. Both branches (and, for
    // a pair, both channels) run in one loop: their recursions are
    // independent, so the processor overlaps them instead of waiting on
    // one at a time, with the arithmetic of single passes.
    struct ChannelStates
    {
        BiquadSectionMemory inPhase[2];
        BiquadSectionMemory quadrature[2];
    };

    // The phase increment of a shift, 0 for a shift that gives none.
    float incrementFor (const float* shiftHz) const;
    // n carrier phases from the channel's phase on, which moves on past them.
    void writePhases (float* p, int n, int channel, float increment);
    static void runBranches (float* x, float* q, int n, const BiquadSection* inPhase, const BiquadSection* quadrature, ChannelStates& m);
    void runFourBranches (float* left, float* right, float* leftQuadrature, float* rightQuadrature, int n, ChannelStates& l, ChannelStates& r) const;
    static void dropNonFiniteMemories (ChannelStates& m);
    // cos (2 pi p) into carrier and sin (2 pi p) after it, for count
    // phases: one cosine pass for both (on short blocks a pass costs more
    // than its samples).
    static void makeCarriers (const float* p, int count, float* carrier);
    // x = x cos - q sin.
    static void modulate (float* x, const float* q, const float* cosine, const float* sine, int n);

    std::vector<float> phases;
    // Room for two channels: phases, quadrature branches (2 work buffers
    // each), and the carriers, cosines then sines (4 work buffers).
    std::unique_ptr<float[]> phase;
    std::unique_ptr<float[]> quadrature;
    std::unique_ptr<float[]> carrier;
    std::vector<std::unique_ptr<ChannelStates>> states;
    BiquadSection inPhaseSections[2], quadratureSections[2];
};
