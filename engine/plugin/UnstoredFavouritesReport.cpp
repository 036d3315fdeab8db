/*
 * Builds, and writes to stderr, the one-line notice for stars an instance could not store when it
 * closed. report calls describe, which lists the stars one by one through describeStar and
 * shownName. The list stops before it would pass maximumListBytes, and the stars left over are
 * counted. reasonFor and failureText put the reason in front of the list.
 */
#include "UnstoredFavouritesReport.h"

#include "StderrLine.h"

std::string UnstoredFavouritesReport::describe (const std::vector<FavouritesText::Change>& unstored, SettingsStore::WriteFailure failure, const std::string& cause)
{
    if (unstored.empty() || failure == SettingsStore::WriteFailure::noSettingsPath)
        return {};

    std::string list;
    size_t listed = 0;

    for (const auto& star : unstored)
    {
        const auto shown = (listed == 0 ? "" : ", ") + describeStar (star);

        // The first star is always listed, however long it is. After that the list stops once it
        // would pass maximumListBytes: with 470 bytes listed, a 20-byte entry makes 490, which is
        // over 480, so that star and every one after it are only counted.
        if (listed > 0 && list.size() + shown.size() > maximumListBytes)
            break;

        list += shown;
        ++listed;
    }

    const auto* stars = unstored.size() == 1 ? ", so this star was not stored: " : ", so these stars were not stored: ";
    // With 5 stars unstored and 3 listed, rest is 2 and the line ends " and 2 more.".
    const auto rest = unstored.size() - listed;
    return reasonFor (failure, cause) + stars + list + (rest > 0 ? " and " + std::to_string (rest) + " more" : std::string()) + ".";
}

void UnstoredFavouritesReport::report (const std::vector<FavouritesText::Change>& unstored, SettingsStore::WriteFailure failure, const std::string& cause)
{
    if (const auto line = describe (unstored, failure, cause); ! line.empty())
        StderrLine::write (line);
}

std::string UnstoredFavouritesReport::reasonFor (SettingsStore::WriteFailure failure, const std::string& cause)
{
    std::string reason = failureText (failure);

    // The system's words, in the host's locale: its language, and maybe an
    // encoding other than UTF-8, so every byte past ASCII is escaped.
    if (! cause.empty())
        reason += " (" + StderrLine::printable (cause.c_str(), StderrLine::NonAscii::escape) + ")";

    return reason;
}

const char* UnstoredFavouritesReport::failureText (SettingsStore::WriteFailure failure)
{
    switch (failure)
    {
        case SettingsStore::WriteFailure::lockBusy:
            return "another process held the settings lock while this instance closed";
        case SettingsStore::WriteFailure::notWritten:
        case SettingsStore::WriteFailure::noSettingsPath:
            return "the settings file could not be written while this instance closed";
        case SettingsStore::WriteFailure::none:
            break;
    }

    // Written, yet a star did not take: the favourites text was full.
    return "the settings file has no room for more favourites";
}

std::string UnstoredFavouritesReport::describeStar (const FavouritesText::Change& star)
{
    const auto& [folder, name] = star.entry;
    return "\"" + shownName (name) + "\" (" + shownName (folder) + (star.on ? ", set)" : ", cleared)");
}

std::string UnstoredFavouritesReport::shownName (const juce::String& name)
{
    // The cut counts characters, not UTF-8 bytes, so it falls between characters; non-ASCII
    // characters are then kept as they are.
    const auto cut = name.length() > maximumNameCharacters ? name.substring (0, maximumNameCharacters) + "..." : name;
    return StderrLine::printable (cut.toRawUTF8(), StderrLine::NonAscii::keep);
}
