#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

// The favourites text of the settings file: one line per favourite, the
// directory name, "/", the preset name, a line feed. Preset names come from
// file names, which may hold any character but "/" and NUL, so a backslash,
// a line feed or a "/" inside a name is written escaped ("\\", "\n", "\/"),
// and so is each byte that is not part of valid UTF-8 ("\x" and two hex
// digits: names from archives and other systems can hold encoded
// surrogates, which the settings file would refuse the whole text for);
// every other character, double quotes included, stands as it is. Texts
// written before names were escaped read the same, as long as their names
// hold no backslash followed by one of those characters.
class FavouritesText
{
public:
    using Entry = std::pair<juce::String, juce::String>;

    // Directory and preset name of each entry, one line each.
    static juce::String write (const std::vector<Entry>& entries);
    // The (directory, preset name) pairs of text in order; lines without
    // exactly one unescaped "/" are skipped.
    static std::vector<Entry> read (const juce::String& text);

private:
    static juce::String escape (const juce::String& name);
};
