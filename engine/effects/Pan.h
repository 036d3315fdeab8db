#pragma once

#include "Effect.h"

// Moves the image between the channels: pan = 2m - 1 (-1 hard left, +1 hard
// right); the side the image moves towards stays at unity and the other one
// is attenuated linearly.
class Pan : public Effect
{
public:
    Pan();

    void mapParameters (int numSamples, const float* const* inputs) override;
    void processChannel (float* buffer, int numSamples, int channel) override;
    void reset() override {}
    float getNeutralValue() const override { return 0.5f; }
    bool needsModulationSmoothing() const override { return true; }
    std::string_view getName() const override { return "Pan"; }

private:
    WorkBuffer leftGain, rightGain;
};
