#pragma once

#include "Effect.h"
#include "Waveshaper.h"

#include <memory>

// "Warmth": a normalised tanh whose drive follows the modulation, after a
// pre-gain of (1 + One)^3 (1 .. 8) and before a fixed make-down of 0.3.
class Saturator : public Effect
{
public:
    Saturator();
    ~Saturator() override;

    void prepare (int numChannels, double sampleRate) override;
    void mapParameters (int numSamples, const float* const* inputs) override;
    void processChannel (float* buffer, int numSamples, int channel) override;
    void reset() override;
    float getNeutralValue() const override { return 0.0f; }
    std::string_view getName() const override { return "Warmth"; }

private:
    std::unique_ptr<Waveshaper> shaper;
    WorkBuffer preGain;
};
