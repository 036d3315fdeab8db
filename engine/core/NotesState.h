#pragma once

#include "NoteRecord.h"

#include <bitset>
#include <cstdint>
#include <vector>

// Bookkeeping of the notes a MIDI kernel holds, with sustain-pedal handling.
// Room for a full keyboard of records is reserved at construction, so note
// changes do not allocate in normal use.
class NotesState
{
public:
    static constexpr int noteCount = 128;

    // Pressure for a given count of held notes.
    using PressureCallback = float (*) (int heldNotes);

    NotesState();
    virtual ~NotesState() = default;

    virtual void clearChanged() { changed = false; }

    // Replaces earlier records of note with a new one.
    void noteOn (int note, int velocity, int channel);
    // Removes the note's records, or marks them released while sustained.
    void noteOff (int note);
    // Lifting the pedal removes every released record.
    void setSustain (bool on);
    // Drops every record and held note and lifts the pedal.
    void clear();

    bool isHeld (int note) const noexcept;
    bool hasNoteOnChannel (int channel) const noexcept;
    const std::vector<NoteRecord>& getRecords() const noexcept { return records; }

    int32_t lastNote = 60;
    int32_t lastVelocity = 0;
    bool sustain = false;
    // Optional outputs of the latest note's pitch and pressure; not owned.
    float* pitchOut = nullptr;
    float* pressureOut = nullptr;
    PressureCallback pressureCallback = nullptr;
    bool changed = false;

private:
    void removeRecordsOf (int note);

    std::vector<NoteRecord> records;
    std::bitset<noteCount> held;
};
