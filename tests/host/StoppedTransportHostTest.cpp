// A user monitoring live input with the host stopped, or a host that gives
// no position at all: until the first step plays, the modulation holds
// still whatever the block size, so Volume with steps 1 and 0 does not
// ripple at the block rate.

#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int volumeType = 3;

struct StoppedCase
{
    int blockSize;
    bool hasPlayHead;
};

class StoppedTransport : public ::testing::TestWithParam<StoppedCase>
{
};

// The output's level swing in dB after the smoothing has settled.
double levelSwingDb (const StoppedCase& testCase)
{
    HostedPlugin plugin;
    EXPECT_TRUE (plugin.isLoaded()) << plugin.getLoadError();
    EXPECT_TRUE (plugin.prepare (sampleRate, 4096, 2));

    plugin.playHead.transport.playing = false;

    if (! testCase.hasPlayHead)
        plugin->setPlayHead (nullptr);

    plugin.setNormalisedParameter ("EffectType", static_cast<float> (volumeType) / 10.0f);
    plugin.setNormalisedParameter ("DryWet", 1.0f);

    for (int step = 0; step < 16; ++step)
    {
        const auto name = "Step" + juce::String (step + 1).paddedLeft ('0', 2);
        plugin.setNormalisedParameter (name + "Value", step % 2 == 0 ? 1.0f : 0.0f);
        plugin.setNormalisedParameter (name + "Curve", 0.25f); // a ramp to the next step
    }

    juce::AudioBuffer<float> ones (2, static_cast<int> (sampleRate * 2.0));

    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (ones.getWritePointer (c), 1.0f, ones.getNumSamples());

    plugin.process (ones, testCase.blockSize);

    const auto settled = static_cast<int> (sampleRate * 0.5);
    const auto range = juce::FloatVectorOperations::findMinAndMax (ones.getReadPointer (0, settled), ones.getNumSamples() - settled);
    const float lowest = range.getStart(), highest = range.getEnd();
    EXPECT_GT (lowest, 0.0f);
    return 20.0 * std::log10 (static_cast<double> (highest) / static_cast<double> (lowest));
}
} // namespace

TEST_P (StoppedTransport, VolumeHoldsSteady)
{
    EXPECT_LT (levelSwingDb (GetParam()), 0.1);
}

INSTANTIATE_TEST_SUITE_P (Blocks, StoppedTransport, ::testing::Values (StoppedCase { 32, true }, StoppedCase { 512, true }, StoppedCase { 4096, true }, StoppedCase { 32, false }, StoppedCase { 512, false }, StoppedCase { 4096, false }), [] (const ::testing::TestParamInfo<StoppedCase>& info)
                          { return std::to_string (info.param.blockSize) + (info.param.hasPlayHead ? "StoppedPlayHead" : "NoPlayHead"); });
