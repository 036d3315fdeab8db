#pragma once

// Follows the notes and controllers a processor passes to and receives from
// its kernel, e.g. for an on-screen keyboard. source is 0 for the host's
// input and 1 for the kernel's output. Called on the audio thread: an
// implementation only stores values.
class MidiStateListener
{
public:
    virtual ~MidiStateListener() = default;

    virtual void noteOn (int note, int source) = 0;
    virtual void noteOff (int note, int source) = 0;
    // 0 .. 1, centre 0.5.
    virtual void pitchBend (float value) = 0;
    // 0 .. 1.
    virtual void modWheel (float value) = 0;
};
