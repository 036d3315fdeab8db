#include "FavouritesText.h"

#include <gtest/gtest.h>

namespace
{
using Entries = std::vector<FavouritesText::Entry>;

TEST (FavouritesText, EveryFileNameRoundTrips)
{
    const Entries entries {
        { "USER", "MY \"PRESET" },
        { "USER", "\"" },
        { "USER", "BACK\\SLASH" },
        { "USER", "BACK\\N" },
        { "USER", "LINE\nBREAK" },
        { "USER", "TRAILING\\" },
        { "USER", "CARRIAGE\rRETURN" },
        { "A. LOW PASS", "FOUR LOW" },
        { "USER", "SLASH/INSIDE" },
        { "USER", "\xc3\xa9T\xc3\x89" },
    };

    EXPECT_EQ (FavouritesText::read (FavouritesText::write (entries)), entries);
    EXPECT_EQ (FavouritesText::write ({ { "USER", "A\\B/C\nD" } }), "USER/A\\\\B\\/C\\nD\n");
}

TEST (FavouritesText, ReadsPlainTextsAsBefore)
{
    const auto entries = FavouritesText::read ("USER/MY PRESET\nA. LOW PASS/FOUR LOW\nno slash\nA/B/C\nUSER/MY \"PRESET\nK. DELAY/LAST");
    const Entries expected { { "USER", "MY PRESET" }, { "A. LOW PASS", "FOUR LOW" }, { "USER", "MY \"PRESET" }, { "K. DELAY", "LAST" } };
    EXPECT_EQ (entries, expected);
    EXPECT_TRUE (FavouritesText::read ({}).empty());
}
} // namespace
