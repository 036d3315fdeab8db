#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// The per-user settings file shared by every instance of the plug-in: the
// product's name (so the file says what wrote it) and the favourites text of
// the preset browser. Changes are written when favourites are saved, when the
// product's name is first stored and when the store is destroyed. Message
// thread only: it reads and writes a file.
//
// The file is the framework's compressed binary properties file, but read
// and written here: the framework's reader opens whatever stands at the path
// (a FIFO blocks it for ever), inflates without bound and parses XML files
// from disk. Read through InputGuard: a regular file of at most
// InputGuard::maximumTextBytes whose keys and values are valid UTF-8, of
// which at most as much is inflated: a favourites text cut there keeps its
// whole lines (FavouritesText writes less, but older writers did not).
// Anything else reads as no settings. Written to a fresh temporary file in
// the same folder that then replaces the old one.
class SettingsStore
{
public:
    static constexpr const char* productName = "KAVRON Vorlen FX";
    static constexpr const char* productKey = "Product";
    static constexpr const char* favouritesKey = "Favourites";
    // Property-file markers: "PROP" (plain) and "CPRP" (compressed).
    static constexpr int plainMarker = 0x504f5250;
    static constexpr int compressedMarker = 0x50525043;

    SettingsStore();
    ~SettingsStore();

    // Where the file lives and in which form it is stored.
    static juce::PropertiesFile::Options createOptions();

    // Stores the favourites text and writes the file now, so another
    // instance reading it next sees the change.
    void saveFavourites (const juce::String& text);
    // Reads the file again (other instances may have written it) and returns
    // the favourites text, or the empty text when none was ever stored.
    juce::String loadFavourites();

    // The values as last read or set; save() writes them when changed.
    juce::PropertySet& getProperties() noexcept { return properties; }
    bool save();
    juce::File getFile() const { return file; }

    // The values of a settings file's bytes; false when they are not one.
    // cutAtCap, when given, tells whether the file held more than was read.
    static bool parse (const void* data, size_t size, juce::StringPairArray& values, bool* cutAtCap = nullptr);
    // The compressed file form of values.
    static juce::MemoryBlock serialise (const juce::StringPairArray& values);

private:
    class Values : public juce::PropertySet
    {
    public:
        bool changed = false;

    private:
        void propertyChanged() override { changed = true; }
    };

    void reload();

    const juce::File file;
    Values properties;
    juce::CriticalSection fileLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsStore)
};
