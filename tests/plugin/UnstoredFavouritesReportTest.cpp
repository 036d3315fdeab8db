// The line an instance leaves when it closes with stars it could not store:
// it names them as the browser does, says why, stays one line whatever the
// names hold, and stays short however many stars there are.

#include "UnstoredFavouritesReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using Failure = SettingsStore::WriteFailure;
using Stars = std::vector<FavouritesText::Change>;

size_t occurrences (const std::string& text, const std::string& part)
{
    size_t count = 0;

    for (auto at = text.find (part); at != std::string::npos; at = text.find (part, at + 1))
        ++count;

    return count;
}

size_t longestRunOf (const std::string& text, char character)
{
    size_t longest = 0, run = 0;

    for (const auto each : text)
        longest = std::max (longest, run = (each == character ? run + 1 : 0));

    return longest;
}

struct LineCase
{
    const char* name;
    Stars unstored;
    Failure failure;
    // The whole line, without the product's prefix; empty for none.
    std::string expected;
    // What the store said caused the failure.
    std::string cause = {};
};

class UnstoredFavouritesLineTest : public testing::TestWithParam<LineCase>
{
};

TEST_P (UnstoredFavouritesLineTest, NamesEachStarAndWhy)
{
    EXPECT_EQ (UnstoredFavouritesReport::describe (GetParam().unstored, GetParam().failure, GetParam().cause), GetParam().expected);
}

const juce::String nameWithBreaks = juce::String ("TWO\nLINES\\") + juce::String (juce::CharPointer_UTF8 ("\xc3\x89T\xc3\x89"));

INSTANTIATE_TEST_SUITE_P (
    Cases,
    UnstoredFavouritesLineTest,
    testing::Values (
        LineCase { "lockHeld",
                   { { { "A. LOW PASS", "SOFT" }, true } },
                   Failure::lockBusy,
                   "another process held the settings lock while this instance closed, so this star was not stored: \"SOFT\" (A. LOW PASS, set)." },
        LineCase { "setAndCleared",
                   { { { "USER", "MINE" }, false }, { { "B. HIGH PASS", "AIR" }, true } },
                   Failure::notWritten,
                   "the settings file could not be written while this instance closed, so these stars were not stored: \"MINE\" (USER, cleared), \"AIR\" (B. HIGH PASS, set)." },
        // The system's cause in brackets, in whatever language and encoding
        // the host's locale gave it: bytes past ASCII and controls escaped.
        LineCase { "writeFailedWithItsCause",
                   { { { "USER", "MINE" }, true } },
                   Failure::notWritten,
                   "the settings file could not be written while this instance closed (Plus d'espace disponible sur le p\\xc3\\xa9riph\\xe9rique\\x0a), so this star was not stored: \"MINE\" (USER, set).",
                   "Plus d'espace disponible sur le p\xc3\xa9riph\xe9rique\n" },
        LineCase { "fullText",
                   { { { "USER", "LAST" }, true } },
                   Failure::none,
                   "the settings file has no room for more favourites, so this star was not stored: \"LAST\" (USER, set)." },
        // A name holding a line feed stays on the line; UTF-8 shows as it is.
        LineCase { "controlCharacters",
                   { { { "USER", nameWithBreaks }, true } },
                   Failure::lockBusy,
                   "another process held the settings lock while this instance closed, so this star was not stored: \"TWO\\x0aLINES\\x5c\xc3\x89T\xc3\x89\" (USER, set)." },
        // Nor does a name holding what a terminal acts on: a control
        // sequence opened by a C1 control, or a reversal of the line.
        LineCase { "terminalControls",
                   { { { "USER", juce::String (juce::CharPointer_UTF8 ("X\xc2\x9b"
                                                                       "2J\xc2\x85Y\xe2\x80\xae")) },
                       true } },
                   Failure::lockBusy,
                   "another process held the settings lock while this instance closed, so this star was not stored: \"X\\xc2\\x9b2J\\xc2\\x85Y\\xe2\\x80\\xae\" (USER, set)." },
        // The line saying why there is no settings file was written when
        // the store was made.
        LineCase { "noSettingsPath", { { { "USER", "MINE" }, true } }, Failure::noSettingsPath, "" },
        LineCase { "everyStarStored", {}, Failure::lockBusy, "" }),
    [] (const auto& info)
    { return std::string (info.param.name); });

TEST (UnstoredFavouritesReport, ManyStarsAndLongNamesKeepTheLineShortAndCountTheRest)
{
    for (const auto nameLength : { 8, 300 })
    {
        SCOPED_TRACE ("names of " + std::to_string (nameLength) + " characters");
        Stars unstored;

        for (int i = 0; i < 10000; ++i)
            unstored.push_back ({ { juce::String::repeatedString ("F", nameLength), juce::String (i) + juce::String::repeatedString ("N", nameLength) }, true });

        const auto line = UnstoredFavouritesReport::describe (unstored, Failure::lockBusy);
        EXPECT_LE (line.size(), 1024u) << line;
        EXPECT_EQ (line.find ('\n'), std::string::npos);

        // Every star is either named or counted.
        const auto named = occurrences (line, ", set)");
        ASSERT_GE (named, 1u) << line;
        EXPECT_NE (line.find (" and " + std::to_string (unstored.size() - named) + " more."), std::string::npos) << line;
        EXPECT_LE (longestRunOf (line, 'F'), static_cast<size_t> (UnstoredFavouritesReport::maximumNameCharacters)) << line;
    }
}
} // namespace
