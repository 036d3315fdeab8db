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

    // A well-formed settings file whose favourites text is the bytes
    // [favourites, favourites + size), as they are.
    static juce::MemoryBlock plainSettingsFile (const void* favourites, size_t size);
    // Preset names that are legal file names but awkward in a text format.
    static const std::vector<juce::String>& awkwardPresetNames();
    // File names' bytes that are not UTF-8: listing leaves such files out.
    static const std::vector<std::string>& namesThatAreNoText();
    // A user preset of each awkward name and of each name that is no text;
    // call before the processor that is to list them is created.
    static void addAwkwardUserPresets();

private:
    std::unique_ptr<VorlenFXProcessor> processor;
};
