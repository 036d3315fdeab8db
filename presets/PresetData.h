#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <map>

// The contents of one preset as read: the full parameter state (defaults
// where the preset is silent) and the string values of the keys the parser
// was asked to collect.
struct PresetData
{
    juce::ValueTree state;
    std::map<juce::String, juce::String> strings;
};
