#pragma once

#include "Effect.h"
#include "PitchShifter.h"

#include <memory>

// Transposes by -12 .. +12 semitones (24m - 12, so the neutral middle is no
// transposition); secondary One sets the shifter's window, 15 .. 200 ms.
class Pitch : public Effect
{
public:
    Pitch();
    ~Pitch() override;

    void prepare (int numChannels, double sampleRate) override;
    void mapParameters (int numSamples, const float* const* inputs) override;
    void processChannel (float* buffer, int numSamples, int channel) override;
    void processChannels (float* const* buffers, int numChannels, int numSamples) override;
    // Silences the shifter's delay buffers.
    void reset() override;
    float getNeutralValue() const override { return 0.5f; }
    std::string_view getName() const override { return "Pitch"; }
    // The longest window plus the readers' distance behind the input.
    double getTailSeconds() const override;

private:
    PitchShifterParameters shifterParameters() const;

    std::unique_ptr<PitchShifter> shifter;
    WorkBuffer window;
    double sampleRate = 44100.0;
};
