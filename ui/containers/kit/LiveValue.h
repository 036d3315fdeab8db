#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

class ParameterBase;

// The engine's live values of a display entry, as views read them on the
// editor's timer.
namespace LiveValue
{
// The entry's value in slot, or null when the tree's engine keeps no such
// value (no engine, no entry, fewer slots).
const std::atomic<float>* slot (juce::AudioProcessorValueTreeState& state, const ParameterBase* entry, int slot);

// Equal, NaN being the same as NaN.
bool same (float a, float b);

// Copies the live value into shown; true when what is shown changed. A
// missing value leaves shown alone, and NaN is the same as NaN, so a broken
// value does not repaint on every tick.
bool follow (const std::atomic<float>* live, float& shown);
} // namespace LiveValue
