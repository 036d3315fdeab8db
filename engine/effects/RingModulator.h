#pragma once

#include "Effect.h"
#include "Phasor.h"

#include <memory>

// Multiplies the signal by a sine carrier of 1 Hz .. 10 kHz (10000 m^3).
// Secondary One detunes two carriers apart by up to +-500 Hz, and Two moves
// the right channel from the first carrier to the second one.
class RingModulator : public Effect
{
public:
    RingModulator();
    ~RingModulator() override;

    void prepare (int numChannels, double sampleRate) override;
    void mapParameters (int numSamples, const float* const* inputs) override;
    void processChannel (float* buffer, int numSamples, int channel) override;
    // Both carriers restart at phase 0.
    void reset() override;
    float getNeutralValue() const override { return 0.0f; }
    std::string_view getName() const override { return "Ring Modulator"; }

private:
    void renderCarrier (const float* frequency, int phasorChannel, float* carrier, int numSamples);

    std::unique_ptr<Phasor> phasor;
    WorkBuffer fine, upperFrequency, lowerFrequency, carrierLeft, carrierRight, work;
};
