#pragma once

#include "EffectProcessor.h"

// The product: the step-sequencer effect kernel on one stereo (or mono)
// input and output bus.
class VorlenFXProcessor : public EffectProcessor
{
public:
    static constexpr const char* productIdentifier = "kvrnvorlenfx";

    VorlenFXProcessor();

    const juce::String getName() const override;
    juce::AudioProcessorEditor* createEditor() override;

    static BusesProperties createBuses();

private:
    // The factory presets come from the archive compiled into the module.
    static std::unique_ptr<PresetManager> createPresetManager();
};
