/*
 * Tests the MIDI layer that kernels share. Either a MidiKernel (synth-style) or a FilterDSPKernel
 * (effect-style) is wrapped in a counter that records each hook call by name, and raw bytes are
 * fed through handleMidiEvent. Note cases read NotesState: which notes are held, how many records
 * exist and how many are marked released. Controller cases read the kernel's mapped fields
 * directly. Lifecycle cases check the flush on process for bus 0 and the clearing done by prepare
 * and reset. Every case builds a fresh kernel, so no MIDI state carries between cases.
 */
#include "MidiKernel.h"
#include "FilterDSPKernel.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
// The smallest list a kernel is bound to here: one parameter with a maximum of 1, a default of 0
// and no linked indices.
class OneParameterList : public ParameterList
{
public:
    OneParameterList()
    {
        setSize (1);
        ParameterSpec spec;
        spec.maximum = 1.0f;
        addParameter (0, "Level", spec, 0.0f);
    }

    std::vector<int> getLinkedIndices() const override { return {}; }
};

// Counts every hook a MIDI kernel calls, on top of either base.
template <typename Base>
class HookCounter : public Base
{
public:
    // Binds the list in the constructor, so every kernel under test has a parameter list before
    // its first event; the unique_ptr hands ownership to the kernel.
    HookCounter() { this->bindParameterList (std::make_unique<OneParameterList>()); }

    void resetState() override { ++calls["resetState"]; }
    // Left empty because parameter values play no part in these tests.
    void applyParameter (int32_t, float) override {}

    // Stores the note and velocity as the hook receives them, which is after the kernel's velocity
    // curve. So with curve 0.5, an incoming 64 arrives here as 32.
    void noteOn (int note, int velocity, int) override
    {
        ++calls["noteOn"];
        lastOn = { note, velocity };
    }
    void noteOff (int, int) override { ++calls["noteOff"]; }
    void liftChanged (int) override { ++calls["liftChanged"]; }
    void pitchBendChanged() override { ++calls["pitchBendChanged"]; }
    void notePitchBendChanged (int) override { ++calls["notePitchBendChanged"]; }
    void timbreChanged (int) override { ++calls["timbreChanged"]; }
    void pressureChanged (int) override { ++calls["pressureChanged"]; }
    void controller75Changed (int) override { ++calls["controller75Changed"]; }
    void modWheelChanged() override { ++calls["modWheelChanged"]; }
    void controller113Changed() override { ++calls["controller113Changed"]; }
    void controller114Changed() override { ++calls["controller114Changed"]; }
    void midiStateFlushed() override { ++calls["midiStateFlushed"]; }

    // The vector is taken by value, so a case can pass a braced byte list directly; both trailing
    // arguments are 0.
    void send (std::vector<uint8_t> bytes) { this->handleMidiEvent (bytes.data(), int (bytes.size()), 0, 0); }

    // Indexed with operator[], so reading a hook that was never called gives 0 but also inserts a
    // zero entry for it.
    std::map<std::string, int> calls;
    // Stays at -1, -1 until the first noteOn.
    std::pair<int, int> lastOn { -1, -1 };
};

using SynthKernel = HookCounter<MidiKernel>;
using EffectKernel = HookCounter<FilterDSPKernel>;

// Walks every note number instead of the records, so the result is what NotesState reports as
// held, in ascending order.
std::vector<int> heldNotes (const MidiKernel& kernel)
{
    std::vector<int> notes;

    for (int note = 0; note < NotesState::noteCount; ++note)
        if (kernel.notes.isHeld (note))
            notes.push_back (note);

    return notes;
}

// records is the expected number of note records; releasedRecords is how many of them carry the
// released flag.
struct NoteCase
{
    const char* name;
    std::vector<std::vector<uint8_t>> events;
    std::vector<int> held;
    size_t records;
    size_t releasedRecords;
};

TEST (MidiKernelNotes, FollowNoteOnOffVelocityZeroAndSustain)
{
    // Channels differ on purpose: an off on channel 1, or a repeat on channel 2, still acts on
    // note 60's single record. CC 64 at 127 holds the pedal, so a later off only marks the record
    // released; CC 64 at 0 drops released notes but keeps 64, which is still down. A velocity of
    // 200 and a note of 0x80 both have the top bit set, and the last event is short.
    const std::vector<NoteCase> cases {
        { "on", { { 0x90, 60, 100 } }, { 60 }, 1, 0 },
        { "on then off", { { 0x90, 60, 100 }, { 0x80, 60, 0 } }, {}, 0, 0 },
        { "velocity 0 is an off", { { 0x90, 60, 100 }, { 0x91, 60, 0 } }, {}, 0, 0 },
        { "repeated note keeps one record", { { 0x90, 60, 100 }, { 0x92, 60, 90 } }, { 60 }, 1, 0 },
        { "sustained off keeps the note", { { 0x90, 60, 100 }, { 0xb0, 64, 127 }, { 0x80, 60, 0 } }, { 60 }, 1, 1 },
        { "lifting the pedal lets go", { { 0x90, 60, 100 }, { 0xb0, 64, 127 }, { 0x80, 60, 0 }, { 0x90, 64, 80 }, { 0xb0, 64, 0 } }, { 64 }, 1, 0 },
        { "bad data bytes are ignored", { { 0x90, 60, 200 }, { 0x90, 0x80, 100 }, { 0x90, 61 } }, {}, 0, 0 },
    };

    for (const auto& testCase : cases)
    {
        SynthKernel kernel;

        for (const auto& event : testCase.events)
            kernel.send (event);

        EXPECT_EQ (heldNotes (kernel), testCase.held) << testCase.name;
        EXPECT_EQ (kernel.notes.getRecords().size(), testCase.records) << testCase.name;

        size_t released = 0;

        for (const auto& record : kernel.notes.getRecords())
            released += record.released ? 1 : 0;

        EXPECT_EQ (released, testCase.releasedRecords) << testCase.name;
    }
}

TEST (MidiKernelNotes, RecordPitchAgeVelocityCurveAndTheLastNote)
{
    SynthKernel kernel;
    kernel.send ({ 0x90, 64, 100 });
    EXPECT_EQ (kernel.lastOn, std::make_pair (64, 100));
    EXPECT_FLOAT_EQ (kernel.lastNotePitch, 4.0f / 60.0f);

    kernel.velocityCurve = 0.5f;
    // Worked: g ≈ 0.5039, so the numerator ≈ 0.2520, the denominator ≈ 0.9961, the ratio ≈ 0.2530,
    // and times 127 ≈ 32.1, giving 32.
    kernel.send ({ 0x90, 67, 64 });
    // (g - g k) / (k - 2 g k + 1) * 127 with g = 64 / 127, k = 0.5
    EXPECT_EQ (kernel.lastOn, std::make_pair (67, 32));
    // With g = 1 the curve is (1 - k) / (1 - k) = 1 for any k, so 127 passes unchanged.
    kernel.send ({ 0x90, 69, 127 });
    EXPECT_EQ (kernel.lastOn.second, 127);

    const auto& records = kernel.notes.getRecords();
    ASSERT_EQ (records.size(), 3u);
    EXPECT_LT (records[0].age, records[1].age);
    EXPECT_LT (records[1].age, records[2].age);

    // While other records remain, lastNote keeps its earlier value, 60 here, even though no note
    // 60 was ever played.
    kernel.send ({ 0x80, 64, 0 });
    kernel.send ({ 0x80, 69, 0 });
    EXPECT_EQ (kernel.notes.lastNote, 60) << "set only when the last record goes";
    kernel.send ({ 0x80, 67, 64 });
    EXPECT_EQ (kernel.notes.lastNote, 67);
    // lastVelocity is the curved on-velocity of 67 (32), not its release velocity; the release
    // velocity of 64 goes to channel 0's releaseVelocity as 64/127.
    EXPECT_EQ (kernel.notes.lastVelocity, 32);
    EXPECT_FLOAT_EQ (kernel.releaseVelocity[0], 64.0f / 127.0f);
    EXPECT_EQ (kernel.calls["noteOn"], 3);
    EXPECT_EQ (kernel.calls["noteOff"], 3);
}

struct ControllerCase
{
    std::vector<std::vector<uint8_t>> events;
    // Selects the one field a case checks, so the table stays a list of plain values.
    float (*read) (const MidiKernel&);
    float expected;
};

TEST (MidiKernelControllers, MapToTheirRanges)
{
    // Worked: CC113 is centred on 64 (0 reads -1, 64 reads 0). Per-note bend on channel 3 with
    // bytes 0, 64 is 8192 of 16384, so (0.5 - 0.5) × 96 = 0. Bytes 127, 127 give 16383, which is
    // about 47.997. Pressure is squared: 64 reads about 0.254. CC75 reads 0 with no note on
    // channel 1, and -1 once a note is held there.
    const std::vector<ControllerCase> cases {
        { { { 0xb0, 1, 127 } }, [] (const MidiKernel& k)
          { return k.modWheel; },
          1.0f },
        { { { 0xb0, 113, 0 } }, [] (const MidiKernel& k)
          { return k.controller113; },
          -1.0f },
        { { { 0xb0, 113, 64 } }, [] (const MidiKernel& k)
          { return k.controller113; },
          0.0f },
        { { { 0xb0, 114, 127 } }, [] (const MidiKernel& k)
          { return k.controller114; },
          1.0f },
        { { { 0xe0, 0, 127 } }, [] (const MidiKernel& k)
          { return k.pitchBend; },
          1.0f },
        { { { 0xe0, 0, 0 } }, [] (const MidiKernel& k)
          { return k.pitchBend; },
          -1.0f },
        { { { 0xe3, 0, 64 } }, [] (const MidiKernel& k)
          { return k.notePitchBend[3]; },
          0.0f },
        { { { 0xe3, 127, 127 } }, [] (const MidiKernel& k)
          { return k.notePitchBend[3]; },
          (16383.0f / 16384.0f - 0.5f) * 96.0f },
        { { { 0xd2, 127 } }, [] (const MidiKernel& k)
          { return k.pressure[2]; },
          1.0f },
        { { { 0xd2, 64 } }, [] (const MidiKernel& k)
          { return k.pressure[2]; },
          (64.0f / 127.0f) * (64.0f / 127.0f) },
        { { { 0xb1, 74, 127 } }, [] (const MidiKernel& k)
          { return k.timbre[1]; },
          1.0f },
        { { { 0xb1, 75, 0 } }, [] (const MidiKernel& k)
          { return k.controller75[1]; },
          0.0f },
        { { { 0x91, 60, 100 }, { 0xb1, 75, 0 } }, [] (const MidiKernel& k)
          { return k.controller75[1]; },
          -1.0f },
    };

    for (size_t i = 0; i < cases.size(); ++i)
    {
        SynthKernel kernel;

        for (const auto& event : cases[i].events)
            kernel.send (event);

        // Cases have no names, so the index identifies a failing one.
        EXPECT_FLOAT_EQ (cases[i].read (kernel), cases[i].expected) << "case " << i;
    }
}

TEST (MidiKernelLifecycle, FlushesOnBusZeroAndClearsOnPrepareAndReset)
{
    SynthKernel kernel;
    std::vector<float> output (8, 1.0f);
    // The flush on bus 0 writes into this buffer; its ones show which samples the flush leaves
    // alone.
    kernel.midiOutputBuffers.push_back (output.data());

    kernel.send ({ 0x90, 60, 100 });
    EXPECT_TRUE (kernel.midiStateChanged);
    kernel.process (4, 2, 1);
    EXPECT_EQ (kernel.calls["midiStateFlushed"], 0) << "only bus 0 flushes";

    // Cleared because the read above inserted a midiStateFlushed key, which would break the
    // whole-map comparison below.
    kernel.calls.clear();
    kernel.process (4, 2, 0);
    // A bus-0 flush calls midiStateFlushed once, plus the per-channel hooks for note pitch bend,
    // pressure and timbre; channel pitch bend, the mod wheel and the other controller hooks stay
    // uncalled.
    EXPECT_EQ (kernel.calls, (std::map<std::string, int> { { "midiStateFlushed", 1 }, { "notePitchBendChanged", 1 }, { "pressureChanged", 1 }, { "timbreChanged", 1 } }));
    EXPECT_FALSE (kernel.midiStateChanged);
    // Four frames from offset 2 are cleared, so indices 2 to 5 become 0 and the rest keep 1.
    EXPECT_EQ (output, (std::vector<float> { 1, 1, 0, 0, 0, 0, 1, 1 }));

    // prepare drops held notes and raises midiStateChanged, so the next bus-0 process flushes
    // again.
    kernel.prepare();
    EXPECT_TRUE (heldNotes (kernel).empty());
    EXPECT_TRUE (kernel.midiStateChanged);

    kernel.send ({ 0x90, 61, 100 });
    kernel.send ({ 0xb0, 64, 127 });
    // reset releases the held pedal as well as the notes, and runs resetState exactly once.
    kernel.reset();
    EXPECT_TRUE (heldNotes (kernel).empty());
    EXPECT_FALSE (kernel.notes.sustain);
    EXPECT_EQ (kernel.calls["resetState"], 1);
}

TEST (EffectKernelMidi, IgnoresEveryEvent)
{
    EffectKernel kernel;
    const std::vector<std::vector<uint8_t>> events {
        { 0x90, 60, 100 },
        { 0xb0, 64, 127 },
        { 0xb0, 1, 127 },
        { 0xe0, 0, 127 },
        { 0xd0, 127 },
        { 0x80, 60, 0 }
    };

    for (const auto& event : events)
        kernel.send (event);

    kernel.prepare();
    kernel.process (64, 0, 0);
    kernel.reset();

    // Neither the events nor prepare, process and reset reach any hook on the effect base.
    EXPECT_TRUE (kernel.calls.empty());
    EXPECT_TRUE (kernel.notes.getRecords().empty());
    EXPECT_FALSE (kernel.midiStateChanged);
    EXPECT_EQ (kernel.modWheel, 0.0f);
    EXPECT_EQ (kernel.pitchBend, 0.0f);
}
} // namespace
