// The framework's own conversions of bytes that may not be UTF-8 into
// strings: a home folder in Latin-1, a temporary folder, any C string it is
// handed. Each conversion must reserve what it copies, for every byte
// sequence: under the sanitizers nothing is written or read past a
// buffer, and here every string's size agrees with what was copied.

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
struct Case
{
    std::string what;
    // The bytes as a C string hands them over; a NUL inside ends the text.
    std::string bytes;
};

std::string hex (int value)
{
    return juce::String::toHexString (value).paddedLeft ('0', 2).toStdString();
}

std::vector<Case> cases()
{
    std::vector<Case> all;
    const auto place = [&] (const std::string& what, const std::string& sequence)
    {
        all.push_back ({ what + " at the end", "/home/na" + sequence });
        all.push_back ({ what + " in the middle", "/home/" + sequence + "lexandre/x" });
        all.push_back ({ what + " before a NUL", "/home/na" + sequence + std::string (1, '\0') + "tail" });
    };

    for (int byte = 0x80; byte <= 0xff; ++byte)
        place ("byte " + hex (byte), std::string (1, static_cast<char> (byte)));

    const std::pair<const char*, const char*> cut[] = {
        { "2-byte sequence without its continuation", "\xc3" },
        { "3-byte sequence cut after one", "\xe2" },
        { "3-byte sequence cut after two", "\xe2\x82" },
        { "4-byte sequence cut after one", "\xf0" },
        { "4-byte sequence cut after two", "\xf0\x9f" },
        { "4-byte sequence cut after three", "\xf0\x9f\x98" },
        { "overlong 'A' in two bytes", "\xc1\x81" },
        { "overlong NUL in two bytes", "\xc0\x80" },
        { "overlong NUL in three bytes", "\xe0\x80\x80" },
        { "overlong NUL in four bytes", "\xf0\x80\x80\x80" },
        { "overlong 3-byte sequence cut after two", "\xe0\x80" },
        { "runs of continuation bytes", "\xc3\xa9\x80\x80\x80\x80" },
    };

    for (const auto& [what, sequence] : cut)
        place (what, sequence);

    all.push_back ({ "valid UTF-8 beside them", "/home/\xc3\xa0lexandre/\xe2\x82\xac\xf0\x9f\x98\x80" });
    return all;
}

// What a C string holds: the bytes up to the first NUL.
std::string cString (const std::string& bytes)
{
    return bytes.substr (0, bytes.find ('\0'));
}

std::string bytesOf (const juce::String& text)
{
    return std::string (text.toRawUTF8());
}

size_t stepsThrough (const juce::String& text)
{
    size_t steps = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        ++steps;

    return steps;
}

size_t charactersDecoded (const juce::String& text)
{
    size_t count = 0;

    for (auto p = text.getCharPointer(); p.getAndAdvance() != 0;)
        ++count;

    return count;
}

// The string's own account of itself agrees with the bytes it holds: its
// size in UTF-8, its length, the steps of a walk and of a decoding.
void expectConsistent (const juce::String& text)
{
    const auto held = bytesOf (text);
    EXPECT_EQ (text.getNumBytesAsUTF8(), held.size());
    EXPECT_EQ (text.getCharPointer().sizeInBytes(), held.size() + 1);
    EXPECT_EQ (static_cast<size_t> (text.length()), stepsThrough (text));
    EXPECT_EQ (charactersDecoded (text), stepsThrough (text)) << "a decoding ends only at the terminator";
    EXPECT_LE (stepsThrough (text), held.size());
}

// Made from UTF-8 bytes, a string keeps them as they are.
void expectBytes (const juce::String& text, const std::string& expected)
{
    EXPECT_EQ (bytesOf (text), expected);
    expectConsistent (text);
}

TEST (Utf8Conversion, AStringMadeFromUtf8BytesHoldsExactlyThoseBytes)
{
    for (const auto& [what, bytes] : cases())
    {
        SCOPED_TRACE (what);
        const auto text = cString (bytes);
        const juce::CharPointer_UTF8 source (bytes.data());

        expectBytes (juce::String (source), text);
        expectBytes (juce::String (juce::StringRef (bytes.data())), text);
        expectBytes (juce::String (text), text);
        expectBytes (juce::String::fromUTF8 (bytes.data()), text);
        // Sized: the NUL inside ends the text, whatever the size says.
        expectBytes (juce::String::fromUTF8 (bytes.data(), static_cast<int> (bytes.size())), text);
        expectBytes (juce::String (bytes), text);
        expectBytes (juce::String (source, source.findTerminatingNull()), text);

        // Limited to a number of characters: whole characters of it.
        const auto whole = juce::String (source);
        for (size_t limit : { size_t { 1 }, size_t { 7 }, static_cast<size_t> (whole.length()), size_t { 1000 } })
        {
            const juce::String limited (source, limit);
            expectConsistent (limited);
            EXPECT_EQ (bytesOf (limited), bytesOf (whole.substring (0, static_cast<int> (limit))));
        }
    }
}

TEST (Utf8Conversion, JoiningAndCopyingKeepEveryByte)
{
    for (const auto& [what, bytes] : cases())
    {
        SCOPED_TRACE (what);
        const auto text = cString (bytes);
        const juce::String made (juce::CharPointer_UTF8 (bytes.data()));

        expectBytes ("<" + made + ">", "<" + text + ">");
        expectBytes (made + bytes.data(), text + text);

        juce::String appended ("x");
        appended += bytes.data();
        appended += made;
        appended.appendCharPointer (juce::CharPointer_UTF8 (bytes.data()));
        expectBytes (appended, "x" + text + text + text);

        // Into a buffer of the size the string asks for, and into ones too
        // small: whole characters that fit, then the terminator, never more.
        const auto needed = made.getNumBytesAsUTF8() + 1;
        for (auto size = needed; size > 0; --size)
        {
            std::vector<char> buffer (size + 8, '#');
            const auto written = made.copyToUTF8 (buffer.data(), size);
            EXPECT_LE (written, size);
            EXPECT_EQ (std::strlen (buffer.data()) + 1, written);
            EXPECT_EQ (text.compare (0, written - 1, buffer.data()), 0);
            EXPECT_EQ (std::string (buffer.data() + size, 8), std::string (8, '#'));
        }

        juce::MemoryOutputStream stream;
        stream << made;
        EXPECT_EQ (std::string (static_cast<const char*> (stream.getData()), stream.getDataSize()), text);
    }
}

TEST (Utf8Conversion, DifferentBytesNeverCompareEqual)
{
    const auto all = cases();

    for (size_t i = 0; i < all.size(); ++i)
    {
        SCOPED_TRACE (all[i].what);
        const juce::String a (juce::CharPointer_UTF8 (all[i].bytes.data()));
        EXPECT_EQ (a, juce::String (juce::CharPointer_UTF8 (all[i].bytes.data())));
        EXPECT_EQ (a.compare (a + "z"), -1);
        EXPECT_EQ ((a + "z").compare (a), 1);

        std::vector<std::string> wrong;

        for (size_t j = i + 1; j < all.size(); ++j)
        {
            const auto sameBytes = cString (all[i].bytes) == cString (all[j].bytes);
            const juce::String b (juce::CharPointer_UTF8 (all[j].bytes.data()));

            if ((a == b) != sameBytes || (a.compare (b) == 0) != sameBytes)
                wrong.push_back (all[j].what);
        }

        EXPECT_TRUE (wrong.empty()) << "told wrongly from " << wrong.size() << " others, the first: " << wrong.front();
    }
}

// Latin-1 through a plain C string: one character per byte.
TEST (Utf8Conversion, AStringMadeFromACStringTakesEachByteAsACharacter)
{
    for (const auto& [what, bytes] : cases())
    {
        SCOPED_TRACE (what);
        const auto text = cString (bytes);
        const juce::String made (bytes.data());
        expectConsistent (made);
        EXPECT_EQ (static_cast<size_t> (made.length()), text.size());

        for (size_t i = 0; i < text.size(); ++i)
            EXPECT_EQ (made[static_cast<int> (i)], static_cast<juce::juce_wchar> (static_cast<unsigned char> (text[i])));

        const juce::String limited (bytes.data(), 8);
        expectConsistent (limited);
        EXPECT_EQ (static_cast<size_t> (limited.length()), std::min<size_t> (8, text.size()));
    }
}

TEST (Utf8Conversion, AFileKeepsThePathItWasGivenByteForByte)
{
    for (const auto& [what, bytes] : cases())
    {
        SCOPED_TRACE (what);
        const auto path = cString (bytes);
        const juce::File file (juce::String (juce::CharPointer_UTF8 (bytes.data())));

        expectBytes (file.getFullPathName(), path);
        expectBytes (file.getChildFile ("Documents").getFullPathName(), path + "/Documents");
        expectBytes (file.getChildFile ("Documents").getParentDirectory().getFullPathName(), path);
        expectBytes (file.getFileName(), path.substr (path.rfind ('/') + 1));
        expectBytes (file.getParentDirectory().getFullPathName(), path.substr (0, path.rfind ('/')));
        EXPECT_EQ (file, juce::File (juce::String (bytes)));
        EXPECT_FALSE (file.exists());
    }
}
} // namespace
