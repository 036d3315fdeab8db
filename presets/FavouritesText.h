#pragma once

#include "InputGuard.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <utility>
#include <vector>

// The favourites text of the settings file: one line per favourite, the
// directory name, "/", the preset name, a line feed, both names written as
// EscapedName writes them (earlier versions listed names holding encoded
// surrogates, which the settings file would refuse the whole text for).
// Texts written before names were escaped read the same, as long as their
// names hold no backslash followed by one of the escaped characters.
class FavouritesText
{
public:
    using Entry = std::pair<juce::String, juce::String>;

    // One star set (on) or cleared on the entry.
    struct Change
    {
        Entry entry;
        bool on = false;
    };

    // The most UTF-8 bytes write produces: the settings file holds the text
    // and a few short values, and its reader refuses more than
    // InputGuard::maximumTextBytes in all.
    static constexpr size_t maximumBytes = InputGuard::maximumTextBytes - 64 * 1024;

    // Directory and preset name of each entry, one line each, in order, as
    // many whole entries as fit in maximumBytes; the rest are dropped.
    static juce::String write (const std::vector<Entry>& entries);
    // The (directory, preset name) pairs of text in order; lines without
    // exactly one unescaped "/", and lines whose escapes spell bytes that
    // are not UTF-8, are skipped.
    static std::vector<Entry> read (const juce::String& text);
    // text with each change applied in turn: an entry set on is added at the
    // end unless the text names it already, an entry cleared goes wherever
    // it stands; every other entry keeps its place. Written as write writes.
    static juce::String change (const juce::String& text, const std::vector<Change>& changes);
    // The entries of text, then those of other that text does not name.
    static juce::String unite (const juce::String& text, const juce::String& other);
};
