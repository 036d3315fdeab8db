// The preset name and modified mark in the state a host saves, seen through
// the built bundle: what a fresh instance reports, what a parameter change
// does to it, what a restore brings back and what unreadable data leaves.

#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A factory preset whose contents differ from every state built below
// (it selects the delay at half mix).
const char* const factoryPresetName = "CHORUS DRIFT";

struct PresetMark
{
    juce::String name;
    bool modified = false;

    bool operator== (const PresetMark& other) const { return name == other.name && modified == other.modified; }
};

std::ostream& operator<< (std::ostream& out, const PresetMark& mark)
{
    return out << mark.name << (mark.modified ? " (modified)" : " (unmodified)");
}

std::unique_ptr<juce::XmlElement> stateXml (const HostedPlugin& plugin)
{
    const auto state = plugin.getPluginState();
    return juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
}

PresetMark presetMark (const HostedPlugin& plugin)
{
    const auto xml = stateXml (plugin);

    if (xml == nullptr || ! xml->hasAttribute ("PresetName") || ! xml->hasAttribute ("HasPresetBeenModified"))
        return { "<no preset attributes>", false };

    return { xml->getStringAttribute ("PresetName"), xml->getBoolAttribute ("HasPresetBeenModified") };
}

std::vector<float> normalisedValues (const HostedPlugin& plugin)
{
    std::vector<float> values;

    for (auto* parameter : plugin->getParameters())
        values.push_back (parameter->getValue());

    return values;
}

juce::MemoryBlock toBinary (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

// Parameter changes reach the plug-in at its next block, as host automation.
void processOneBlock (HostedPlugin& plugin)
{
    auto buffer = HostedPlugin::makeSine (440.0, plugin.getSampleRate(), 512, 2);
    plugin.process (buffer, 512);
}

class PresetStateHostTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();
        ASSERT_TRUE (plugin.prepare (48000.0, 512, 2));
    }

    // Changes a few parameters and, with presetName, makes that preset
    // current by restoring a state that names it: the parameters stay those
    // of the state, the preset is not loaded.
    static void configure (HostedPlugin& target, const juce::String& presetName, bool modified)
    {
        target.setParameter ("EffectType", 4.0f);
        target.setParameter ("DryWet", 30.0f);
        target.setParameter ("Step05Value", 0.25f);
        processOneBlock (target);

        if (presetName.isEmpty())
            return;

        auto xml = stateXml (target);
        ASSERT_NE (xml, nullptr);
        xml->setAttribute ("PresetName", presetName);
        xml->setAttribute ("HasPresetBeenModified", modified ? 1 : 0);
        const auto crafted = toBinary (*xml);
        target.setPluginState (crafted.getData(), crafted.getSize());
    }

    HostedPlugin plugin;
};
} // namespace

TEST_F (PresetStateHostTest, AFreshInstanceNamesTheDefaultPresetUntilAParameterChanges)
{
    EXPECT_EQ (presetMark (plugin), (PresetMark { "DEFAULT", false }));

    // Processing alone modifies nothing.
    processOneBlock (plugin);
    EXPECT_EQ (presetMark (plugin), (PresetMark { "DEFAULT", false }));

    plugin.setParameter ("SequencerAmount", 40.0f);
    processOneBlock (plugin);
    EXPECT_EQ (presetMark (plugin), (PresetMark { "DEFAULT", true }));
}

TEST_F (PresetStateHostTest, ARestoreBringsBackParametersNameAndMark)
{
    struct Case
    {
        const char* description;
        juce::String presetName; // empty: leave the DEFAULT preset current
        bool modified;
        PresetMark expected;
    };

    const Case cases[] = {
        { "default preset, changed", "", true, { "DEFAULT", true } },
        { "factory preset selected, unmodified", factoryPresetName, false, { factoryPresetName, false } },
        { "factory preset selected, modified", factoryPresetName, true, { factoryPresetName, true } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        HostedPlugin source;
        ASSERT_TRUE (source.isLoaded());
        ASSERT_TRUE (source.prepare (48000.0, 512, 2));
        configure (source, c.presetName, c.modified);
        ASSERT_EQ (presetMark (source), c.expected);

        const auto saved = source.getPluginState();
        HostedPlugin restored;
        ASSERT_TRUE (restored.isLoaded());
        ASSERT_TRUE (restored.prepare (48000.0, 512, 2));
        restored.setPluginState (saved.getData(), saved.getSize());

        EXPECT_EQ (presetMark (restored), c.expected);
        EXPECT_EQ (normalisedValues (restored), normalisedValues (source));
        // The state's values, not the named preset's (the delay at 50%).
        EXPECT_EQ (restored.getParameterText ("DryWet"), "30%");
        EXPECT_NE (restored.getParameterText ("EffectType"), "Delay");

        // The host's first blocks after the restore change no parameter, so
        // the mark stays what the state said.
        processOneBlock (restored);
        EXPECT_EQ (presetMark (restored), c.expected);
        EXPECT_EQ (normalisedValues (restored), normalisedValues (source));
    }
}

TEST_F (PresetStateHostTest, StateItCannotReadChangesNeitherParametersNorPreset)
{
    // Would name the default preset, unmodified, if it were read.
    const juce::String otherRoot = "<Other PresetName=\"DEFAULT\" HasPresetBeenModified=\"0\"><PARAM id=\"DryWet\" value=\"90\"/></Other>";
    const juce::String truncated = "<Parameters PresetName=\"DEFAULT\" HasPresetBeenModified=\"0\"><PARAM id=\"Dry";

    std::vector<juce::MemoryBlock> garbage {
        juce::MemoryBlock(),
        juce::MemoryBlock ("\x56\x43\x32\x21\x05\x00\x00\x00", 8),
        HostedPlugin::makeBinaryXmlState (otherRoot, otherRoot.length()),
        HostedPlugin::makeBinaryXmlState (truncated, truncated.length()),
        HostedPlugin::makeBinaryXmlState (truncated, 0),
        juce::MemoryBlock ("PresetName=DEFAULT but no state at all", 38),
    };

    const std::pair<const char*, bool> startingPoints[] = {
        { factoryPresetName, false },
        { "", true },
    };

    for (const auto& [presetName, modified] : startingPoints)
    {
        HostedPlugin target;
        ASSERT_TRUE (target.isLoaded());
        ASSERT_TRUE (target.prepare (48000.0, 512, 2));
        configure (target, presetName, modified);
        const auto mark = presetMark (target);
        const auto values = normalisedValues (target);

        for (size_t i = 0; i < garbage.size(); ++i)
        {
            SCOPED_TRACE (mark.name + ", garbage " + juce::String ((int) i));
            target.setPluginState (garbage[i].getData(), garbage[i].getSize());
            EXPECT_EQ (presetMark (target), mark);
            EXPECT_EQ (normalisedValues (target), values);
        }

        processOneBlock (target);
        EXPECT_EQ (presetMark (target), mark);
    }
}
