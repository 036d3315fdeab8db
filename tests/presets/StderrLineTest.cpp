// What a line on stderr makes of the names it quotes: printable text stays
// as it is, and nothing a terminal or a log viewer acts on reaches it raw,
// whether an ASCII control, a C1 control, a character that breaks or turns
// the line around, or bytes that are no UTF-8 at all.

#include "StderrLine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace
{
struct PrintableCase
{
    const char* name;
    std::string bytes;
    StderrLine::NonAscii nonAscii;
    std::string expected;
};

// A failure names its row rather than dumping its bytes.
void PrintTo (const PrintableCase& c, std::ostream* os)
{
    *os << c.name;
}

class StderrLinePrintableTest : public testing::TestWithParam<PrintableCase>
{
};

TEST_P (StderrLinePrintableTest, ShowsTextAndEscapesControls)
{
    EXPECT_EQ (StderrLine::printable (GetParam().bytes.c_str(), GetParam().nonAscii), GetParam().expected);
}

constexpr auto keep = StderrLine::NonAscii::keep;
constexpr auto escape = StderrLine::NonAscii::escape;

INSTANTIATE_TEST_SUITE_P (
    Names,
    StderrLinePrintableTest,
    testing::Values (
        PrintableCase { "escape", "A\x1b[2JB", keep, "A\\x1b[2JB" },
        PrintableCase { "delete", "A\x7f"
                                  "B",
                        keep,
                        "A\\x7fB" },
        PrintableCase { "backslash", "A\\x41", keep, "A\\x5cx41" },
        PrintableCase { "nextLine", "A\xc2\x85"
                                    "B",
                        keep,
                        "A\\xc2\\x85B" },
        PrintableCase { "controlSequenceIntroducer", "X\xc2\x9b"
                                                     "2J\xc2\x85Y",
                        keep,
                        "X\\xc2\\x9b2J\\xc2\\x85Y" },
        PrintableCase { "firstC1", "\xc2\x80", keep, "\\xc2\\x80" },
        PrintableCase { "lastC1", "\xc2\x9f", keep, "\\xc2\\x9f" },
        PrintableCase { "lineSeparator", "A\xe2\x80\xa8"
                                         "B",
                        keep,
                        "A\\xe2\\x80\\xa8B" },
        PrintableCase { "paragraphSeparator", "\xe2\x80\xa9", keep, "\\xe2\\x80\\xa9" },
        PrintableCase { "leftToRightMark", "\xe2\x80\x8e", keep, "\\xe2\\x80\\x8e" },
        PrintableCase { "rightToLeftMark", "\xe2\x80\x8f", keep, "\\xe2\\x80\\x8f" },
        PrintableCase { "arabicLetterMark", "\xd8\x9c", keep, "\\xd8\\x9c" },
        PrintableCase { "leftToRightEmbedding", "\xe2\x80\xaa", keep, "\\xe2\\x80\\xaa" },
        PrintableCase { "rightToLeftOverride", "A\xe2\x80\xae"
                                               "BC",
                        keep,
                        "A\\xe2\\x80\\xaeBC" },
        PrintableCase { "leftToRightIsolate", "A\xe2\x81\xa6"
                                              "B",
                        keep,
                        "A\\xe2\\x81\\xa6B" },
        PrintableCase { "popDirectionalIsolate", "\xe2\x81\xa9", keep, "\\xe2\\x81\\xa9" },
        // Printable neighbours of the controls stay.
        PrintableCase { "noBreakSpace", "\xc2\xa0", keep, "\xc2\xa0" },
        PrintableCase { "hyphenationPoint", "\xe2\x80\xa7", keep, "\xe2\x80\xa7" },
        PrintableCase { "narrowNoBreakSpace", "\xe2\x80\xaf", keep, "\xe2\x80\xaf" },
        PrintableCase { "wordJoiner", "\xe2\x81\xa0", keep, "\xe2\x81\xa0" },
        PrintableCase { "accented", "CAF\xc3\x89 \xc3\xa9t\xc3\xa9", keep, "CAF\xc3\x89 \xc3\xa9t\xc3\xa9" },
        PrintableCase { "japanese", "\xe6\x97\xa5\xe6\x9c\xac", keep, "\xe6\x97\xa5\xe6\x9c\xac" },
        PrintableCase { "beyondTheBasicPlane", "\xf0\x9f\x8e\xb9", keep, "\xf0\x9f\x8e\xb9" },
        // Bytes that are no UTF-8 are escaped; what follows them is read
        // afresh.
        PrintableCase { "loneContinuation", "A\x80\xc3\xa9", keep, "A\\x80\xc3\xa9" },
        PrintableCase { "truncated", "\xe6\x97"
                                     "A",
                        keep,
                        "\\xe6\\x97A" },
        PrintableCase { "truncatedAtTheEnd", "A\xe6\x97", keep, "A\\xe6\\x97" },
        PrintableCase { "overlongSlash", "\xc0\xaf", keep, "\\xc0\\xaf" },
        PrintableCase { "overlongNextLine", "\xe0\x82\x85", keep, "\\xe0\\x82\\x85" },
        PrintableCase { "surrogate", "\xed\xa0\x80", keep, "\\xed\\xa0\\x80" },
        PrintableCase { "beyondUnicode", "\xf4\x90\x80\x80", keep, "\\xf4\\x90\\x80\\x80" },
        PrintableCase { "latin1", "CAF\xc9", keep, "CAF\\xc9" },
        // A path that may not be UTF-8 shows every byte beyond ASCII escaped.
        PrintableCase { "escapedPath", "/home/\xc3\xa9\x1b\xc2\x9b", escape, "/home/\\xc3\\xa9\\x1b\\xc2\\x9b" }),
    [] (const auto& info)
    { return std::string (info.param.name); });
} // namespace
