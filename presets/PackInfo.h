#pragma once

#include "PresetDirectoryType.h"

#include <juce_core/juce_core.h>

// Descriptive record of a directory, read from a pack's information file.
struct PackInfo
{
    PresetDirectoryType type = PresetDirectoryType::pack;
    juce::String packName;
    juce::String packDescription;
    juce::URL webUrl;
};
