/*
 * Builds the product's processor: the sequencer kernel, the factory preset manager and the stereo
 * buses go to EffectProcessor's constructor, and the editor is created over the processor itself.
 * createPluginFilter is the entry point that makes each instance.
 */
#include "VorlenFXProcessor.h"

#include "EmbeddedPresetResources.h"
#include "HostStateReader.h"
#include "PresetParser.h"
#include "VorlenFXEditor.h"
#include "VorlenSequencerDSPKernel.h"

static_assert (JUCE_VST3_MAXIMUM_PLUGIN_STATE_BYTES == HostStateReader::maximumStateBytes,
               "the VST3 wrapper must read a host's state as far as the processor does");

VorlenFXProcessor::VorlenFXProcessor()
    : EffectProcessor (std::make_unique<VorlenSequencerDSPKernel>(), productIdentifier, createPresetManager(), createBuses())
{
}

std::unique_ptr<PresetManager> VorlenFXProcessor::createPresetManager()
{
    const auto archive = getFactoryPresetArchive();
    // The manager reads the compiled-in preset archive as a raw pointer and size.
    return std::make_unique<PresetManager> ("msprs", archive.data, archive.size, PluginProcessor::defaultPresetName, new PresetParser());
}

VorlenFXProcessor::BusesProperties VorlenFXProcessor::createBuses()
{
    // The final true enables each bus by default; both default to stereo.
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

const juce::String VorlenFXProcessor::getName() const
{
    return JucePlugin_Name;
}

juce::AudioProcessorEditor* VorlenFXProcessor::createEditor()
{
    return new VorlenFXEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VorlenFXProcessor();
}
