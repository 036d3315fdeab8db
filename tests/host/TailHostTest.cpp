// The tail the built bundle reports must cover the longest ringing of any
// effect, the Delay at its longest time and highest feedback in ping-pong,
// measured on the bundle itself, and not be far above it: hosts that stop
// processing once the input is silent, or end an export at the tail, would
// otherwise cut the echoes off.

#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Seconds from the end of a short burst until the output stays more than
// 60 dB below the burst's peak.
double measuredDelayTail (HostedPlugin& plugin)
{
    plugin.setNormalisedParameter ("EffectType", 1.0f); // Delay, the last type
    plugin.setNormalisedParameter ("SecondaryParameterOne", 1.0f); // highest feedback
    plugin.setNormalisedParameter ("SecondaryParameterTwo", 1.0f); // ping-pong
    plugin.setNormalisedParameter ("SecondaryParameterThree", 1.0f);

    for (int step = 1; step <= 16; ++step)
        plugin.setNormalisedParameter ("Step" + juce::String (step).paddedLeft ('0', 2) + "Value", 1.0f); // longest time

    juce::AudioBuffer<float> silence (2, static_cast<int> (sampleRate));
    silence.clear();
    plugin.process (silence, blockSize);

    return plugin.measureRingOutSeconds (sampleRate, blockSize);
}
} // namespace

TEST (Tail, CoversTheDelaysLongestRinging)
{
    HostedPlugin plugin;
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();
    ASSERT_TRUE (plugin.prepare (sampleRate, blockSize, 2));

    const double reported = plugin->getTailLengthSeconds();
    const double measured = measuredDelayTail (plugin);

    EXPECT_GT (measured, 4.0);
    EXPECT_GE (reported, measured);
    EXPECT_LE (reported, measured * 1.1);
}
