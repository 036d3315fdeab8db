/*
 * Bridges one tree parameter to the editor's timer: attach registers as listener and seeds the
 * pending value, each change posts, and detach unregisters.
 */
#include "ui/containers/ParameterFollower.h"

#include "ui/containers/KernelAccess.h"

#include "ParameterBase.h"

ParameterFollower::~ParameterFollower()
{
    detach();
}

juce::RangedAudioParameter* ParameterFollower::attach (juce::AudioProcessorValueTreeState& tree, const ParameterBase* entry)
{
    // Detaching first means one follower listens to at most one parameter.
    detach();
    hostParameter = hostParameterOf (tree, entry);
    if (hostParameter == nullptr)
        return nullptr;

    state = &tree;
    identifier = juce::String (entry->id);
    state->addParameterListener (identifier, this);
    // The current value goes through the change path, so the first take sees it.
    parameterChanged (identifier, currentValue());
    return hostParameter;
}

void ParameterFollower::detach()
{
    if (state != nullptr)
        state->removeParameterListener (identifier, this);
    state = nullptr;
    hostParameter = nullptr;
}

float ParameterFollower::currentValue() const
{
    return hostParameter != nullptr ? hostParameter->convertFrom0to1 (hostParameter->getValue()) : 0.0f;
}

void ParameterFollower::parameterChanged (const juce::String&, float newValue)
{
    pending.post (newValue);
}
