#pragma once

#include "PhasorBase.h"

// Renders the running phase (cycles) of one channel; frequency per sample
// (running sum) or constant (slope), with optional hard sync.
class Phasor : public PhasorBase
{
public:
    Phasor() = default;

    void process (float* out, int numSamples, int channel, const PhasorParameters& parameters) override;

private:
    void renderPhase (float* out, int n, int channel, const PhasorParameters& parameters);
    void renderFromBuffer (float* out, int n, float& phase, const float* frequency);
    void renderConstant (float* out, int n, float& phase, float frequency);
    void renderSynced (float* out, int n, float& phase, const PhasorParameters& parameters);
};
