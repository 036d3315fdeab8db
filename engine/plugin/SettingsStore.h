#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// The per-user settings file shared by every instance of the plug-in: the
// product's name (so the file says what wrote it) and the favourites text of
// the preset browser. Changes are written 3 s after they are made, at once
// when favourites are saved, and when the store is destroyed. Message thread
// only: it reads and writes a file.
class SettingsStore
{
public:
    static constexpr const char* productName = "KAVRON Vorlen FX";
    static constexpr const char* productKey = "Product";
    static constexpr const char* favouritesKey = "Favourites";

    SettingsStore();
    ~SettingsStore();

    static juce::PropertiesFile::Options createOptions();

    // Stores the favourites text and writes the file now rather than after
    // the usual delay, so another instance reading it next sees the change.
    void saveFavourites (const juce::String& text);
    // Reads the file again (other instances may have written it) and returns
    // the favourites text, or the empty text when none was ever stored.
    juce::String loadFavourites();

    juce::PropertiesFile& getProperties() noexcept { return *properties; }
    juce::File getFile() const { return properties->getFile(); }

private:
    std::unique_ptr<juce::PropertiesFile> properties;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsStore)
};
