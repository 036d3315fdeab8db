#pragma once

#include "FavouritesText.h"
#include "FuzzTarget.h"
#include "VorlenFXProcessor.h"

#include <functional>

// The per-user settings file: input that starts with a properties-file
// marker becomes the file as it is; any other input becomes the favourites
// text of an otherwise well-formed file. The processor then reloads its
// favourites, and they go round once: the file's favourites, with the star
// of a user preset of an awkward name toggled (which one, the input
// decides), are written through the store, which escapes every name again,
// and read back. The file must then hold what was written (as much as the
// writer has room for), and the processor mark exactly the presets it
// names, the toggled one changed, whatever the names of the user's files.
class SettingsFileTarget final : public FuzzTarget
{
public:
    SettingsFileTarget();

    void run (const uint8_t* data, size_t size) override;

    // For showing that the round trip can fail: corruption changes every
    // favourites text this target writes before it is read back, as a
    // faulty writer or reader would.
    void corruptWrittenFavourites (std::function<juce::String (const juce::String&)> corruption);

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
    // The user preset whose star the round trip toggles.
    FavouritesText::Entry toggledPreset (const uint8_t* data, size_t size) const;
    void checkRoundTrip (const FavouritesText::Entry& toggled);
    void corruptFile() const;

    std::unique_ptr<VorlenFXProcessor> processor;
    std::function<juce::String (const juce::String&)> corruptWritten;
};
