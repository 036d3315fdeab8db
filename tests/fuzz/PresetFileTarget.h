#pragma once

#include "FuzzTarget.h"
#include "VorlenFXProcessor.h"

// A user preset file: the input becomes the file of a listed user preset,
// which is read as the preset manager reads it (categories while listing,
// the category scan, pack information) and then loaded. Listing and the scan
// must find the categories the full reader finds; the parameters must stay
// finite and in range; a refused file loads as the defaults.
class PresetFileTarget final : public FuzzTarget
{
public:
    PresetFileTarget();

    void run (const uint8_t* data, size_t size) override;

    static juce::File userPresetFolder();

private:
    juce::File file;
    std::unique_ptr<VorlenFXProcessor> processor;
};
