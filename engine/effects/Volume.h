#pragma once

#include "Effect.h"

// Gates or ducks the signal: gain = m^3, so the curve's lower half is
// already well below unity and 0 is silence.
class Volume : public Effect
{
public:
    Volume();

    void mapParameters (int numSamples, const float* const* inputs) override;
    void processChannel (float* buffer, int numSamples, int channel) override;
    void reset() override {}
    float getNeutralValue() const override { return 1.0f; }
    bool needsModulationSmoothing() const override { return true; }
    std::string_view getName() const override { return "Volume"; }
};
