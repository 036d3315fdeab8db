#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

class DSPKernel;

// The signal core behind a parameter tree, for the live values the engine
// publishes; null when the tree belongs to a processor without one.
DSPKernel* kernelOf (juce::AudioProcessorValueTreeState& state);

// The tree's host parameter of an entry's identifier, or null.
juce::RangedAudioParameter* hostParameterOf (juce::AudioProcessorValueTreeState& state, const class ParameterBase* entry);

// The live values the kernel publishes for an entry, or null when it
// publishes none (or there is no kernel or entry).
const std::atomic<float>* liveValuesOf (DSPKernel* kernel, const class ParameterBase* entry);
