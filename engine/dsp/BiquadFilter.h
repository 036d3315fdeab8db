#pragma once

#include "BiquadCoefficients.h"
#include "BiquadDesign.h"
#include "IPPBiquadState.h"
#include "ProcessBlock.h"

#include <memory>
#include <vector>

struct BiquadFilterParameters
{
    BlockParameterValue frequency; // Hz
    BlockParameterValue resonance; // dB
    BlockParameterValue gain; // dB
};

// Second-order filter of one of the BiquadType responses, run per channel in
// series stages that share one design. When frequency and resonance both
// arrive as per-sample buffers the design follows them every blockSize
// samples (the value at the start of each sub-block); otherwise one design
// serves the whole call.
class BiquadFilter : public MultiChannelProcessBlock<BiquadFilterParameters>
{
public:
    explicit BiquadFilter (int filterType = biquadLowPass);
    ~BiquadFilter() override;

    // Discards the filter memory and creates channels x stagesAllocated
    // sections.
    void prepare (int numChannels, double newSampleRate) override;
    // Keeps the filter memory.
    void reset() override;
    void process (float* buffer, int numSamples, int channel, const BiquadFilterParameters& parameters) override;

    // Silences the memory of every section.
    void clearMemory();

    void setType (int newType) { type = newType; }
    int getType() const { return type; }

    // Stages that run (limited to the stages allocated at prepare).
    void setStages (int newStages);
    int getStages() const { return stages; }
    // Sections created per channel by the next prepare (at least 1).
    void setStagesAllocated (int newStagesAllocated);
    int getStagesAllocated() const { return stagesAllocated; }

    const BiquadCoefficients& getCoefficients() const { return coefficients; }

private:
    KavronDSP::IPPBiquadState* stateFor (int channel, int stage) const;
    void designIfChanged (float frequency, float resonance, float gain);

    std::vector<std::unique_ptr<KavronDSP::IPPBiquadState>> states;
    int type = biquadLowPass;
    int stages = 1;
    int stagesAllocated = 1;
    float lastFrequency = 0.0f;
    float lastResonance = 0.0f;
    float lastGain = 0.0f;
    bool redesignPending = false;
    int lastType = 0;
    BiquadCoefficients coefficients;
    // Q and V of the last resonance, gain and type (pow is the costliest part
    // of a design, and mostly only the frequency moves).
    BiquadFactors factors = makeBiquadFactors (0.0f, 0.0f, biquadLowPass);
    bool factorsValid = false;
};
