/*
 * Keeps a list of note records and a bitset of held keys in step. noteOn replaces any record of
 * the same key and stamps it with an age taken from a counter shared by the whole process. noteOff
 * erases the key's records, or only marks them released while the pedal is down. Lifting the pedal
 * then replays noteOff for each released key. noteOn, noteOff and isHeld ignore note numbers
 * outside 0 .. 127.
 */
#include "NotesState.h"

#include <algorithm>
#include <atomic>

namespace
{
// Note-on order across every kernel of the process.
std::atomic<uint64_t> nextNoteAge { 0 };

bool isNoteNumber (int note)
{
    return note >= 0 && note < NotesState::noteCount;
}
} // namespace

NotesState::NotesState()
{
    records.reserve (size_t (noteCount));
}

void NotesState::noteOn (int note, int velocity, int channel)
{
    if (! isNoteNumber (note))
        return;

    removeRecordsOf (note);

    NoteRecord record;
    record.note = note;
    record.velocity = velocity;
    record.channel = channel;
    record.pitch = float (note - 60) / 60.0f;
    // The callback receives held.count() + 1, and held is read before this note's bit is set
    // below.
    record.pressure = pressureCallback != nullptr ? pressureCallback (int (held.count()) + 1) : 0.0f;
    // fetch_add returns the previous value, so the first note-on gets age 1 and every later one,
    // in any kernel, gets a larger age.
    record.age = nextNoteAge.fetch_add (1, std::memory_order_relaxed) + 1;

    if (pitchOut != nullptr)
        *pitchOut = record.pitch;

    if (pressureOut != nullptr)
        *pressureOut = record.pressure;

    records.push_back (record);
    held.set (size_t (note));
    changed = true;
}

void NotesState::noteOff (int note)
{
    if (! isNoteNumber (note))
        return;

    for (auto it = records.begin(); it != records.end();)
    {
        if (it->note != note)
        {
            ++it;
            continue;
        }

        // The record stays, flagged released, so that setSustain (false) can find it later. Its
        // held bit also stays set.
        if (sustain)
        {
            it->released = true;
            ++it;
            continue;
        }

        // lastNote and lastVelocity capture a note only when it is the last record being removed.
        if (records.size() == 1)
        {
            lastNote = it->note;
            lastVelocity = it->velocity;
        }

        it = records.erase (it);
    }

    if (! sustain)
        held.reset (size_t (note));

    changed = true;
}

void NotesState::setSustain (bool on)
{
    sustain = on;

    if (on)
        return;

    // Keys are gathered first because noteOff erases from records, which would invalidate this
    // loop's iterators.
    std::bitset<noteCount> releasedNotes;

    for (const auto& record : records)
        if (record.released)
            releasedNotes.set (size_t (record.note));

    // sustain is already false here, so each noteOff erases its records and clears the held bit.
    for (int note = 0; note < noteCount; ++note)
        if (releasedNotes.test (size_t (note)))
            noteOff (note);
}

void NotesState::clear()
{
    records.clear();
    held.reset();
    sustain = false;
}

bool NotesState::isHeld (int note) const noexcept
{
    return isNoteNumber (note) && held.test (size_t (note));
}

bool NotesState::hasNoteOnChannel (int channel) const noexcept
{
    // Sustained records flagged released do not count as a note on the channel.
    return std::any_of (records.begin(), records.end(), [channel] (const NoteRecord& record)
                        { return record.channel == channel && ! record.released; });
}

void NotesState::removeRecordsOf (int note)
{
    records.erase (std::remove_if (records.begin(), records.end(), [note] (const NoteRecord& record)
                                   { return record.note == note; }),
                   records.end());
}
