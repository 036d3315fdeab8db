#include "Delay.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float lineLengthMs = 500.0f;
constexpr float minimumTimeMs = 2.0f;
constexpr float maximumTimeMs = 50.0f;
constexpr float maximumFeedback = 0.92f;
// A reader stays this many samples behind the writer, so reading a
// stretch and then writing it must not take more at once.
constexpr int subBlockLength = 64;

// Hops after a long input at the highest feedback stops until its echoes
// lie 60 dB below it. It builds up in the loop: every echo adds its power,
// one n hops behind the input carrying the feedback once per round trip it
// went through (one hop straight, two in ping-pong).
int hopsUntilSilent (bool pingPongLines)
{
    constexpr double silentPower = 1.0e-6; // -60 dB
    const double loopGain = static_cast<double> (maximumFeedback) * static_cast<double> (maximumFeedback);

    // Both ways of feeding back build up to the same power; ping-pong puts
    // it in twice as many echoes. With Three at either end, where it rings
    // longest, each of them reaches one channel of two.
    double remaining = 1.0 / (1.0 - loopGain);
    int hops = 0;

    while (remaining >= silentPower)
    {
        const int roundTrips = pingPongLines ? hops / 2 : hops;
        remaining -= std::pow (loopGain, roundTrips) * (pingPongLines ? 0.5 : 1.0);
        ++hops;
    }

    return hops;
}
} // namespace

Delay::Delay()
    : leftLine (std::make_unique<DelayLine> (lineLengthMs))
    , rightLine (std::make_unique<DelayLine> (lineLengthMs))
    , feedback (allocFilledBuffer (0.0f))
    , stereo (allocFilledBuffer (0.0f))
    , seconds (allocFilledBuffer (0.0f))
    , leftTap (allocFilledBuffer (0.0f))
    , rightTap (allocFilledBuffer (0.0f))
    , lineInput (allocFilledBuffer (0.0f))
{
}

Delay::~Delay() = default;

void Delay::prepare (int numChannels, double newSampleRate)
{
    Effect::prepare (numChannels, newSampleRate);
    sampleRate = newSampleRate;
    leftLine->prepare (numChannels, newSampleRate);
    rightLine->prepare (numChannels, newSampleRate);
}

void Delay::mapParameters (int numSamples, const float* const* inputs)
{
    if (numSamples < 1)
        return;

    const float* m = inputs[modulationInput];
    const float* one = inputs[secondaryOneInput];
    const float* three = inputs[secondaryThreeInput];
    float* timeMs = main.get();
    float* gain = feedback.get();
    float* spread = stereo.get();

    for (int i = 0; i < numSamples; ++i)
    {
        timeMs[i] = minimumTimeMs + (maximumTimeMs - minimumTimeMs) * m[i];
        gain[i] = maximumFeedback * one[i];
        spread[i] = 2.0f * three[i] - 1.0f;
    }

    pingPong = std::roundf (inputs[secondaryTwoInput][0]) != 0.0f;
}

void Delay::processChannel (float* buffer, int numSamples, int channel)
{
    for (int offset = 0; offset < numSamples; offset += subBlockLength)
    {
        const int length = std::min (subBlockLength, numSamples - offset);

        if (pingPong)
            processPingPong (buffer, offset, length, channel);
        else
            processStraight (buffer, offset, length, channel);
    }
}

void Delay::processStraight (float* buffer, int offset, int length, int channel)
{
    DelayLineParameters parameters;
    parameters.time = BlockParameterValue::ofBuffer (main.get() + offset);
    parameters.feedback = BlockParameterValue::ofBuffer (feedback.get() + offset);
    parameters.writeToLine = true;
    parameters.passDelayed = false;
    leftLine->process (buffer + offset, length, channel, parameters);
}

void Delay::processPingPong (float* buffer, int offset, int length, int channel)
{
    float* input = buffer + offset;
    float* left = leftTap.get();
    float* right = rightTap.get();

    vectorMultiplyConstant (main.get() + offset, 0.001f, seconds.get(), length);
    leftLine->getReader (channel).read (seconds.get(), left, leftLine->getBuffer (channel), length);
    rightLine->getReader (channel).read (seconds.get(), right, rightLine->getBuffer (channel), length);

    // The left line hears the input and the right line's echo, the right line
    // only the left line's echo: echoes hop from one line to the other.
    multiplyAdd (right, feedback.get() + offset, input, lineInput.get(), length);
    leftLine->getBuffer (channel).write (lineInput.get(), length);
    rightLine->getBuffer (channel).write (left, length);

    // Three at 1 gives channel 0 the left line's hops and the other channels
    // the right line's; at 0.5 every channel hears every echo at half level.
    const float* near = channel == 0 ? left : right;
    const float* far = channel == 0 ? right : left;
    const float* spread = stereo.get() + offset;

    for (int i = 0; i < length; ++i)
    {
        const float w = (spread[i] + 1.0f) * 0.5f;
        input[i] = near[i] * w + far[i] * (1.0f - w);
    }
}

double Delay::getTailSeconds() const
{
    // Once a long input stops, the echoes still on their way die away hop
    // by hop; the tail ends where what is left lies 60 dB below the input,
    // judged over both channels, plus one hop for the short stretches of
    // the ring-out that rise above the average it dies away at. A hop is
    // the delay time plus the distance the line's cubic reader keeps behind
    // its input.
    const double hopSeconds = static_cast<double> (maximumTimeMs) * 0.001 + (static_cast<double> (DelayReader::minDelaySamples) + 1.0) / sampleRate;
    return (std::max (hopsUntilSilent (false), hopsUntilSilent (true)) + 1) * hopSeconds;
}

void Delay::reset()
{
    leftLine->reset();
    rightLine->reset();
}
