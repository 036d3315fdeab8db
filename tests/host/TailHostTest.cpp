// The tail the built bundle reports must cover the longest ringing of any
// setting, at every rate a host may run, and not be far above it: hosts that
// stop processing once the input is silent, or end an export at the tail,
// would otherwise cut the echoes off. A long noise, not a short burst, is
// what builds the feedback loop up: its echoes overlap and add, so they
// start above the input's level and take longer to fall 60 dB below it.

#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
constexpr int blockSize = 512;
constexpr float delayType = 10.0f, lastType = 10.0f;

struct DelaySetting
{
    const char* name;
    bool pingPong;
    float stereo;
};

constexpr DelaySetting pingPongInTheMiddle { "ping-pong, Stereo 0.5", true, 0.5f };
constexpr DelaySetting straight { "straight", false, 0.5f };

// The Delay at its longest time (every step at 1: 50 ms) and highest
// feedback.
void selectDelay (HostedPlugin& plugin, const DelaySetting& setting)
{
    plugin.setNormalisedParameter ("EffectType", delayType / lastType);
    plugin.setNormalisedParameter ("SecondaryParameterOne", 1.0f);
    plugin.setNormalisedParameter ("SecondaryParameterTwo", setting.pingPong ? 1.0f : 0.0f);
    plugin.setNormalisedParameter ("SecondaryParameterThree", setting.stereo);

    for (int step = 1; step <= 16; ++step)
        plugin.setNormalisedParameter ("Step" + juce::String (step).paddedLeft ('0', 2) + "Value", 1.0f);
}

// Seconds from the end of 1 s of uniform noise (-0.5 .. 0.5, each channel
// its own) to the end of the last 10 ms window whose level over both
// channels lies less than 60 dB below the noise's.
double measureRingOut (double sampleRate, const DelaySetting& setting)
{
    HostedPlugin plugin;
    EXPECT_TRUE (plugin.isLoaded()) << plugin.getLoadError();

    if (! plugin.isLoaded() || ! plugin.prepare (sampleRate, blockSize, 2))
        return 0.0;

    selectDelay (plugin, setting);
    juce::AudioBuffer<float> settle (2, static_cast<int> (0.5 * sampleRate));
    settle.clear();
    plugin.process (settle, blockSize);

    const auto noiseLength = static_cast<int> (sampleRate);
    juce::AudioBuffer<float> signal (2, noiseLength + static_cast<int> (14.0 * sampleRate));
    signal.clear();
    juce::Random random (0x7a11);
    double noisePower = 0.0;

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < noiseLength; ++i)
        {
            const auto value = random.nextFloat() - 0.5f;
            signal.setSample (c, i, value);
            noisePower += static_cast<double> (value) * value;
        }

    noisePower /= 2.0 * noiseLength;
    plugin.process (signal, blockSize);

    const auto window = static_cast<int> (std::lround (0.01 * sampleRate));
    const auto windows = (signal.getNumSamples() - noiseLength) / window;
    int audibleWindows = 0;

    for (int w = 0; w < windows; ++w)
    {
        double power = 0.0;

        for (int c = 0; c < 2; ++c)
        {
            const float* samples = signal.getReadPointer (c, noiseLength + w * window);

            for (int i = 0; i < window; ++i)
                power += static_cast<double> (samples[i]) * samples[i];
        }

        if (power / (2.0 * window) > noisePower * 1.0e-6)
            audibleWindows = w + 1;
    }

    EXPECT_LT (audibleWindows, windows) << setting.name << " still rings at the end of the measurement";
    return static_cast<double> (audibleWindows * window) / sampleRate;
}

class TailTable : public ::testing::TestWithParam<double>
{
};
} // namespace

TEST_P (TailTable, CoversTheLongestRingOutAndNotFarMore)
{
    const double rate = GetParam();
    HostedPlugin plugin;
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();
    ASSERT_TRUE (plugin.prepare (rate, blockSize, 2));
    const double reported = plugin->getTailLengthSeconds();

    const double longest = measureRingOut (rate, pingPongInTheMiddle);
    const double straightRingOut = measureRingOut (rate, straight);

    // Ping-pong keeps the feedback for two hops: it rings longest.
    EXPECT_GT (longest, straightRingOut);
    EXPECT_GE (reported, straightRingOut);
    EXPECT_GE (reported, longest) << "the echoes of " << pingPongInTheMiddle.name << " ring for " << longest << " s";
    EXPECT_LE (reported, longest * 1.2) << "the echoes of " << pingPongInTheMiddle.name << " ring for " << longest << " s";
}

INSTANTIATE_TEST_SUITE_P (HostRates, TailTable, ::testing::Values (22050.0, 44100.0, 48000.0, 96000.0, 192000.0), [] (const ::testing::TestParamInfo<double>& info)
                          { return std::to_string (static_cast<int> (info.param)) + "Hz"; });
