/*
 * Looks up, from a parameter tree, an entry's host parameter, the signal core and the live values
 * that core publishes for the entry; each lookup gives null when a link is missing.
 */
#include "ui/containers/KernelAccess.h"

#include "DSPKernel.h"
#include "ParameterBase.h"
#include "PluginProcessor.h"

DSPKernel* kernelOf (juce::AudioProcessorValueTreeState& state)
{
    auto* processor = dynamic_cast<PluginProcessor*> (&state.processor);
    return processor != nullptr ? &processor->getKernel() : nullptr;
}

juce::RangedAudioParameter* hostParameterOf (juce::AudioProcessorValueTreeState& state, const ParameterBase* entry)
{
    return entry != nullptr ? state.getParameter (juce::String (entry->id)) : nullptr;
}

const std::atomic<float>* liveValuesOf (DSPKernel* kernel, const ParameterBase* entry)
{
    return kernel != nullptr && entry != nullptr ? kernel->getUiValueBuffer (entry->index) : nullptr;
}
