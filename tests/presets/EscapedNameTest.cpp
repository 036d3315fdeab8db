#include "EscapedName.h"
#include "InputGuard.h"

#include <gtest/gtest.h>

namespace
{
// A string holding bytes as they are: what the framework makes of a name
// that is not UTF-8.
juce::String bytesOf (std::string_view bytes)
{
    return juce::String::fromUTF8 (bytes.data(), static_cast<int> (bytes.size()));
}

TEST (EscapedName, EveryNameIsWrittenAsTextAndOnlyTextComesBack)
{
    // Bytes as file names from archives and other systems hold them (an
    // encoded surrogate, a sequence above U+10FFFF), and the characters
    // that are escaped. A name that is no text is still written as text,
    // but reads back as no name: no listed preset holds one.
    struct Case
    {
        std::string_view bytes;
        const char* escaped;
        bool isText;
    };

    const Case cases[] = {
        { "SUR\xed\xa0\x80ROGATE", "SUR\\xed\\xa0\\x80ROGATE", false },
        { "BEYOND\xf4\x90\x80\x80", "BEYOND\\xf4\\x90\\x80\\x80", false },
        { "\xed\xa0\x80/\xf4\x90\x80\x80\\", "\\xed\\xa0\\x80\\/\\xf4\\x90\\x80\\x80\\\\", false },
        { "A\\B/C\nD", "A\\\\B\\/C\\nD", true },
        { "\xc3\xa9 \\x41 \"Q\" \t\r", "\xc3\xa9 \\\\x41 \"Q\" \t\r", true },
        { "", "", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.escaped);
        const auto name = bytesOf (c.bytes);
        ASSERT_EQ (std::string_view (name.toRawUTF8()), c.bytes);
        const auto text = EscapedName::escape (name);

        EXPECT_EQ (text, juce::String::fromUTF8 (c.escaped));
        EXPECT_TRUE (EscapedName::isText (text));
        EXPECT_EQ (EscapedName::isText (name), c.isText);

        const auto back = EscapedName::unescape (text);
        ASSERT_EQ (back.has_value(), c.isText);

        if (back.has_value())
            EXPECT_EQ (std::string_view (back->toRawUTF8()), c.bytes);
    }
}

TEST (EscapedName, ReadsWhatIsNoEscapeAsItStands)
{
    const std::pair<const char*, const char*> cases[] = {
        { "\\x4", "\\x4" },
        { "\\xg1", "\\xg1" },
        { "\\q\\", "\\q\\" },
        { "\\X41\\x41", "\\X41A" },
        { "\\\\x41", "\\x41" },
    };

    for (const auto& [text, name] : cases)
    {
        SCOPED_TRACE (text);
        EXPECT_EQ (EscapedName::unescape (text), juce::String (name));
    }

    // No name holds a NUL byte.
    EXPECT_FALSE (EscapedName::unescape ("A\\x00B").has_value());
}
} // namespace
