#pragma once

#include <cstdint>

// One sounding (or sustained) note.
struct NoteRecord
{
    int32_t note = 0;
    int32_t velocity = 0;
    int32_t channel = 0;
    // (note - 60) / 60
    float pitch = 0.0f;
    float pressure = 0.0f;
    int32_t reserved = 0;
    // Order of note-ons across the whole process.
    uint64_t age = 0;
    // Let go while the sustain pedal was down.
    bool released = false;
};
