#pragma once

#include "FavouritesText.h"
#include "SettingsStore.h"

#include <cstddef>
#include <string>
#include <vector>

// What an instance says when it closes with stars it could not store:
// nothing writes them afterwards, so the user learns which choices were
// lost and why, and can make them again. One line on stderr, which a
// host's log keeps: the presets by the names the browser lists them by,
// with their folders (a name may stand in several), as many as fit in a
// bounded line and the count of the rest.
class UnstoredFavouritesReport
{
public:
    // The listed presets take at most this much of the line (the first is
    // always listed); the rest are counted.
    static constexpr size_t maximumListBytes = 480;
    // A folder or preset name longer than this many characters is cut.
    static constexpr int maximumNameCharacters = 64;

    // The line (without the product's prefix) for the stars not stored and
    // the failure that left them so, with its cause when the store gave
    // one (SettingsStore::getLastWriteCause); empty when there is nothing
    // to say: every star was stored, or the store had no settings path,
    // which it reported when it was made.
    static std::string describe (const std::vector<FavouritesText::Change>& unstored, SettingsStore::WriteFailure failure, const std::string& cause = {});
    // Writes that line on stderr, when there is one.
    static void report (const std::vector<FavouritesText::Change>& unstored, SettingsStore::WriteFailure failure, const std::string& cause = {});

private:
    // What happened, with the cause in brackets when there is one.
    static std::string reasonFor (SettingsStore::WriteFailure failure, const std::string& cause);
    static const char* failureText (SettingsStore::WriteFailure failure);
    // "NAME" (FOLDER, set), each name shown safely on one line.
    static std::string describeStar (const FavouritesText::Change& star);
    static std::string shownName (const juce::String& name);
};
