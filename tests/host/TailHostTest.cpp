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

    constexpr float peak = 0.5f;
    const auto burstLength = static_cast<int> (sampleRate * 0.01);
    auto signal = HostedPlugin::makeSine (1000.0, sampleRate, static_cast<int> (sampleRate * 12.0), 2, peak);

    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::clear (signal.getWritePointer (c, burstLength), signal.getNumSamples() - burstLength);

    plugin.process (signal, blockSize);

    int last = 0;

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < signal.getNumSamples(); ++i)
            if (std::abs (signal.getSample (c, i)) > peak * 0.001f)
                last = std::max (last, i);

    EXPECT_LT (last, signal.getNumSamples() - 1) << "still ringing at the end of the measurement";
    return static_cast<double> (last - burstLength) / sampleRate;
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
