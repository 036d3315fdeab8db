#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Writes plain values into host parameters the way a host expects an edit
// from the plug-in's window: everything from a press to its release is one
// undo step and, for every parameter it touches, one change gesture
// (beginChangeGesture, the writes, endChangeGesture), so hosts can record
// touch automation. A write outside a press (a click, a typed value) is a
// complete edit of its own.
//
// The parameter tree records host parameter changes for undo only when it
// copies them into its value tree, on its own timer. An edit therefore
// settles the tree at its start and at its end, so that its changes land in
// its own undo transaction and in no other.
class HostParameterEdit
{
public:
    explicit HostParameterEdit (juce::AudioProcessorValueTreeState* state = nullptr);
    ~HostParameterEdit();

    void setState (juce::AudioProcessorValueTreeState* newState) noexcept { state = newState; }

    // Starts an edit: one undo transaction for everything until end().
    void begin();

    // Writes a plain value (snapped to the parameter's range); opens the
    // parameter's gesture on its first write of the edit.
    void write (juce::RangedAudioParameter* parameter, float plainValue);

    // Ends every gesture the edit opened.
    void end();

    bool isActive() const noexcept { return active; }

    // A complete edit of one value.
    void writeOnce (juce::RangedAudioParameter* parameter, float plainValue);

private:
    juce::AudioProcessorValueTreeState* state = nullptr;
    juce::Array<juce::RangedAudioParameter*> touched;
    bool active = false;
};
