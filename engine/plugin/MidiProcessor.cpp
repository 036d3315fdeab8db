/*
 * Forwards incoming MIDI to the plugin base and reports notes, pitch bend and the mod wheel to a
 * state listener, with 0 as the second argument. Controllers 113 to 116 go to setControlX and
 * setControlY. After each block, the kernel's packed outgoing messages are copied into the host's
 * buffer, and their notes are reported with 1. Derived processors change this through the virtual
 * switches.
 */
#include "MidiProcessor.h"

namespace
{
// Bytes of a channel message by its status; 0 for anything else.
int channelMessageSize (uint8_t status) noexcept
{
    // Only the upper nibble decides, and system messages (0xf0) fall to the default.
    switch (status & 0xf0)
    {
        case 0x80:
        case 0x90:
        case 0xa0:
        case 0xb0:
        case 0xe0:
            return 3;
        case 0xc0:
        case 0xd0:
            return 2;
        default:
            return 0;
    }
}

uint8_t dataByte (const juce::MidiMessageMetadata& event, int index) noexcept
{
    // Masking to seven bits keeps a data byte in MIDI range; a missing byte reads as 0.
    return index < event.numBytes ? static_cast<uint8_t> (event.data[index] & 0x7f) : 0;
}
} // namespace

MidiProcessor::MidiProcessor (std::unique_ptr<MidiKernel> signalKernel,
                              std::string identifier,
                              std::unique_ptr<PresetManager> manager,
                              const BusesProperties& buses)
    : PluginProcessor (std::move (signalKernel), std::move (identifier), std::move (manager), buses)
    , midiKernel (static_cast<MidiKernel&> (getKernel()))
{
}

bool MidiProcessor::supportsMPE() const
{
    return true;
}

bool MidiProcessor::isMidiStateTracked() const
{
    return true;
}

void MidiProcessor::setControlX (float, int32_t)
{
}

void MidiProcessor::setControlY (float, int32_t)
{
}

bool MidiProcessor::providesOutputChannels() const
{
    return false;
}

void MidiProcessor::processMidiEvents (const ProcessingChunk& chunk)
{
    PluginProcessor::processMidiEvents (chunk);

    if (! isMidiStateTracked() || midiStateListener == nullptr)
        return;

    for (auto event = chunk.firstEvent; event != chunk.endEvent; ++event)
        reportInputEvent (*event);
}

void MidiProcessor::reportInputEvent (const juce::MidiMessageMetadata& event)
{
    if (event.numBytes < 1)
        return;

    const auto status = event.data[0] & 0xf0;
    const auto note = dataByte (event, 1);
    const auto value = dataByte (event, 2);

    // A note-on with velocity 0 counts as a note-off.
    if (status == 0x90 && value > 0)
        midiStateListener->noteOn (note, 0);
    else if (status == 0x80 || status == 0x90)
        midiStateListener->noteOff (note, 0);

    // Expression is followed on the first MIDI channel only.
    if ((event.data[0] & 0x0f) != 0)
        return;

    if (status == 0xe0)
    {
        // The two data bytes form a 14-bit value, with note as the low seven bits and value as the
        // high; 0x2000 gives about 0.5.
        midiStateListener->pitchBend (static_cast<float> ((value << 7) | note) / 16383.0f);
        return;
    }

    if (status != 0xb0)
        return;

    // Maps a controller value 0 .. 127 to -1 .. 1; 64 gives about 0.008.
    const auto position = 2.0f * value / 127.0f - 1.0f;

    switch (note)
    {
        case 1:
            midiStateListener->modWheel (value / 127.0f);
            break;
        case 113:
            setControlX (position, 0);
            break;
        case 114:
            setControlY (position, 0);
            break;
        case 115:
            setControlX (position, 1);
            break;
        case 116:
            setControlY (position, 1);
            break;
        default:
            break;
    }
}

void MidiProcessor::processAudio (juce::AudioBuffer<float>& buffer, uint64_t numSamples, int64_t startOffset)
{
    if (providesOutputChannels())
    {
        const auto available = getChannelCountOfBus (false, 0);

        for (int channel = 0; channel < static_cast<int> (outputChannelTable.size()); ++channel)
        {
            // Slots past the bus's channel count, or whose index falls outside the buffer, are set
            // to null instead of keeping the previous block's pointer.
            const auto index = channel < available ? getChannelIndexInProcessBlockBuffer (false, 0, channel) : -1;
            outputChannelTable[static_cast<size_t> (channel)] =
                index >= 0 && index < buffer.getNumChannels() ? buffer.getWritePointer (index) : nullptr;
        }

        // Set anew each block before process, since the host's channel pointers can change between
        // blocks.
        getKernel().outputChannels = outputChannelTable.data();
    }

    getKernel().process (numSamples, startOffset, 0);
}

void MidiProcessor::resetKernel()
{
    PluginProcessor::resetKernel();

    // A note-off for each of the 128 notes, so the listener keeps no held notes after the reset.
    if (midiStateListener != nullptr)
        for (int note = 0; note < 128; ++note)
            midiStateListener->noteOff (note, 0);
}

void MidiProcessor::collectMidiOutput (juce::MidiBuffer& out)
{
    for (const auto& [packed, position] : midiKernel.outgoingMidi)
    {
        // The status is in the low byte of the packed value and the two data bytes are above it.
        const uint8_t bytes[3] = { static_cast<uint8_t> (packed & 0xff),
                                   static_cast<uint8_t> ((packed >> 8) & 0xff),
                                   static_cast<uint8_t> ((packed >> 16) & 0xff) };
        const auto size = channelMessageSize (bytes[0]);

        if (size > 0)
            out.addEvent (bytes, size, static_cast<int> (position));
    }

    // Cleared after copying, so the next block starts with no outgoing messages.
    midiKernel.outgoingMidi.clear();

    if (isMidiStateTracked() && midiStateListener != nullptr)
        reportOutputEvents (out);
}

void MidiProcessor::reportOutputEvents (const juce::MidiBuffer& out)
{
    for (const auto event : out)
    {
        const auto status = event.data[0] & 0xf0;
        const auto note = dataByte (event, 1);

        if (status == 0x90 && dataByte (event, 2) > 0)
            midiStateListener->noteOn (note, 1);
        else if (status == 0x80 || status == 0x90)
            midiStateListener->noteOff (note, 1);
    }
}
