/*
 * Names directories and orders them. The type lives in packInfo, so getType and the list order
 * both follow it. ALL, USER and FAVOURITES ignore any name passed in, while a folder directory
 * takes the text after the last separator, upper-cased.
 */
#include "PresetDirectory.h"

#include <algorithm>

PresetDirectory::PresetDirectory (Type type, const juce::String& directoryName)
    : PresetObject (nameForType (type, directoryName), Kind::directory)
{
    packInfo.type = type;
}

PresetDirectory::PresetDirectory (const juce::String& folderPath)
    : PresetObject (lastPathComponent (folderPath).toUpperCase(), Kind::directory)
{
    path = folderPath;
    packInfo.type = Type::pack;
}

void PresetDirectory::removePreset (Preset* preset)
{
    presets.erase (std::remove (presets.begin(), presets.end(), preset), presets.end());
}

juce::String PresetDirectory::nameForType (Type type, const juce::String& directoryName)
{
    switch (type)
    {
        case Type::all:
            return "ALL";
        case Type::user:
            return "USER";
        case Type::favourites:
            return "FAVOURITES";
        case Type::pack:
            break;
    }

    // Reached for pack, and for any value outside the four named types.
    return directoryName;
}

juce::String PresetDirectory::lastPathComponent (const juce::String& folderPath)
{
    const auto separator = juce::File::getSeparatorChar();
    const auto last = folderPath.lastIndexOfChar (separator);
    // A path with no separator is its own name; a path ending in a separator gives the empty name,
    // since the substring after it is empty.
    return last < 0 ? folderPath : folderPath.substring (last + 1);
}

bool comparePresetDirectories (const PresetDirectory* a, const PresetDirectory* b)
{
    // Types compare by their underlying values 0 to 3, so a pack never sorts before ALL, USER or
    // FAVOURITES, and only directories of the same type compare by name.
    if (a->getType() != b->getType())
        return static_cast<int32_t> (a->getType()) < static_cast<int32_t> (b->getType());

    return a->name < b->name;
}
