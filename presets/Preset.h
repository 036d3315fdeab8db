#pragma once

#include "PresetObject.h"

#include <vector>

class PresetDirectory;

// One loadable preset. The PresetManager creates, owns and deletes every
// preset; everything else holds plain pointers. Fields other than the name,
// source, path and archive entry change while the plug-in runs: read and
// write them through the PresetManager (its lock guards them against the
// background category scan).
class Preset : public PresetObject
{
public:
    enum class Source : int32_t
    {
        user = 1,
        defaultEntry = 2,
        factory = 3,
        pack = 4
    };

    // A preset listed in directory (and appended to its presets), tagged
    // "ALL" followed by extraTags. Starts as the default entry's source;
    // callers set source (and archiveEntry) afterwards.
    Preset (juce::String presetName,
            PresetDirectory* owningDirectory,
            const std::vector<juce::String>& extraTags,
            std::vector<juce::String> presetCategories);
    // The same for a preset read from the file at filePath (a pack preset).
    Preset (juce::String filePath,
            juce::String presetName,
            PresetDirectory* owningDirectory,
            const std::vector<juce::String>& extraTags,
            std::vector<juce::String> presetCategories);
    ~Preset() override;

    static Preset* createUserPreset (const juce::File& file,
                                     juce::String presetName,
                                     PresetDirectory* userDirectory,
                                     std::vector<juce::String> presetCategories);
    // The DEFAULT entry: shown under ALL (its directory) but not listed in
    // that directory's presets.
    static Preset* createDefaultEntry (PresetDirectory* allDirectory);

    // Marking appends a "FAVOURITES" tag (even a second one); clearing
    // removes every "FAVOURITES" tag and keeps the other tags in order.
    void setFavourite (bool on);
    bool hasTag (const juce::String& tag) const;

    Source source = Source::defaultEntry;
    // Never null; not owned.
    PresetDirectory* const directory;
    bool favourite = false;
    // Directory names the preset is listed under; the first is always "ALL".
    std::vector<juce::String> tags;
    // Lower-case category names.
    std::vector<juce::String> categories;
    // Entry index in the factory archive; -1 for other sources.
    int archiveEntry = -1;

private:
    struct Unlisted
    {
    };
    Preset (Unlisted, juce::String presetName, PresetDirectory* owningDirectory);

    JUCE_DECLARE_NON_COPYABLE (Preset)
};

// Preset list order: the DEFAULT entry first, then by name.
bool comparePresets (const Preset* a, const Preset* b);
