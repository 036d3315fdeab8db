#pragma once

#include "DSPKernel.h"
#include "NotesState.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

// Kernel layer that turns incoming MIDI (with per-channel MPE expression)
// into note bookkeeping, per-channel controller values and hooks a
// synthesiser overrides. When acceptsMidi() is false every path here is
// inert: events are ignored, prepare and reset skip the MIDI state and no
// hook runs.
class MidiKernel : public DSPKernel
{
public:
    static constexpr int midiChannelCount = 16;
    // Meaning "every channel" in the per-channel hooks called at a flush.
    static constexpr int allChannels = -1;

    MidiKernel();

    void prepare() override;
    void reset() override;
    void process (uint64_t numSamples, int64_t startOffset, int32_t busIndex) override;
    void handleMidiEvent (const uint8_t* data, int size, int64_t time, int64_t samplePosition) override;

    // Hooks, all empty here.
    virtual void noteOn (int note, int velocity, int channel);
    virtual void noteOff (int note, int channel);
    virtual void liftChanged (int channel);
    virtual void pitchBendChanged();
    virtual void notePitchBendChanged (int channel);
    virtual void timbreChanged (int channel);
    virtual void pressureChanged (int channel);
    virtual void controller75Changed (int channel);
    virtual void modWheelChanged();
    virtual void controller113Changed();
    virtual void controller114Changed();
    virtual void midiStateFlushed();

    virtual bool acceptsMidi() const { return true; }

    using ChannelValues = std::array<float, midiChannelCount>;

    // Output buffers driven by MIDI, one per channel; not owned, none for
    // effects. process zeroes the processed span of each.
    std::vector<float*> midiOutputBuffers;
    NotesState notes;
    // Channel 0's bend, -1 .. 1.
    float pitchBend = 0.0f;
    float modWheel = 0.0f;
    float controller113 = 0.0f;
    float controller114 = 0.0f;
    ChannelValues releaseVelocity {};
    // Semitones.
    ChannelValues notePitchBend {};
    ChannelValues pressure {};
    ChannelValues timbre {};
    ChannelValues controller75 {};
    // 0 = linear velocity.
    float velocityCurve = 0.0f;
    float lastNotePitch = 0.0f;
    float lastNotePressure = 0.0f;
    bool mpeMode = false;
    ChannelValues timbreAtNoteOn {};
    ChannelValues lastController74 {};
    // Outgoing messages (packed status | data1 << 8 | data2 << 16) with their
    // sample positions, collected by the processor after each block.
    std::vector<std::pair<uint32_t, int64_t>> outgoingMidi;
    bool midiStateChanged = false;

private:
    void clearMidiState();
    void handleNoteOff (int note, int velocity, int channel);
    void handleNoteOn (int note, int velocity, int channel);
    void handleController (int controller, int value, int channel);
    void handlePitchBend (int low, int high, int channel);
};
