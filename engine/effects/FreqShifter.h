#pragma once

#include "Effect.h"
#include "FrequencyShifter.h"

#include <memory>

// Shifts every frequency by 0 .. 1000 Hz ((2m - 1)^2 * 1000, so the neutral
// middle of the curve is no shift). Secondary One adds a fine offset of up
// to +-500 Hz, and Two mirrors that offset on the right channel.
class FreqShifter : public Effect
{
public:
    FreqShifter();
    ~FreqShifter() override;

    void prepare (int numChannels, double sampleRate) override;
    void mapParameters (int numSamples, const float* const* inputs) override;
    void processChannel (float* buffer, int numSamples, int channel) override;
    void processChannels (float* const* buffers, int numChannels, int numSamples) override;
    // Keeps the all-pass memories and the carrier phases.
    void reset() override;
    float getNeutralValue() const override { return 0.5f; }
    std::string_view getName() const override { return "Frequency Shifter"; }

private:
    std::unique_ptr<FrequencyShifter> shifter;
    WorkBuffer leftShift, rightShift;
};
