#include "VorlenFXProcessor.h"

#include "VorlenSequencerDSPKernel.h"

VorlenFXProcessor::VorlenFXProcessor()
    : EffectProcessor (std::make_unique<VorlenSequencerDSPKernel>(), productIdentifier, nullptr, createBuses())
{
}

VorlenFXProcessor::BusesProperties VorlenFXProcessor::createBuses()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

juce::AudioProcessorEditor* VorlenFXProcessor::createEditor()
{
    // The framework's generic editor drives every host parameter through the
    // parameter tree; it stands in until the product's own editor is built.
    return new juce::GenericAudioProcessorEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VorlenFXProcessor();
}
