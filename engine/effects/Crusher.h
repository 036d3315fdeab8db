#pragma once

#include "BitCrusher.h"
#include "Effect.h"

#include <memory>

// Bit and sample-rate reduction: the modulation sets the rate (0 .. 100 %,
// how often a new sample is taken), secondary One the bit depth (1 .. 16).
// Both are read once per block. At full rate and 16 bits it is bypassed.
class Crusher : public Effect
{
public:
    Crusher();
    ~Crusher() override;

    void prepare (int numChannels, double sampleRate) override;
    void mapParameters (int numSamples, const float* const* inputs) override;
    void processChannel (float* buffer, int numSamples, int channel) override;
    void reset() override;
    float getNeutralValue() const override { return 1.0f; }
    std::string_view getName() const override { return "Crusher"; }

private:
    std::unique_ptr<BitCrusher> crusher;
    float blockBits = 16.0f;
    float blockRate = 1.0f;
};
