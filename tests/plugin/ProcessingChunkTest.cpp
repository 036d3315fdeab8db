/*
 * Tests ProcessingChunk::split, which walks a block's MIDI buffer and calls back once per chunk
 * with the chunk's start, end and the range of events it holds. Note-on and note-off messages
 * start a new chunk at their sample, while other events join the chunk already open. The helper
 * below builds three-byte messages and records each chunk's bounds and the positions of its
 * events.
 */
#include "ProcessingChunk.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A message reduced to its sample position and status byte; the helper adds note 60 and velocity
// 100.
struct Event
{
    int position;
    uint8_t status;
};

struct ExpectedChunk
{
    int64_t start, end;
    std::vector<int> eventPositions;

    bool operator== (const ExpectedChunk& other) const
    {
        return start == other.start && end == other.end && eventPositions == other.eventPositions;
    }
};

std::ostream& operator<< (std::ostream& out, const ExpectedChunk& chunk)
{
    out << "{" << chunk.start << ".." << chunk.end << " events";

    for (const auto position : chunk.eventPositions)
        out << " " << position;

    return out << "}";
}

// Collects every chunk the callback reports, in order, as its start, its end and the positions of
// its events.
std::vector<ExpectedChunk> split (const std::vector<Event>& events, int numSamples)
{
    juce::MidiBuffer midi;

    for (const auto& event : events)
    {
        const uint8_t bytes[3] = { event.status, 60, 100 };
        midi.addEvent (bytes, 3, event.position);
    }

    std::vector<ExpectedChunk> chunks;
    ProcessingChunk::split (midi, numSamples, [&chunks] (const ProcessingChunk& chunk)
                            {
            ExpectedChunk seen { chunk.start, chunk.end, {} };

            for (auto event = chunk.firstEvent; event != chunk.endEvent; ++event)
                seen.eventPositions.push_back ((*event).samplePosition);

            chunks.push_back (seen); });
    return chunks;
}
} // namespace

TEST (ProcessingChunk, NotesStartChunksAndOtherEventsJoinThem)
{
    constexpr uint8_t noteOn = 0x90, noteOff = 0x81, controller = 0xb0, pitchBend = 0xe0;

    struct Case
    {
        const char* what;
        std::vector<Event> events;
        int numSamples;
        std::vector<ExpectedChunk> chunks;
    };

    // A note at sample 0 gives no empty chunk before it, and two notes at one sample start a
    // single chunk. A note past the block still gets a chunk, empty at 6000..6000, and an empty
    // block still gives one chunk.
    const Case cases[] = {
        { "no events", {}, 6000, { { 0, 6000, {} } } },
        { "a note at the first sample", { { 0, noteOn } }, 6000, { { 0, 6000, { 0 } } } },
        { "two notes at one position", { { 100, noteOn }, { 100, noteOn } }, 6000, { { 0, 100, {} }, { 100, 6000, { 100, 100 } } } },
        { "a controller before a note", { { 50, controller }, { 100, noteOn } }, 6000, { { 0, 100, { 50 } }, { 100, 6000, { 100 } } } },
        { "a controller after a note", { { 100, noteOff }, { 300, pitchBend } }, 512, { { 0, 100, {} }, { 100, 512, { 100, 300 } } } },
        { "note-off and note-on", { { 10, noteOff }, { 20, noteOn } }, 64, { { 0, 10, {} }, { 10, 20, { 10 } }, { 20, 64, { 20 } } } },
        { "a note past the block", { { 7000, noteOn } }, 6000, { { 0, 6000, {} }, { 6000, 6000, { 7000 } } } },
        { "an empty block", { { 0, noteOn } }, 0, { { 0, 0, { 0 } } } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (split (c.events, c.numSamples), c.chunks) << c.what;
}

TEST (ProcessingChunk, ANoteOnWithZeroVelocityCountsAsANote)
{
    juce::MidiBuffer midi;
    // A note-on with velocity 0 is commonly read as a note-off, and either way it starts a chunk,
    // giving 0..32 and then 32..64.
    const uint8_t silentNoteOn[3] = { 0x90, 60, 0 };
    midi.addEvent (silentNoteOn, 3, 32);

    std::vector<int64_t> starts;
    ProcessingChunk::split (midi, 64, [&starts] (const ProcessingChunk& chunk)
                            { starts.push_back (chunk.start); });

    EXPECT_EQ (starts, (std::vector<int64_t> { 0, 32 }));
}
