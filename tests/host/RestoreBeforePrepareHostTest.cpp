// What a host restoring a project sees: it sets the state (or single
// parameters) on a fresh instance before it prepares it. Those values are in
// force from the first sample of the first block; changes after prepare
// still glide in over the smoothing time.

#include "HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int effectTypeCount = 11;
// 20 ms of smoothing at 48 kHz.
constexpr int rampSamples = 959;

void setEffectAndDryWet (HostedPlugin& plugin, int effectType, float dryWetPercent)
{
    plugin.setNormalisedParameter ("EffectType", static_cast<float> (effectType) / 10.0f);
    plugin.setNormalisedParameter ("DryWet", dryWetPercent / 100.0f);
}

// The state of an instance playing effectType fully dry, as a host saved it.
juce::MemoryBlock dryStateOf (int effectType)
{
    HostedPlugin source;
    EXPECT_TRUE (source.prepare (sampleRate, 512, 2));
    setEffectAndDryWet (source, effectType, 0.0f);
    auto buffer = HostedPlugin::makeSine (440.0, sampleRate, 512, 2);
    source.process (buffer, 512);
    return source.getPluginState();
}

// Fully dry, every effect returns its input exactly: any wet share in the
// first samples shows as a difference.
void expectDryFromTheFirstSample (HostedPlugin& plugin, int blockSize)
{
    ASSERT_TRUE (plugin.prepare (sampleRate, blockSize, 2));
    const auto input = HostedPlugin::makeSine (1000.0, sampleRate, std::max (2 * rampSamples, blockSize), 2, 0.8f);
    auto output = input;
    plugin.process (output, blockSize);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ (output.getSample (c, i), input.getSample (c, i)) << "channel " << c << " sample " << i;
}
} // namespace

TEST (RestoreBeforePrepare, RestoredStateAndParametersHoldFromTheFirstSample)
{
    for (int effectType = 0; effectType < effectTypeCount; ++effectType)
    {
        const auto state = dryStateOf (effectType);

        for (int blockSize : { 1, 64, 512, 6000 })
        {
            SCOPED_TRACE ("effect " + std::to_string (effectType) + ", block " + std::to_string (blockSize));
            {
                SCOPED_TRACE ("full state");
                HostedPlugin plugin;
                ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();
                plugin.setPluginState (state.getData(), state.getSize());
                expectDryFromTheFirstSample (plugin, blockSize);
            }
            {
                SCOPED_TRACE ("parameters");
                HostedPlugin plugin;
                setEffectAndDryWet (plugin, effectType, 0.0f);
                expectDryFromTheFirstSample (plugin, blockSize);
            }
        }
    }
}

// After prepare a change glides: Volume with every step at 0 is silent when
// wet, so turning DryWet from 0 to 100 fades the dry tone out over the
// smoothing time rather than cutting it.
TEST (RestoreBeforePrepare, ChangesAfterPrepareStillGlide)
{
    HostedPlugin plugin;
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();
    setEffectAndDryWet (plugin, 3, 0.0f);

    for (int step = 0; step < 16; ++step)
        plugin.setNormalisedParameter ("Step" + juce::String (step + 1).paddedLeft ('0', 2) + "Value", 0.0f);

    ASSERT_TRUE (plugin.prepare (sampleRate, 64, 2));
    auto settled = HostedPlugin::makeSine (1000.0, sampleRate, 4800, 2);
    plugin.process (settled, 64);

    plugin.setNormalisedParameter ("DryWet", 1.0f);
    auto ones = juce::AudioBuffer<float> (2, 2 * rampSamples);

    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (ones.getWritePointer (c), 1.0f, ones.getNumSamples());

    plugin.process (ones, 64);

    // Linear in the mix: 1 - i / rampSamples of the dry signal remains.
    EXPECT_NEAR (ones.getSample (0, 0), 1.0f, 0.01f);
    EXPECT_NEAR (ones.getSample (0, rampSamples / 2), 0.5f, 0.01f);
    EXPECT_EQ (ones.getSample (1, rampSamples + 1), 0.0f);
}
