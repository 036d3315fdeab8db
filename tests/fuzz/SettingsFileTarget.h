#pragma once

#include "FuzzTarget.h"
#include "VorlenFXProcessor.h"

// The per-user settings file: input that starts with a properties-file
// marker becomes the file as it is; any other input becomes the favourites
// text of an otherwise well-formed file. The processor then reloads its
// favourites; saving and reloading them must mark exactly the same presets
// (favourites round-trip), whatever the names of the user's files.
class SettingsFileTarget final : public FuzzTarget
{
public:
    SettingsFileTarget();

    void run (const uint8_t* data, size_t size) override;
    std::vector<std::string> dictionary() const override;

    // Preset names that are legal file names but awkward in a text format.
    static const std::vector<juce::String>& awkwardPresetNames();
    // A user preset of each awkward name; call before the processor that
    // is to list them is created.
    static void addAwkwardUserPresets();

private:
    std::unique_ptr<VorlenFXProcessor> processor;
};
