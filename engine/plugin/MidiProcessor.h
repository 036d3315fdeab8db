#pragma once

#include "MidiKernel.h"
#include "MidiStateListener.h"
#include "PluginProcessor.h"

#include <array>

// Routes MIDI between the host, a MIDI-aware kernel and an optional listener
// that follows the note state, and processes a single bus.
class MidiProcessor : public PluginProcessor
{
public:
    MidiProcessor (std::unique_ptr<MidiKernel> signalKernel,
                   std::string identifier,
                   std::unique_ptr<PresetManager> manager,
                   const BusesProperties& buses);

    bool supportsMPE() const override;
    bool isMidiStateTracked() const override;
    void processMidiEvents (const ProcessingChunk& chunk) override;
    void processAudio (juce::AudioBuffer<float>& buffer, uint64_t numSamples, int64_t startOffset) override;
    void resetKernel() override;
    void collectMidiOutput (juce::MidiBuffer& out) override;

    // Controllers 113 .. 116 of MIDI channel 1 as an XY position (-1 .. 1)
    // of pad which (0 or 1); nothing to do here.
    virtual void setControlX (float value, int32_t which);
    virtual void setControlY (float value, int32_t which);
    // Whether the kernel writes into the host's output channels itself
    // (instruments) rather than processing them in place.
    virtual bool providesOutputChannels() const;

    // Not owned; null for none. Set while audio is stopped.
    void setMidiStateListener (MidiStateListener* listener) noexcept { midiStateListener = listener; }

protected:
    MidiKernel& getMidiKernel() const noexcept { return midiKernel; }

private:
    void reportInputEvent (const juce::MidiMessageMetadata& event);
    void reportOutputEvents (const juce::MidiBuffer& out);

    MidiKernel& midiKernel;
    MidiStateListener* midiStateListener = nullptr;
    // Bus 0's output channels for kernels that provide them; filled in place,
    // so the audio thread never allocates it.
    std::array<float*, 2> outputChannelTable {};
};
