#pragma once

#include <juce_core/juce_core.h>

// What the browser's lists show: a preset or a directory. The name is
// stored in upper case by whoever creates the object and never changes
// afterwards, so it may be read without the preset manager's lock.
class PresetObject
{
public:
    enum class Kind : int32_t
    {
        preset = 0,
        directory = 1
    };

    explicit PresetObject (juce::String objectName, Kind objectKind = Kind::preset)
        : name (std::move (objectName))
        , kind (objectKind)
    {
    }

    virtual ~PresetObject() = default;

    const juce::String name;
    const Kind kind;
    // Full path of the preset file or pack folder; empty for archive
    // entries, the default entry and the ALL, USER and FAVOURITES directories.
    juce::String path;
};
