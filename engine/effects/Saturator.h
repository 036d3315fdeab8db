#pragma once

#include "Effect.h"

// "Warmth": a normalised tanh, tanh (k x) / tanh (k) with k = 10 d + 0.5,
// whose drive d follows the modulation, after a pre-gain of (1 + One)^3
// (1 .. 8) and before a fixed make-down of 0.3.
//
// The curve is the waveshaper's normalised tanh, computed here so that
// everything the channels share (k, tanh (k), whether the drive holds still)
// is worked out once per block instead of once per channel; the results are
// the waveshaper's to the bit.
class Saturator : public Effect
{
public:
    Saturator();
    ~Saturator() override;

    void mapParameters (int numSamples, const float* const* inputs) override;
    void processChannel (float* buffer, int numSamples, int channel) override;
    // A stereo block's channels share one tanh pass.
    void processChannels (float* const* buffers, int numChannels, int numSamples) override;
    void reset() override {}
    float getNeutralValue() const override { return 0.0f; }
    std::string_view getName() const override { return "Warmth"; }

private:
    void mapDrive (int numSamples, const float* drive);
    // The tanh's argument, from the input, and the output, from the tanh.
    void drive (const float* input, float* argument, int numSamples) const;
    void normalise (const float* curve, float* output, int numSamples) const;

    WorkBuffer preGain, slope, normaliser;
    // Both channels' tanh arguments, one after the other (2 work buffers).
    std::unique_ptr<float[]> stereoCurve;
    // A drive that holds still over the block takes the scalar path.
    bool constantDrive = true;
    float constantSlope = 0.5f;
    float constantNormaliser = 0.0f;
};
