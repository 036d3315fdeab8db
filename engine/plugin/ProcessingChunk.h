#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cstdint>

// A sub-block of one host block: samples start .. end (one past the last) and
// the MIDI events that belong to it. The events stay where they are in the
// host's buffer (a range of it), so cutting a block into chunks copies and
// allocates nothing on the audio thread.
struct ProcessingChunk
{
    int64_t start = 0;
    int64_t end = 0;
    juce::MidiBufferIterator firstEvent;
    juce::MidiBufferIterator endEvent;

    int64_t length() const noexcept { return end - start; }

    static bool isNoteEvent (const juce::MidiMessageMetadata& event) noexcept
    {
        if (event.numBytes < 1 || event.data == nullptr)
            return false;

        const auto status = event.data[0] & 0xf0;
        return status == 0x80 || status == 0x90;
    }

    // Calls handle (const ProcessingChunk&) for every chunk of a block of
    // numSamples samples, in order. A note-on or note-off starts a new chunk at
    // its position (unless a chunk already starts there), so a kernel always
    // sees a note at the sample where it begins; any other event joins the
    // chunk in which it falls. Positions outside the block are held at its
    // ends, so a host's stray time stamp can never make a chunk run backwards
    // or past the buffer.
    template <typename ChunkHandler>
    static void split (const juce::MidiBuffer& midi, int numSamples, ChunkHandler&& handle)
    {
        const auto blockEnd = static_cast<int64_t> (std::max (numSamples, 0));
        ProcessingChunk chunk { 0, blockEnd, midi.begin(), midi.end() };

        for (auto event = midi.begin(); event != midi.end(); ++event)
        {
            const auto metadata = *event;

            if (! isNoteEvent (metadata))
                continue;

            const auto position = std::clamp (static_cast<int64_t> (metadata.samplePosition), chunk.start, blockEnd);

            if (position == chunk.start)
                continue;

            chunk.end = position;
            chunk.endEvent = event;
            handle (static_cast<const ProcessingChunk&> (chunk));

            chunk = { position, blockEnd, event, midi.end() };
        }

        handle (static_cast<const ProcessingChunk&> (chunk));
    }
};
