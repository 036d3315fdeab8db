// Walking back over bytes that may not be UTF-8: whatever a walk back from
// the end of a text finds, a walk forward from its start must have found
// the same characters there, and no walk back reads before the text. Every
// text here begins and ends with one to four continuation bytes, as a
// Latin-1 name cut out of a longer one does, and stands alone on the heap in
// exactly its own bytes and terminator, so that under AddressSanitizer a
// read one byte before or after it is reported.

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A text's bytes and terminator, alone in a heap block of that size.
class ExactBuffer
{
public:
    explicit ExactBuffer (const std::string& bytes)
        : data (new char[bytes.size() + 1])
    {
        std::memcpy (data.get(), bytes.data(), bytes.size());
        data[bytes.size()] = 0;
    }

    juce::CharPointer_UTF8 start() const { return juce::CharPointer_UTF8 (data.get()); }
    juce::StringRef ref() const { return juce::StringRef (start()); }

private:
    std::unique_ptr<char[]> data;
};

std::vector<std::string> texts()
{
    const char continuationBytes[] = { '\x80', '\xa9', '\xbf' };
    const auto run = [&] (size_t count, size_t which)
    { return std::string (count, continuationBytes[which % 3]); };

    // Between the runs: nothing, ASCII, whole sequences, and lead bytes that
    // promise more continuation bytes than follow before the run, or fewer
    // than the run holds.
    const std::string middles[] = { "", " ", "/", "a b", "\xc3", "\xe2\x82", "\xf0\x9f\x98", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\xff", "\t/\xe2" };
    std::vector<std::string> all;

    for (size_t head = 1; head <= 4; ++head)
        for (const auto& middle : middles)
            for (size_t tail = 1; tail <= 4; ++tail)
                all.push_back (run (head, head) + middle + run (tail, head + tail));

    return all;
}

std::string hexOf (const std::string& bytes)
{
    std::string text;

    for (auto byte : bytes)
        text += juce::String::toHexString (static_cast<unsigned char> (byte)).paddedLeft ('0', 2).toStdString() + " ";

    return text;
}

std::string bytesOf (const juce::String& text)
{
    return std::string (text.toRawUTF8());
}

// A text as the forward walk (++) divides it, and what each character reads
// as.
struct Characters
{
    std::vector<std::string> bytes;
    std::vector<juce::juce_wchar> values;

    size_t size() const { return bytes.size(); }

    std::string join (size_t first, size_t last) const
    {
        std::string joined;

        for (auto i = first; i < last; ++i)
            joined += bytes[i];

        return joined;
    }

    // The index of the last run of characters that reads as other does,
    // compared as same reads as; -1 if there is none.
    template <typename Same>
    int lastIndexOf (const Characters& other, Same same) const
    {
        for (auto i = static_cast<int> (size()) - static_cast<int> (other.size()); i >= 0; --i)
            if (matchesAt (static_cast<size_t> (i), other, same))
                return i;

        return -1;
    }

    template <typename Same>
    bool endsWith (const Characters& other, Same same) const
    {
        return other.size() <= size() && matchesAt (size() - other.size(), other, same);
    }

    template <typename Same>
    bool matchesAt (size_t at, const Characters& other, Same same) const
    {
        for (size_t i = 0; i < other.size(); ++i)
            if (! same (values[at + i], other.values[i]))
                return false;

        return true;
    }
};

Characters walkForward (const std::string& bytes)
{
    const ExactBuffer buffer (bytes);
    Characters characters;

    for (auto p = buffer.start(); p.isNotEmpty();)
    {
        const auto from = p;
        characters.values.push_back (*p);
        ++p;
        characters.bytes.emplace_back (from.getAddress(), p.getAddress());
    }

    return characters;
}

const auto sameValue = [] (juce::juce_wchar a, juce::juce_wchar b)
{ return a == b; };
const auto sameIgnoringCase = [] (juce::juce_wchar a, juce::juce_wchar b)
{ return juce::CharacterFunctions::toUpperCase (a) == juce::CharacterFunctions::toUpperCase (b); };

std::vector<size_t> forwardBoundaries (const std::string& bytes)
{
    const ExactBuffer buffer (bytes);
    std::vector<size_t> offsets { 0 };

    for (auto p = buffer.start(); p.isNotEmpty();)
        offsets.push_back (static_cast<size_t> ((++p).getAddress() - buffer.start().getAddress()));

    return offsets;
}

std::vector<size_t> backwardBoundaries (const std::string& bytes)
{
    const ExactBuffer buffer (bytes);
    const auto start = buffer.start();
    auto p = start.findTerminatingNull();
    std::vector<size_t> offsets { static_cast<size_t> (p.getAddress() - start.getAddress()) };

    while (p > start)
        offsets.insert (offsets.begin(), static_cast<size_t> (p.stepBackWithin (start).getAddress() - start.getAddress()));

    return offsets;
}

TEST (Utf8BackwardWalk, StepsBackOverExactlyWhatEachStepForwardTook)
{
    for (const auto& text : texts())
    {
        SCOPED_TRACE (hexOf (text));
        EXPECT_EQ (backwardBoundaries (text), forwardBoundaries (text));

        // At the start of the text a step back stays there.
        const ExactBuffer buffer (text);
        auto atStart = buffer.start();
        EXPECT_EQ (atStart.stepBackWithin (buffer.start()), buffer.start());

        // The unbounded step back, where a byte that is no continuation
        // byte stands before the text: it too undoes each step forward.
        const auto afterAscii = forwardBoundaries ("x" + text);
        const ExactBuffer prefixed ("x" + text);

        for (size_t i = 1; i < afterAscii.size(); ++i)
        {
            juce::CharPointer_UTF8 p (prefixed.start().getAddress() + afterAscii[i]);
            --p;
            EXPECT_EQ (static_cast<size_t> (p.getAddress() - prefixed.start().getAddress()), afterAscii[i - 1]) << "from byte " << afterAscii[i];
        }
    }
}

TEST (Utf8BackwardWalk, TheEndOfAStringIsWhatTheForwardWalkEndsWith)
{
    for (const auto& text : texts())
    {
        SCOPED_TRACE (hexOf (text));
        const ExactBuffer buffer (text);
        const juce::String made (buffer.start());
        const auto characters = walkForward (text);

        EXPECT_EQ (made.getLastCharacter(), characters.values.back());

        for (juce::juce_wchar c : { (juce::juce_wchar) '/', (juce::juce_wchar) ' ', (juce::juce_wchar) 0x1a, characters.values.back() })
            EXPECT_EQ (made.endsWithChar (c), characters.values.back() == c) << "character " << c;

        for (size_t kept = 0; kept <= characters.size(); ++kept)
        {
            const auto dropped = characters.size() - kept;
            EXPECT_EQ (bytesOf (made.dropLastCharacters (static_cast<int> (dropped))), characters.join (0, kept));
            EXPECT_EQ (bytesOf (made.getLastCharacters (static_cast<int> (dropped))), characters.join (kept, characters.size()));
        }

        // Other texts, each alone on the heap: every end of this one (which
        // may begin with continuation bytes), its runs of continuation bytes
        // alone, and texts longer than this one.
        std::vector<std::string> others { text.substr (0, text.find_first_not_of (text[0])),
                                          text.substr (text.find_last_not_of (text.back()) + 1),
                                          "x" + text,
                                          text + text };

        for (size_t first = 0; first <= characters.size(); ++first)
            others.push_back (characters.join (first, characters.size()));

        for (const auto& other : others)
        {
            SCOPED_TRACE ("other " + hexOf (other));
            const ExactBuffer otherBuffer (other);
            const auto otherCharacters = walkForward (other);
            EXPECT_EQ (made.endsWith (otherBuffer.ref()), characters.endsWith (otherCharacters, sameValue));
            EXPECT_EQ (made.endsWithIgnoreCase (otherBuffer.ref()), characters.endsWith (otherCharacters, sameIgnoringCase));
        }
    }
}

TEST (Utf8BackwardWalk, TrimmingKeepsEveryByteItDoesNotTrim)
{
    for (const auto& text : texts())
    {
        SCOPED_TRACE (hexOf (text));

        for (const auto& [before, after] : { std::pair<std::string, std::string> { "", "" }, { " ", " " }, { "\t ", " \n\t" } })
        {
            const ExactBuffer buffer (before + text + after);
            const juce::String made (buffer.start());
            EXPECT_EQ (bytesOf (made.trimEnd()), before + text);
            EXPECT_EQ (bytesOf (made.trim()), text);
            EXPECT_EQ (bytesOf (made.trimStart()), text + after);
        }

        // Trimmed at the end: whole characters that read as one of the
        // given ones, no byte more.
        const auto characters = walkForward (text);

        for (const std::string trimmed : { "/", " /", "\x1a", "\xc3\xa9/" })
        {
            SCOPED_TRACE ("trimming " + hexOf (trimmed));
            const ExactBuffer trimmedBuffer (trimmed);
            const auto trimmedCharacters = walkForward (trimmed);
            auto kept = characters.size();

            while (kept > 0 && std::find (trimmedCharacters.values.begin(), trimmedCharacters.values.end(), characters.values[kept - 1]) != trimmedCharacters.values.end())
                --kept;

            EXPECT_EQ (bytesOf (juce::String (ExactBuffer (text).start()).trimCharactersAtEnd (trimmedBuffer.ref())), characters.join (0, kept));
        }
    }
}

TEST (Utf8BackwardWalk, TheLastOccurrenceIsTheOneTheForwardWalkFindsLast)
{
    for (const auto& text : texts())
    {
        SCOPED_TRACE (hexOf (text));
        const juce::String made (ExactBuffer (text).start());
        const auto characters = walkForward (text);

        // Each character of the text and each run of two, looked for alone
        // on the heap.
        for (size_t first = 0; first < characters.size(); ++first)
        {
            for (auto last = first + 1; last <= std::min (first + 2, characters.size()); ++last)
            {
                const auto sought = characters.join (first, last);
                SCOPED_TRACE ("sought " + hexOf (sought));
                const ExactBuffer soughtBuffer (sought);
                const auto soughtCharacters = walkForward (sought);
                const auto found = characters.lastIndexOf (soughtCharacters, sameValue);
                ASSERT_GE (found, 0);

                EXPECT_EQ (made.lastIndexOf (soughtBuffer.ref()), found);
                EXPECT_EQ (made.lastIndexOfIgnoreCase (soughtBuffer.ref()), characters.lastIndexOf (soughtCharacters, sameIgnoringCase));
                const auto end = static_cast<size_t> (found) + soughtCharacters.size();
                EXPECT_EQ (bytesOf (made.fromLastOccurrenceOf (soughtBuffer.ref(), true, false)), characters.join (static_cast<size_t> (found), characters.size()));
                EXPECT_EQ (bytesOf (made.fromLastOccurrenceOf (soughtBuffer.ref(), false, false)), characters.join (end, characters.size()));
                EXPECT_EQ (bytesOf (made.upToLastOccurrenceOf (soughtBuffer.ref(), true, false)), characters.join (0, end));
                EXPECT_EQ (bytesOf (made.upToLastOccurrenceOf (soughtBuffer.ref(), false, false)), characters.join (0, static_cast<size_t> (found)));
            }

            // One character, and any of those a text holds.
            const auto value = characters.values[first];
            const ExactBuffer alone (characters.bytes[first]);
            EXPECT_EQ (made.lastIndexOfChar (value), characters.lastIndexOf (walkForward (characters.bytes[first]), sameValue));
            EXPECT_EQ (made.lastIndexOfAnyOf (alone.ref()), made.lastIndexOfChar (value));
        }

        // A word after the text is whole when the character before it is no
        // letter or digit; a number after it is the trailing number.
        const auto word = made + "word";
        const auto wordIsWhole = ! juce::CharacterFunctions::isLetterOrDigit (characters.values.back());
        EXPECT_EQ (word.indexOfWholeWord ("word"), wordIsWhole ? static_cast<int> (characters.size()) : -1);
        EXPECT_EQ (word.indexOfWholeWordIgnoreCase ("WORD"), wordIsWhole ? static_cast<int> (characters.size()) : -1);
        EXPECT_EQ ((made + "42").getTrailingIntValue(), 42);
        EXPECT_EQ ((made + "-42").getTrailingIntValue(), -42);
    }
}

TEST (Utf8BackwardWalk, TokensDiffsAndAttributesKeepEveryByte)
{
    for (const auto& text : texts())
    {
        SCOPED_TRACE (hexOf (text));
        const ExactBuffer buffer (text);
        const auto characters = walkForward (text);

        // Tokens broken at characters that read as a space, a slash or
        // U+001A (what a broken sequence reads as).
        std::vector<std::string> expected { "" };

        for (size_t i = 0; i < characters.size(); ++i)
        {
            const auto value = characters.values[i];

            if (value == ' ' || value == '/' || value == 0x1a)
                expected.emplace_back();
            else
                expected.back() += characters.bytes[i];
        }

        juce::StringArray tokens;
        tokens.addTokens (buffer.ref(), juce::StringRef (juce::CharPointer_UTF8 (" /\x1a")), juce::StringRef());
        std::vector<std::string> got;

        for (const auto& token : tokens)
            got.push_back (bytesOf (token));

        EXPECT_EQ (got, expected);

        // A diff from the text, and to it, rebuilds the other side. (A diff
        // compares what characters read as, so each other text differs from
        // this one in ASCII only.) The longest pair is compared from the
        // end, past the start of the text.
        const juce::String made (buffer.start());
        const auto longText = made + juce::String::repeatedString ("y", 4096) + made;

        for (const auto& [one, other] : { std::pair<juce::String, juce::String> { made, "x" },
                                          { made, "x" + made },
                                          { made, made + "yz" },
                                          { longText, "z" + longText } })
        {
            EXPECT_EQ (bytesOf (juce::TextDiff (one, other).appliedTo (one)), bytesOf (other));
            EXPECT_EQ (bytesOf (juce::TextDiff (other, one).appliedTo (other)), bytesOf (one));
        }

        // An attribute value, at the start of its quotes and after an entity.
        const auto document = "<a first=\"" + text + "\" second=\"&amp;" + text + "\"/>";
        const auto element = juce::parseXML (juce::String (juce::CharPointer_UTF8 (document.c_str())));
        ASSERT_NE (element, nullptr);
        EXPECT_EQ (bytesOf (element->getStringAttribute ("first")), text);
        EXPECT_EQ (bytesOf (element->getStringAttribute ("second")), "&" + text);
    }
}

TEST (Utf8BackwardWalk, APathKeepsEveryByte)
{
    const std::string folder = "/vorlen-walk/folder";

    for (const auto& text : texts())
    {
        SCOPED_TRACE (hexOf (text));
        const auto path = folder + "/" + text;
        const auto name = path.substr (path.rfind ('/') + 1);
        const auto parent = path.substr (0, path.rfind ('/'));
        const juce::File file (juce::String (ExactBuffer (path).start()));

        EXPECT_EQ (bytesOf (file.getFullPathName()), path);
        EXPECT_EQ (bytesOf (file.getFileName()), name);
        EXPECT_EQ (bytesOf (file.getParentDirectory().getFullPathName()), parent);
        EXPECT_EQ (bytesOf (file.getChildFile ("child").getParentDirectory().getFullPathName()), path);
        EXPECT_EQ (bytesOf (juce::File::addTrailingSeparator (file.getFullPathName())), path + "/");
        EXPECT_EQ (juce::File (juce::String (ExactBuffer (path + "/").start())), file) << "only the separator is dropped";
    }
}

// A folder named with one Latin-1 byte, on disk: the File names that entry,
// and its parent is the folder it is in.
TEST (Utf8BackwardWalk, AnEntryNamedInLatin1IsFoundInItsFolder)
{
    namespace fs = std::filesystem;
    const auto folder = fs::temp_directory_path() / ("vorlen-walk-" + juce::Uuid().toString().toStdString());

    for (const auto* name : { "\xa9", "\x80", "\xbf\xbf", "\xa9\xa9\xa9" })
    {
        SCOPED_TRACE (hexOf (name));
        fs::create_directories (folder / name);
        const auto path = (folder / name).native();
        const juce::File entry (juce::String (ExactBuffer (path).start()));

        EXPECT_EQ (bytesOf (entry.getFullPathName()), path);
        EXPECT_TRUE (entry.isDirectory());
        EXPECT_EQ (bytesOf (entry.getParentDirectory().getFullPathName()), folder.native());
        EXPECT_EQ (bytesOf (entry.getFileName()), std::string (name));
    }

    std::error_code ignored;
    fs::remove_all (folder, ignored);
}
} // namespace
