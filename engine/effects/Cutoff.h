#pragma once

#include "BiquadCoefficients.h"
#include "BiquadDesign.h"
#include "Effect.h"
#include "IPPBiquadState.h"

#include <memory>
#include <vector>

// A resonant low-, high- or band-pass whose cutoff sweeps with the
// modulation over the whole audible range (note 14 .. 134) and whose
// resonance follows secondary parameter One (-12 .. +12 dB).
//
// The design follows the cutoff every four samples. All channels share one
// cutoff curve, so the designs are made once per block in mapParameters and
// every channel runs its own filter memory through them; this filters
// exactly as a per-channel filter that redesigns for each channel would, at
// a fraction of the cost.
class Cutoff : public Effect
{
public:
    enum Mode
    {
        lowPass = biquadLowPass,
        highPass = biquadHighPass,
        bandPass = biquadBandPass
    };

    // Samples per coefficient design.
    static constexpr int coefficientInterval = 4;

    explicit Cutoff (Mode filterMode);
    ~Cutoff() override;

    // Creates silent filter memories for every channel.
    void prepare (int numChannels, double sampleRate) override;
    void mapParameters (int numSamples, const float* const* inputs) override;
    void processChannel (float* buffer, int numSamples, int channel) override;
    // Keeps the filter memory, so an effect left and selected again carries on
    // from where it was.
    void reset() override {}
    float getNeutralValue() const override { return mode == highPass ? 0.0f : 1.0f; }
    bool needsModulationSmoothing() const override { return true; }
    std::string_view getName() const override;

    Mode getMode() const noexcept { return mode; }

private:
    void designBlock (int numSamples);

    const Mode mode;
    double sampleRate = 44100.0;
    WorkBuffer resonance;
    // One design per coefficient interval of the current block.
    std::unique_ptr<BiquadCoefficients[]> designs;
    int designedSamples = 0;
    BiquadCoefficients coefficients;
    BiquadFactors factors;
    float lastFrequency = 0.0f;
    float lastResonance = 0.0f;
    bool redesignPending = true;
    std::vector<std::unique_ptr<KavronDSP::IPPBiquadState>> states;
};
