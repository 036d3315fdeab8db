#pragma once

#include "BiquadFilter.h"
#include "Effect.h"

#include <memory>

// A resonant low-, high- or band-pass whose cutoff sweeps with the
// modulation over the whole audible range (note 14 .. 134) and whose
// resonance follows secondary parameter One (-12 .. +12 dB).
class Cutoff : public Effect
{
public:
    enum Mode
    {
        lowPass = 0,
        highPass = 1,
        bandPass = 2
    };

    explicit Cutoff (Mode filterMode);
    ~Cutoff() override;

    void prepare (int numChannels, double sampleRate) override;
    void mapParameters (int numSamples, const float* const* inputs) override;
    void processChannel (float* buffer, int numSamples, int channel) override;
    // Keeps the filter memory, so an effect left and selected again carries on
    // from where it was.
    void reset() override;
    float getNeutralValue() const override { return mode == highPass ? 0.0f : 1.0f; }
    bool needsModulationSmoothing() const override { return true; }
    std::string_view getName() const override;

    Mode getMode() const noexcept { return mode; }

private:
    const Mode mode;
    double sampleRate = 44100.0;
    std::unique_ptr<BiquadFilter> filter;
    WorkBuffer resonance;
};
