#pragma once

#include "ui/look/PendingValue.h"

#include <juce_audio_processors/juce_audio_processors.h>

class ParameterBase;

// Follows one host parameter for a container: the tree calls it on whatever
// thread changed the value (the audio thread under automation), and it only
// posts the plain value for the editor's timer to take.
class ParameterFollower : private juce::AudioProcessorValueTreeState::Listener
{
public:
    ParameterFollower() = default;
    ~ParameterFollower() override;

    // Listens to the entry's host parameter and posts its current value, so
    // the first tick shows it. Returns the host parameter, or null (and
    // listens to nothing) when the tree has none for the entry.
    juce::RangedAudioParameter* attach (juce::AudioProcessorValueTreeState& state, const ParameterBase* entry);
    void detach();

    // The latest plain value posted since the last take.
    bool take (float& plainValue) noexcept { return pending.take (plainValue); }

    juce::RangedAudioParameter* getHostParameter() const noexcept { return hostParameter; }
    juce::AudioProcessorValueTreeState* getState() const noexcept { return state; }

    // The host parameter's current plain value (0 without one).
    float currentValue() const;

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    juce::AudioProcessorValueTreeState* state = nullptr;
    juce::RangedAudioParameter* hostParameter = nullptr;
    juce::String identifier;
    PendingValue<float> pending;

    JUCE_DECLARE_NON_COPYABLE (ParameterFollower)
};
