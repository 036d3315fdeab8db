#pragma once

#include "FilterDSPKernel.h"
#include "MidiProcessor.h"

#include <array>
#include <vector>

// Routes the host's channels of every bus to an audio-effect kernel, which
// processes them in place.
class EffectProcessor : public MidiProcessor
{
public:
    static constexpr int channelsPerBus = 2;

    EffectProcessor (std::unique_ptr<FilterDSPKernel> signalKernel,
                     std::string identifier,
                     std::unique_ptr<PresetManager> manager,
                     const BusesProperties& buses);

    bool supportsMPE() const override;
    bool isMidiStateTracked() const override;
    void processAudio (juce::AudioBuffer<float>& buffer, uint64_t numSamples, int64_t startOffset) override;

private:
    void clearSurplusOutputs (juce::AudioBuffer<float>& buffer);
    void fillChannelTables (juce::AudioBuffer<float>& buffer);
    float* channelPointer (juce::AudioBuffer<float>& buffer, bool isInput, int bus, int channel) const;

    FilterDSPKernel& filterKernel;
    // Per bus, the first sample of each of its channels in the host's block
    // (null for a channel the bus lacks). Sized at construction.
    std::vector<std::array<const float*, channelsPerBus>> inputChannelTables;
    std::vector<std::array<float*, channelsPerBus>> outputChannelTables;
};
