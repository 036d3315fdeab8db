#pragma once

#include "MidiKernel.h"

#include <vector>

// Base of audio-effect kernels: per-bus tables of the host's channel
// pointers, filled by the processor before every process call. Effects take
// no MIDI, which makes the MIDI layer inert.
class FilterDSPKernel : public MidiKernel
{
public:
    // One input and one output bus of two (null) channels until configured.
    FilterDSPKernel();

    bool acceptsMidi() const override { return false; }

    // Sizes the tables (message thread). Afterwards the processor only
    // assigns pointers, which never allocates on the audio thread.
    void configureBuses (int inputBuses, int outputBuses, int channelsPerBus);

    // Null for a bus or channel outside the tables. The pointers are those of
    // the host block's first sample.
    const float* getInputChannel (int bus, int channel) const noexcept;
    float* getOutputChannel (int bus, int channel) const noexcept;
    void setInputChannel (int bus, int channel, const float* data) noexcept;
    void setOutputChannel (int bus, int channel, float* data) noexcept;

    std::vector<std::vector<const float*>> inputChannelTables;
    std::vector<std::vector<float*>> outputChannelTables;
};
