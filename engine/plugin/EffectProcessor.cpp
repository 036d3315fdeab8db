/*
 * Before each block, clears the outputs on bus 0 that have no matching input channel. It then
 * gives the kernel a pointer for each of up to two channels of every input and output bus, and
 * runs the kernel once per output bus. The pointers point at the block's first sample and are null
 * where the bus or the buffer lacks the channel.
 */
#include "EffectProcessor.h"

EffectProcessor::EffectProcessor (std::unique_ptr<FilterDSPKernel> signalKernel,
                                  std::string identifier,
                                  std::unique_ptr<PresetManager> manager,
                                  const BusesProperties& buses)
    : MidiProcessor (std::move (signalKernel), std::move (identifier), std::move (manager), buses)
    , filterKernel (static_cast<FilterDSPKernel&> (getKernel()))
    , inputChannelTables (static_cast<size_t> (getBusCount (true)))
    , outputChannelTables (static_cast<size_t> (getBusCount (false)))
{
    // Tells the kernel how many buses and channels per bus the tables will carry.
    filterKernel.configureBuses (getBusCount (true), getBusCount (false), channelsPerBus);
}

bool EffectProcessor::supportsMPE() const
{
    return false;
}

bool EffectProcessor::isMidiStateTracked() const
{
    // With this false, the base's processMidiEvents reports no incoming notes to a listener.
    return false;
}

void EffectProcessor::processAudio (juce::AudioBuffer<float>& buffer, uint64_t numSamples, int64_t startOffset)
{
    clearSurplusOutputs (buffer);
    fillChannelTables (buffer);

    // Every output bus is processed, including one whose channel pointers are all null.
    for (int bus = 0; bus < static_cast<int> (outputChannelTables.size()); ++bus)
        getKernel().process (numSamples, startOffset, bus);
}

void EffectProcessor::clearSurplusOutputs (juce::AudioBuffer<float>& buffer)
{
    // An output channel without an input channel would otherwise carry
    // whatever the host left in it.
    const auto inputs = getChannelCountOfBus (true, 0);
    const auto outputs = getChannelCountOfBus (false, 0);

    // Example: a mono input into a stereo output clears output channel 1 only; with as many inputs
    // as outputs the loop does nothing.
    for (auto channel = inputs; channel < outputs; ++channel)
    {
        const auto index = getChannelIndexInProcessBlockBuffer (false, 0, channel);

        if (index >= 0 && index < buffer.getNumChannels())
            buffer.clear (index, 0, buffer.getNumSamples());
    }
}

void EffectProcessor::fillChannelTables (juce::AudioBuffer<float>& buffer)
{
    // The pointers are those of the block's first sample: the kernel adds the
    // sub-block's offset itself.
    for (size_t bus = 0; bus < inputChannelTables.size(); ++bus)
    {
        for (int channel = 0; channel < channelsPerBus; ++channel)
        {
            const auto* data = channelPointer (buffer, true, static_cast<int> (bus), channel);
            inputChannelTables[bus][static_cast<size_t> (channel)] = data;
            filterKernel.setInputChannel (static_cast<int> (bus), channel, data);
        }
    }

    for (size_t bus = 0; bus < outputChannelTables.size(); ++bus)
    {
        for (int channel = 0; channel < channelsPerBus; ++channel)
        {
            auto* data = channelPointer (buffer, false, static_cast<int> (bus), channel);
            outputChannelTables[bus][static_cast<size_t> (channel)] = data;
            filterKernel.setOutputChannel (static_cast<int> (bus), channel, data);
        }
    }
}

float* EffectProcessor::channelPointer (juce::AudioBuffer<float>& buffer, bool isInput, int bus, int channel) const
{
    if (channel >= getChannelCountOfBus (isInput, bus))
        return nullptr;

    const auto index = getChannelIndexInProcessBlockBuffer (isInput, bus, channel);
    return index >= 0 && index < buffer.getNumChannels() ? buffer.getWritePointer (index) : nullptr;
}
