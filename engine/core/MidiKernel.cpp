/*
 * Decodes raw MIDI bytes into per-channel note, pressure, bend, timbre and controller state, and
 * calls an empty virtual hook after each change so subclasses can react. handleMidiEvent splits
 * the status byte into status and channel and dispatches on the status. process runs the base
 * block-start work, zeroes the MIDI output buffers, and, when the state has changed, flushes it by
 * calling the per-channel hooks with allChannels. When acceptsMidi is false, decoding, the flush
 * and the clearing on prepare and reset are all skipped.
 */
#include "MidiKernel.h"

#include "VectorPrimitives.h"

#include <algorithm>

namespace
{
constexpr int reservedOutgoingEvents = 256;

bool isDataByte (int value)
{
    return value >= 0 && value < 128;
}

// Signed controller value: -1 at 0, 0 at 64, 1 at 127.
float bipolar (int value)
{
    // Two divisors let both ends reach exactly -1 and 1: 0 gives -1, 64 gives 0 and 127 gives 1.
    return value < 64 ? float (value - 64) / 64.0f : float (value - 64) / 63.0f;
}

float unipolar (int value)
{
    return float (value) / 127.0f;
}
} // namespace

MidiKernel::MidiKernel()
{
    // The note tracker writes its latest pitch and pressure into these members.
    notes.pitchOut = &lastNotePitch;
    notes.pressureOut = &lastNotePressure;
    // Reserving up front lets the first 256 outgoing events be added without reallocation.
    outgoingMidi.reserve (size_t (reservedOutgoingEvents));
}

void MidiKernel::clearMidiState()
{
    notes.clear();
    notes.changed = true;
    midiStateChanged = true;
}

void MidiKernel::prepare()
{
    if (acceptsMidi())
        clearMidiState();
}

void MidiKernel::reset()
{
    if (! acceptsMidi())
        return;

    clearMidiState();
    // Unlike prepare, reset also clears the signal state.
    resetState();
}

void MidiKernel::process (uint64_t numSamples, int64_t startOffset, int32_t busIndex)
{
    DSPKernel::process (numSamples, startOffset, busIndex);

    // The count of samples zeroed is capped at workBufferSize; a 1024-sample block with a
    // 512-sample buffer zeroes 512.
    const auto n = int (std::min (numSamples, uint64_t (workBufferSize)));

    for (auto* buffer : midiOutputBuffers)
        if (buffer != nullptr)
            vectorZero (buffer + startOffset, n);

    // Only the call for bus 0, or a negative bus, flushes, so the hooks run once per block.
    if (busIndex <= 0 && acceptsMidi() && midiStateChanged)
    {
        midiStateFlushed();
        notePitchBendChanged (allChannels);
        pressureChanged (allChannels);
        timbreChanged (allChannels);
        midiStateChanged = false;
    }
}

void MidiKernel::handleMidiEvent (const uint8_t* data, int size, int64_t, int64_t)
{
    if (! acceptsMidi() || data == nullptr || size < 2)
        return;

    const int status = data[0] & 0xf0;
    const int channel = data[0] & 0x0f;
    const int first = data[1];
    // -1 marks a missing third byte, and isDataByte rejects it.
    const int second = size > 2 ? data[2] : -1;

    if (! isDataByte (first))
        return;

    // Channel pressure carries one data byte and is squared; a value of 64 gives about 0.254.
    if (status == 0xd0)
    {
        const auto amount = unipolar (first);
        pressure[size_t (channel)] = amount * amount;
        pressureChanged (channel);
        return;
    }

    if (! isDataByte (second))
        return;

    switch (status)
    {
        case 0x80:
            handleNoteOff (first, second, channel);
            break;
        case 0x90:
            handleNoteOn (first, second, channel);
            break;
        case 0xb0:
            handleController (first, second, channel);
            break;
        case 0xe0:
            handlePitchBend (first, second, channel);
            break;
        default:
            break;
    }
}

void MidiKernel::handleNoteOff (int note, int velocity, int channel)
{
    notes.noteOff (note);
    noteOff (note, channel);
    midiStateChanged = true;
    releaseVelocity[size_t (channel)] = unipolar (velocity);
    liftChanged (channel);
}

void MidiKernel::handleNoteOn (int note, int velocity, int channel)
{
    const auto c = size_t (channel);
    // A note-on clears controller 75 and the release velocity, and records the last controller 74
    // as the baseline for MPE timbre.
    controller75[c] = 0.0f;
    controller75Changed (channel);
    releaseVelocity[c] = 0.0f;
    liftChanged (channel);
    timbreAtNoteOn[c] = lastController74[c];

    if (mpeMode)
        timbre[c] = 0.0f;

    timbreChanged (channel);

    // A note-on with velocity 0 is handled as a note-off, after the resets above.
    if (velocity == 0)
    {
        handleNoteOff (note, 0, channel);
        return;
    }

    auto shaped = velocity;

    // With a curve of 0.5, velocity 100 gives (0.787 - 0.394) / 0.713 × 127 ≈ 70. The result is
    // clamped to 1..127 and truncated.
    if (velocityCurve != 0.0f)
    {
        const auto g = unipolar (velocity);
        const auto k = velocityCurve;
        const auto denominator = k - 2.0f * g * k + 1.0f;

        // Curves steeper than the formula supports keep the played velocity.
        if (denominator > 0.0f)
            shaped = int (clampValue ((g - g * k) / denominator * 127.0f, 1.0f, 127.0f));
    }

    notes.noteOn (note, shaped, channel);
    noteOn (note, shaped, channel);
    midiStateChanged = true;
}

void MidiKernel::handleController (int controller, int value, int channel)
{
    const auto c = size_t (channel);
    const auto g = unipolar (value);

    switch (controller)
    {
        case 1:
            modWheel = g;
            modWheelChanged();
            break;
        case 64:
            // Sustain is on from value 64 upward, since 64 / 127 is just above 0.5.
            notes.setSustain (g > 0.5f);
            midiStateChanged = true;
            break;
        case 74:
            lastController74[c] = g;
            // In MPE mode, timbre is twice the offset from the note-on baseline, clamped to ±1; a
            // baseline of 0.5 with a value of 127 gives 1. Otherwise it is the absolute value in
            // 0..1.
            timbre[c] = mpeMode ? clampValue (2.0f * (g - timbreAtNoteOn[c]), -1.0f, 1.0f) : clampValue (g, 0.0f, 1.0f);
            timbreChanged (channel);
            break;
        case 75:
            // Controller 75 is ignored while no note is held on that channel.
            if (notes.hasNoteOnChannel (channel))
            {
                controller75[c] = bipolar (value);
                controller75Changed (channel);
            }
            break;
        case 113:
            controller113 = bipolar (value);
            controller113Changed();
            break;
        case 114:
            controller114 = bipolar (value);
            controller114Changed();
            break;
        default:
            break;
    }
}

void MidiKernel::handlePitchBend (int low, int high, int channel)
{
    if (channel == 0)
    {
        // Channel 0 bend uses only the high byte, mapped with bipolar.
        pitchBend = bipolar (high);
        pitchBendChanged();
        return;
    }

    // Per-note bend of MPE member channels, over +-48 semitones.
    notePitchBend[size_t (channel)] = (float (high * 128 + low) / 16384.0f - 0.5f) * 2.0f * 48.0f;
    notePitchBendChanged (channel);
}

// The hooks do nothing by default; subclasses override the ones they need.
void MidiKernel::noteOn (int, int, int) {}
void MidiKernel::noteOff (int, int) {}
void MidiKernel::liftChanged (int) {}
void MidiKernel::pitchBendChanged() {}
void MidiKernel::notePitchBendChanged (int) {}
void MidiKernel::timbreChanged (int) {}
void MidiKernel::pressureChanged (int) {}
void MidiKernel::controller75Changed (int) {}
void MidiKernel::modWheelChanged() {}
void MidiKernel::controller113Changed() {}
void MidiKernel::controller114Changed() {}
void MidiKernel::midiStateFlushed() {}
