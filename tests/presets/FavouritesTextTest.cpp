/*
 * Tests the plain-text form of the favourites list: one "directory/name" line per entry, names
 * escaped with backslashes so any name survives a write and a read. Reading drops lines that lack
 * exactly one separating slash or whose name is not valid text, writing stops at the last whole
 * entry that fits in maximumBytes, change applies set and cleared stars to stored text in order,
 * and unite merges two lists.
 */
#include "FavouritesText.h"
#include "InputGuard.h"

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
    // In a name a backslash is doubled, a slash becomes backslash-slash and a line feed becomes
    // backslash-n, and each entry ends with a line feed.
    EXPECT_EQ (FavouritesText::write ({ { "USER", "A\\B/C\nD" } }), "USER/A\\\\B\\/C\\nD\n");
}

TEST (FavouritesText, NamesThatAreNoTextAreWrittenAsTextAndReadAsNoEntry)
{
    // Bytes as file names from archives and other systems hold them: an
    // encoded surrogate, a sequence above U+10FFFF, a lone continuation
    // byte, a Latin-1 letter. The text written stays text; read back, such
    // an entry is dropped (no listed preset has its name) and the others
    // stay.
    for (const auto* bytes : { "SUR\xed\xa0\x80ROGATE", "BEYOND\xf4\x90\x80\x80", "LONE\x80", "CAF\xe9" })
    {
        SCOPED_TRACE (bytes);
        const auto name = juce::String::fromUTF8 (bytes);
        const auto text = FavouritesText::write ({ { "USER", "FIRST" }, { "USER", name }, { "USER", "PLAIN" } });
        // The written text itself must pass the guard's UTF-8 check even though the name did not.
        EXPECT_TRUE (InputGuard::isValidText (text.toRawUTF8(), text.getNumBytesAsUTF8()));
        // The entry whose name is no text is dropped; its neighbours stay, in order.
        EXPECT_EQ (FavouritesText::read (text), (Entries { { "USER", "FIRST" }, { "USER", "PLAIN" } }));
    }

    // Each byte of an invalid sequence is written as backslash-x and two lower-case hex digits.
    EXPECT_EQ (FavouritesText::write ({ { "USER", juce::String::fromUTF8 ("A\xed\xa0\x80") } }), "USER/A\\xed\\xa0\\x80\n");
    EXPECT_EQ (FavouritesText::read ("USER/\\xc3\\xa9T\\xc3\\x89\n"), (Entries { { "USER", juce::String::fromUTF8 ("\xc3\xa9T\xc3\x89") } }))
        << "escapes that spell UTF-8 read as their text";
}

TEST (FavouritesText, ReadsPlainTextsAsBefore)
{
    // "no slash" and "A/B/C" are skipped, a quote stays as it is, and the last line counts without
    // a closing line feed.
    const auto entries = FavouritesText::read ("USER/MY PRESET\nA. LOW PASS/FOUR LOW\nno slash\nA/B/C\nUSER/MY \"PRESET\nK. DELAY/LAST");
    const Entries expected { { "USER", "MY PRESET" }, { "A. LOW PASS", "FOUR LOW" }, { "USER", "MY \"PRESET" }, { "K. DELAY", "LAST" } };
    EXPECT_EQ (entries, expected);
    EXPECT_TRUE (FavouritesText::read ({}).empty());
}

TEST (FavouritesText, WritesTheFirstEntriesThatFitTheSettingsFile)
{
    // Names as long as a file name may be, each of its bytes escaped.
    const auto oddName = juce::String::repeatedString ("\\", 240);
    Entries entries;

    // Each of the 240 backslashes is written as two, so an entry takes over 480 bytes and 5000 of
    // them go far past maximumBytes.
    for (int i = 0; i < 5000; ++i)
        entries.emplace_back ("USER", juce::String (i) + oddName);

    const auto text = FavouritesText::write (entries);
    const auto read = FavouritesText::read (text);

    EXPECT_LE (static_cast<size_t> (text.getNumBytesAsUTF8()), FavouritesText::maximumBytes);
    ASSERT_LT (read.size(), entries.size());
    // What is kept is a prefix of the list, in order, not a selection.
    EXPECT_EQ (read, Entries (entries.begin(), entries.begin() + static_cast<std::ptrdiff_t> (read.size())));

    // The next entry would not have fitted.
    const auto withNext = FavouritesText::write (Entries (entries.begin(), entries.begin() + static_cast<std::ptrdiff_t> (read.size()) + 1));
    // Adding the first entry left out changes nothing: write drops whole entries rather than
    // cutting one.
    EXPECT_EQ (withNext, text);
    EXPECT_GT (static_cast<size_t> (text.getNumBytesAsUTF8() + FavouritesText::write ({ entries[read.size()] }).getNumBytesAsUTF8()), FavouritesText::maximumBytes);
}
TEST (FavouritesText, AChangeTouchesOnlyItsOwnEntry)
{
    using Change = FavouritesText::Change;
    // Holds a line with no slash, which any change, even none, drops.
    const juce::String stored = "USER/MINE\nA. LOW PASS/FOUR LOW\nno slash\nUSER/GONE\n";

    const struct
    {
        const char* what;
        std::vector<Change> changes;
        const char* expected;
    } cases[] = {
        { "nothing", {}, "USER/MINE\nA. LOW PASS/FOUR LOW\nUSER/GONE\n" },
        { "a new star goes last", { { { "ALL", "DEFAULT" }, true } }, "USER/MINE\nA. LOW PASS/FOUR LOW\nUSER/GONE\nALL/DEFAULT\n" },
        { "a star already there stays where it is", { { { "A. LOW PASS", "FOUR LOW" }, true } }, "USER/MINE\nA. LOW PASS/FOUR LOW\nUSER/GONE\n" },
        { "a cleared star goes", { { { "USER", "MINE" }, false } }, "A. LOW PASS/FOUR LOW\nUSER/GONE\n" },
        { "clearing what is not there changes nothing", { { { "USER", "OTHER" }, false } }, "USER/MINE\nA. LOW PASS/FOUR LOW\nUSER/GONE\n" },
        { "in turn", { { { "USER", "X" }, true }, { { "USER", "MINE" }, false }, { { "USER", "X" }, false }, { { "USER", "MINE" }, true } }, "A. LOW PASS/FOUR LOW\nUSER/GONE\nUSER/MINE\n" },
        { "names escaped", { { { "USER", "A/B" }, true } }, "USER/MINE\nA. LOW PASS/FOUR LOW\nUSER/GONE\nUSER/A\\/B\n" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (FavouritesText::change (stored, c.changes), c.expected) << c.what;

    // Clearing a star removes every copy of its entry.
    EXPECT_EQ (FavouritesText::change ("USER/A\nUSER/A\n", { { { "USER", "A" }, false } }), "");
    // The first list keeps its order, entries only in the second follow, and one present in both
    // appears once.
    EXPECT_EQ (FavouritesText::unite ("USER/A\nUSER/B\n", "USER/C\nUSER/A\n"), "USER/A\nUSER/B\nUSER/C\n");
}
} // namespace
