#pragma once

#include "PackInfo.h"
#include "PresetDirectoryDelegate.h"
#include "PresetObject.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

class Preset;

// One entry of the browser's directory list. ALL and FAVOURITES own no
// presets (they show presets through their tags); USER owns the user's
// presets and a PACK directory the presets of its folder. Created, owned and
// deleted by the PresetManager, which deletes every preset first.
class PresetDirectory : public PresetObject
{
public:
    using Type = PresetDirectoryType;

    // ALL, USER and FAVOURITES are always called by their own names; a PACK
    // directory keeps the name it is given (callers pass it in upper case).
    PresetDirectory (Type type, const juce::String& directoryName);
    // A PACK directory for a folder on disk, named by the folder's last path
    // component in upper case.
    explicit PresetDirectory (const juce::String& folderPath);

    Type getType() const noexcept { return packInfo.type; }

    // Removes every occurrence of preset, keeping the others in order.
    void removePreset (Preset* preset);

    PresetDirectoryDelegate* delegate = nullptr;
    PackInfo packInfo;
    juce::Image image;
    // Presets whose directory is this one, in insertion order; not owned.
    std::vector<Preset*> presets;

private:
    static juce::String nameForType (Type type, const juce::String& directoryName);
    static juce::String lastPathComponent (const juce::String& folderPath);

    JUCE_DECLARE_NON_COPYABLE (PresetDirectory)
};

// Directory list order: ALL, USER, FAVOURITES, then the packs by name.
bool comparePresetDirectories (const PresetDirectory* a, const PresetDirectory* b);
