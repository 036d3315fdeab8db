// What a VST3 host sees of the built bundle: identity, parameters, buses,
// audio at every rate and block size, and state.

#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// One host-visible parameter: its name, its normalised default, and the text the host shows for
// that default.
struct ExpectedParameter
{
    juce::String name;
    float normalisedDefault;
    juce::String defaultText;
};

// Builds the list in the order the host must see it: six effect and sequencer settings, then the
// value and curve of each of the 16 steps, then smoothing, three secondary parameters and dry/wet,
// which is 6 + 32 + 5 = 43 entries.
std::vector<ExpectedParameter> expectedHostParameters()
{
    std::vector<ExpectedParameter> expected {
        { "EffectType", 0.0f, "" },
        { "SequencerLength", 1.0f, "16" },
        { "SequencerStepsPerBeat", 7.0f / 9.0f, "1/16" },
        { "SequencerSnap", 0.0f, "Off" },
        { "SequencerAmount", 1.0f, "100%" },
        { "SequencerRandomness", 0.0f, "0%" },
    };

    for (int step = 1; step <= 16; ++step)
    {
        // Zero-padding gives names such as "Step05" and "Step16".
        const auto prefix = "Step" + juce::String (step).paddedLeft ('0', 2);
        expected.push_back ({ prefix + "Value", 1.0f, "1.0" });
        expected.push_back ({ prefix + "Curve", 0.25f, "1" });
    }

    // With the squared mapping tested below, 0.095 maps to about 10.016 ms, which shows as "10ms".
    expected.push_back ({ "SequencerSmoothSize", 0.095f, "10ms" });
    expected.push_back ({ "SecondaryParameterOne", 0.5f, "0.5" });
    expected.push_back ({ "SecondaryParameterTwo", 0.5f, "0.5" });
    expected.push_back ({ "SecondaryParameterThree", 0.5f, "0.5" });
    expected.push_back ({ "DryWet", 1.0f, "100%" });
    return expected;
}

// Must equal the size of expectedHostParameters; the parameter test asserts this before it indexes
// either list.
constexpr int hostParameterCount = 43;

// Largest absolute sample difference over a's channels and samples; b must have at least as many
// of each, since nothing checks this.
float maximumDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float difference = 0.0f;

    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
            difference = std::max (difference, std::abs (a.getSample (channel, i) - b.getSample (channel, i)));

    return difference;
}

class PluginHostTest : public testing::Test
{
protected:
    // A failed ASSERT in SetUp skips the test body, so no test touches a plugin that did not load.
    void SetUp() override
    {
        ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();
    }

    HostedPlugin plugin;
};
} // namespace

TEST_F (PluginHostTest, ReportsItsIdentity)
{
    const auto& description = plugin.getDescription();
    EXPECT_EQ (description.name, "KAVRON Vorlen FX");
    EXPECT_EQ (description.manufacturerName, "KAVRON");
    EXPECT_EQ (description.version, "1.2.2");
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_TRUE (description.category.contains ("Fx")) << description.category;

    EXPECT_EQ (plugin->getName(), "KAVRON Vorlen FX");
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    // The reported tail must be longer than 8 seconds.
    EXPECT_GT (plugin->getTailLengthSeconds(), 8.0);
}

TEST_F (PluginHostTest, PublishesTheParametersInHostOrderWithDefaultsAndTexts)
{
    const auto expected = expectedHostParameters();
    const auto& parameters = plugin->getParameters();
    // The expected list must match the constant, while the plugin may publish extra parameters
    // after its own.
    ASSERT_EQ (expected.size(), (size_t) hostParameterCount);
    ASSERT_GE (parameters.size(), hostParameterCount);

    for (int i = 0; i < hostParameterCount; ++i)
    {
        const auto& want = expected[(size_t) i];
        auto* parameter = parameters[i];
        SCOPED_TRACE (want.name);
        EXPECT_EQ (parameter->getName (128), want.name);
        EXPECT_NEAR (parameter->getDefaultValue(), want.normalisedDefault, 1.0e-6f);
        // A fresh instance must start with every parameter at its default, not merely report that
        // default.
        EXPECT_NEAR (parameter->getValue(), want.normalisedDefault, 1.0e-6f);
        EXPECT_EQ (parameter->getText (parameter->getDefaultValue(), 128), want.defaultText);
        EXPECT_TRUE (parameter->isAutomatable());
    }

    // Anything beyond ours is the VST3 client layer's own bypass switch.
    for (int i = hostParameterCount; i < parameters.size(); ++i)
        EXPECT_TRUE (parameters[i]->getName (128).containsIgnoreCase ("bypass")) << parameters[i]->getName (128);
}

// Each case sets a plain value in the parameter's own unit on the same instance, then reads the
// text back; for example, 1000 ms of smoothing shows as "1.0s" and 1 ms as "1ms".
TEST_F (PluginHostTest, ShowsValueTextsOfTheParameterUnits)
{
    struct Case
    {
        const char* name;
        float plainValue;
        const char* text;
    };

    const Case cases[] = {
        { "EffectType", 0.0f, "" },
        { "EffectType", 6.0f, "Frequency Shifter" },
        { "EffectType", 10.0f, "Delay" },
        { "SequencerStepsPerBeat", 0.0f, "4 bars" },
        { "SequencerStepsPerBeat", 8.0f, "1/16T" },
        { "SequencerStepsPerBeat", 9.0f, "1/32" },
        { "SequencerLength", 4.0f, "4" },
        { "SequencerSnap", 1.0f, "On" },
        { "SequencerAmount", 50.0f, "50%" },
        { "Step05Curve", 3.0f, "3" },
        { "Step05Curve", 4.0f, "4" },
        { "Step16Value", 0.5f, "0.5" },
        { "SequencerSmoothSize", 1000.0f, "1.0s" },
        { "SequencerSmoothSize", 1.0f, "1ms" },
        { "DryWet", 0.0f, "0%" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.name) + " " + juce::String (c.plainValue));
        plugin.setParameter (c.name, c.plainValue);
        EXPECT_EQ (plugin.getParameterText (c.name), c.text);
    }
}

TEST_F (PluginHostTest, KeepsTheMappedSmoothingOnItsNormalisedGrid)
{
    auto* smoothing = plugin.findParameter ("SequencerSmoothSize");
    ASSERT_NE (smoothing, nullptr);

    // sqrt (9 / 999) = 0.0949 lies on the 0.001 grid at 0.095, which maps
    // back to 1 + 999 * 0.095^2 = 10.016 ms.
    EXPECT_FLOAT_EQ (smoothing->getValueForText ("10"), 0.095f);
    // The ends of the range map to the ends of the normalised range: 1000 ms to 1 and 1 ms to 0.
    EXPECT_FLOAT_EQ (smoothing->getValueForText ("1000"), 1.0f);
    EXPECT_FLOAT_EQ (smoothing->getValueForText ("1"), 0.0f);
    EXPECT_EQ (smoothing->getText (0.095f, 128), "10ms");
    // 0.5 maps to 1 + 999 * 0.25 = 250.75 ms, which rounds to "251ms".
    EXPECT_EQ (smoothing->getText (0.5f, 128), "251ms");
}

// Only equal input and output layouts of mono or stereo are accepted; mixed mono and stereo and
// 5.1 are refused.
TEST_F (PluginHostTest, AcceptsOnlyMatchingMonoOrStereoBuses)
{
    struct Case
    {
        juce::AudioChannelSet input, output;
        bool accepted;
    };

    const Case cases[] = {
        { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(), true },
        { juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono(), true },
        { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono(), false },
        { juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo(), false },
        { juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::create5point1(), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.input.getDescription() + " -> " + c.output.getDescription());
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        // setBusesLayout returns whether the layout was taken, and that result is compared with
        // the case.
        EXPECT_EQ (plugin->setBusesLayout (layout), c.accepted);
    }
}

// Covers 2 channel counts by 3 rates by 4 block sizes, preparing the plugin anew for each
// combination and running every effect type in it.
TEST_F (PluginHostTest, ProducesFiniteAudioAtEveryRateBlockSizeAndEffect)
{
    const double rates[] = { 44100.0, 48000.0, 96000.0 };
    const int blockSizes[] = { 1, 64, 512, 6000 };
    // EffectType runs from 0 to 10 as plain values, 10 being "Delay".
    constexpr int effectCount = 11;

    for (const auto channels : { 1, 2 })
    {
        for (const auto rate : rates)
        {
            for (const auto blockSize : blockSizes)
            {
                SCOPED_TRACE (juce::String (channels) + " ch, " + juce::String (rate) + " Hz, blocks of " + juce::String (blockSize));
                ASSERT_TRUE (plugin.prepare (rate, blockSize, channels));
                double energy = 0.0;

                for (int effect = 0; effect < effectCount; ++effect)
                {
                    plugin.setParameter ("EffectType", (float) effect);
                    // The buffer holds at least one full block and never fewer than 1024 samples,
                    // so the smallest block sizes still span many calls.
                    auto buffer = HostedPlugin::makeSine (440.0, rate, std::max (blockSize, 1024), channels);
                    plugin.process (buffer, blockSize);
                    ASSERT_TRUE (HostedPlugin::isFinite (buffer)) << "effect " << effect;
                    // Energy is summed from channel 0 over all effects, so the check below fails
                    // only if the effects together put out almost nothing.
                    energy += buffer.getRMSLevel (0, 0, buffer.getNumSamples());
                }

                EXPECT_GT (energy, 0.01);
            }
        }
    }
}

TEST_F (PluginHostTest, ProcessesALongBlockLikeItsTwoPieces)
{
    // Steps alternating full and silent volume at 1/32 (1500 samples at
    // 120 bpm and 48 kHz), so the sequencer's position matters everywhere.
    const auto configure = [] (HostedPlugin& target)
    {
        // Both instances are prepared for blocks of up to 6000 samples, so the single 6000-sample
        // call stays within the announced size.
        ASSERT_TRUE (target.prepare (48000.0, 6000, 2));
        target.setParameter ("EffectType", 3.0f);
        target.setParameter ("SequencerStepsPerBeat", 9.0f);

        for (int step = 1; step <= 16; ++step)
            target.setParameter ("Step" + juce::String (step).paddedLeft ('0', 2) + "Value", step % 2 == 0 ? 0.0f : 1.0f);

        // Both instances get the same transport, so the way the audio is split into blocks is the
        // only thing that differs between them.
        target.playHead.transport = HostTransport { true, 120.0, 4, 4, 0.25, 6000 };
    };

    HostedPlugin pieces;
    ASSERT_TRUE (pieces.isLoaded());
    configure (plugin);
    configure (pieces);

    auto whole = HostedPlugin::makeSine (1000.0, 48000.0, 6000, 2);
    auto split = whole;
    plugin.process (whole, 6000);
    // The same 6000 samples go through the second instance with 4096 as the block size, so it
    // receives them in two pieces.
    pieces.process (split, 4096);

    EXPECT_LE (maximumDifference (whole, split), 1.0e-6f);
    // Guards against both outputs being silent, which would make the comparison above pass
    // trivially.
    EXPECT_GT (whole.getMagnitude (0, 6000), 0.1f);
}

TEST_F (PluginHostTest, RestoresItsStateIntoAFreshInstance)
{
    ASSERT_TRUE (plugin.prepare (48000.0, 512, 2));
    const std::pair<const char*, float> changes[] = {
        { "EffectType", 10.0f },
        { "SequencerLength", 7.0f },
        { "SequencerSnap", 1.0f },
        { "SequencerAmount", 42.0f },
        { "Step03Value", 0.25f },
        { "Step03Curve", 4.0f },
        { "SequencerSmoothSize", 500.0f },
        { "SecondaryParameterTwo", 0.8f },
        { "DryWet", 30.0f },
    };

    for (const auto& [name, value] : changes)
        plugin.setParameter (name, value);

    auto buffer = HostedPlugin::makeSine (440.0, 48000.0, 512, 2);
    // Audio runs before the state is saved, so what is saved is the state after processing, not
    // only after the settings were made.
    plugin.process (buffer, 512);

    const auto saved = plugin.getPluginState();
    const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("Parameters"));
    // The XML has one child element for each of the plugin's own 43 parameters.
    EXPECT_EQ (xml->getNumChildElements(), hostParameterCount);
    EXPECT_TRUE (xml->getStringAttribute ("PresetName").equalsIgnoreCase ("Default"));
    EXPECT_TRUE (xml->hasAttribute ("HasPresetBeenModified"));

    HostedPlugin restored;
    ASSERT_TRUE (restored.isLoaded());
    restored.setPluginState (saved.getData(), saved.getSize());

    const auto expected = plugin.getNormalisedValues();
    const auto actual = restored.getNormalisedValues();
    ASSERT_EQ (actual.size(), expected.size());

    // Only the plugin's own parameters are compared; any parameter beyond them is the client
    // layer's bypass switch.
    for (size_t i = 0; i < (size_t) hostParameterCount; ++i)
        EXPECT_NEAR (actual[i], expected[i], 1.0e-6f) << plugin->getParameters()[(int) i]->getName (128);

    // Plain 10 restores as "Delay" and 30 as "30%", so the restored values are read back as text,
    // not only as numbers.
    EXPECT_EQ (restored.getParameterText ("EffectType"), "Delay");
    EXPECT_EQ (restored.getParameterText ("DryWet"), "30%");
}

TEST_F (PluginHostTest, IgnoresStateItCannotRead)
{
    ASSERT_TRUE (plugin.prepare (48000.0, 512, 2));
    plugin.setParameter ("EffectType", 4.0f);
    plugin.setParameter ("DryWet", 60.0f);
    auto buffer = HostedPlugin::makeSine (440.0, 48000.0, 512, 2);
    plugin.process (buffer, 512);
    // Snapshot that every unreadable state must leave untouched.
    const auto before = plugin.getNormalisedValues();

    const juce::String otherRoot = "<Other><PARAM id=\"DryWet\" value=\"10\"/></Other>";
    const juce::String ours = "<Parameters><PARAM id=\"DryWet\" value=\"10\"/></Parameters>";

    // Each block is malformed in a different way: a bare eight-byte block, size arguments of 0 and
    // -5, the wrong root tag, truncated XML, and free text.
    std::vector<juce::MemoryBlock> states {
        juce::MemoryBlock ("\x56\x43\x32\x21\x05\x00\x00\x00", 8),
        HostedPlugin::makeBinaryXmlState (ours, 0),
        HostedPlugin::makeBinaryXmlState (ours, -5),
        HostedPlugin::makeBinaryXmlState (otherRoot, otherRoot.length()),
        HostedPlugin::makeBinaryXmlState ("<Parameters><PARAM", 18),
        juce::MemoryBlock ("garbage that is no state at all", 31),
    };

    auto wrongMarker = HostedPlugin::makeBinaryXmlState (ours, ours.length());
    // Overwriting only the first byte makes a block that differs from the valid one below in its
    // leading marker alone.
    static_cast<char*> (wrongMarker.getData())[0] = 0x55;
    states.push_back (wrongMarker);

    for (size_t i = 0; i < states.size(); ++i)
    {
        SCOPED_TRACE ("state " + juce::String ((int) i));
        plugin.setPluginState (states[i].getData(), states[i].getSize());
        // A rejected state must leave every normalised value exactly as it was, not partly
        // applied.
        EXPECT_EQ (plugin.getNormalisedValues(), before);
    }

    // The same text in a well-formed block is a whole state: the parameter
    // it names takes its value, the others return to their defaults.
    const auto valid = HostedPlugin::makeBinaryXmlState (ours, ours.length());
    plugin.setPluginState (valid.getData(), valid.getSize());
    EXPECT_EQ (plugin.getParameterText ("DryWet"), "10%");
    // EffectType is not named in the state, so it returns to its default, whose text is empty.
    EXPECT_EQ (plugin.getParameterText ("EffectType"), "");
}

// Saving and loading state must work on an instance that has never been prepared.
TEST_F (PluginHostTest, HandlesStateCallsBeforeItIsPrepared)
{
    const auto saved = plugin.getPluginState();
    // Even the default state must hold more than 8 bytes.
    EXPECT_GT (saved.getSize(), 8u);
    plugin.setPluginState (saved.getData(), saved.getSize());
    // After the round trip the smoothing keeps its default normalised value of 0.095.
    EXPECT_NEAR (plugin.getNormalisedParameter ("SequencerSmoothSize"), 0.095f, 1.0e-6f);
}
