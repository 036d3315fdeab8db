#pragma once

#include "DelayLine.h"
#include "Effect.h"

#include <memory>

// A short modulated delay, 2 .. 50 ms, with feedback up to 0.92 from
// secondary One. Secondary Two (rounded) switches to ping-pong, where two
// lines feed each other and Three spreads their echoes between the channels.
class Delay : public Effect
{
public:
    Delay();
    ~Delay() override;

    void prepare (int numChannels, double sampleRate) override;
    void mapParameters (int numSamples, const float* const* inputs) override;
    void processChannel (float* buffer, int numSamples, int channel) override;
    // Silences both lines.
    void reset() override;
    float getNeutralValue() const override { return 0.0f; }
    bool needsModulationSmoothing() const override { return true; }
    // Slower than the others: a delay time that jumps would pitch the echoes.
    float getModulationSmoothingFrequency() const override { return 28.0f; }
    // The longest time and feedback in ping-pong, where an echo loses the
    // feedback factor only every second hop.
    double getTailSeconds() const override;
    std::string_view getName() const override { return "Delay"; }

    bool isPingPong() const noexcept { return pingPong; }

private:
    void processStraight (float* buffer, int offset, int length, int channel);
    void processPingPong (float* buffer, int offset, int length, int channel);

    std::unique_ptr<DelayLine> leftLine, rightLine;
    WorkBuffer feedback, stereo, seconds, leftTap, rightTap, lineInput;
    bool pingPong = false;
    double sampleRate = 44100.0;
};
