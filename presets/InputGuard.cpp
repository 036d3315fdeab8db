#include "InputGuard.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{
bool isContinuationByte (unsigned char byte)
{
    return (byte & 0xc0) == 0x80;
}

// Length of the valid UTF-8 sequence at text[0], or 0.
size_t sequenceLengthAt (const unsigned char* text, size_t available)
{
    const auto lead = text[0];

    if (lead < 0x80)
        return lead != 0 ? 1 : 0;

    size_t length = 0;
    uint32_t minimum = 0;
    uint32_t codePoint = 0;

    if ((lead & 0xe0) == 0xc0)
    {
        length = 2;
        minimum = 0x80;
        codePoint = lead & 0x1fu;
    }
    else if ((lead & 0xf0) == 0xe0)
    {
        length = 3;
        minimum = 0x800;
        codePoint = lead & 0x0fu;
    }
    else if ((lead & 0xf8) == 0xf0)
    {
        length = 4;
        minimum = 0x10000;
        codePoint = lead & 0x07u;
    }
    else
    {
        return 0;
    }

    if (length > available)
        return 0;

    for (size_t i = 1; i < length; ++i)
    {
        if (! isContinuationByte (text[i]))
            return 0;

        codePoint = (codePoint << 6) | (text[i] & 0x3fu);
    }

    const auto isSurrogate = codePoint >= 0xd800 && codePoint <= 0xdfff;
    return codePoint >= minimum && codePoint <= 0x10ffff && ! isSurrogate ? length : 0;
}

bool isSpace (char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The characters the framework's reader takes for names, ASCII only.
bool isNameCharacter (char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
           || c == '_' || c == '-' || c == ':' || c == '.';
}

// One pass over the text without recursion that follows the framework's
// reader step by step: each construct starts and ends where the reader
// starts and ends it (a comment's end is looked for after its four-character
// opener, a CDATA section's after its nine-character one), so both see the
// same elements. Where the reader is lenient or goes wrong (a gap after '<',
// markup inside tags, '<' in values, processing instructions but the
// leading declaration, DOCTYPEs, external entities, unchecked references)
// the whole text is refused instead. Blanks between tokens are only the four XML ones: the
// reader's wider set (form feeds, vertical tabs) is refused wherever it would
// skip it, which keeps the two readings the same in every locale.
class XmlScanner
{
public:
    explicit XmlScanner (std::string_view textToScan)
        : text (textToScan)
    {
    }

    std::optional<InputGuard::XmlShape> scan()
    {
        if (! skipDeclaration() || ! skipOutsideRoot() || ! readStartTag())
            return std::nullopt;

        while (depth > 0)
        {
            if (! readContent() || atEnd())
                return std::nullopt;

            if (! (at ("</") ? readEndTag() : readStartTag()))
                return std::nullopt;
        }

        // The reader stops after the root; only what it would skip may follow.
        if (! skipOutsideRoot() || ! atEnd())
            return std::nullopt;

        return shape;
    }

private:
    bool atEnd() const { return position >= text.size(); }
    bool at (std::string_view prefix) const { return text.substr (position, prefix.size()) == prefix; }

    void skipSpace()
    {
        while (! atEnd() && isSpace (text[position]))
            ++position;
    }

    // Moves past the next terminator found from offset characters into the
    // construct at the current position.
    bool skipConstruct (size_t offset, std::string_view terminator)
    {
        const auto end = text.find (terminator, position + offset);

        if (end == std::string_view::npos)
            return false;

        position = end + terminator.size();
        return true;
    }

    // The declaration, which the reader skips like any processing
    // instruction (from two characters in to the next "?>").
    bool skipDeclaration()
    {
        const auto isDeclaration = at ("<?xml") && position + 5 < text.size()
                                   && (isSpace (text[position + 5]) || text[position + 5] == '?');
        return ! isDeclaration || skipConstruct (2, "?>");
    }

    // Blanks and comments: what the reader skips around the root element.
    bool skipOutsideRoot()
    {
        for (;;)
        {
            skipSpace();

            if (! at ("<!--"))
                return true;

            if (! skipConstruct (4, "-->"))
                return false;
        }
    }

    bool readName()
    {
        const auto start = position;

        while (! atEnd() && isNameCharacter (text[position]))
            ++position;

        return position > start;
    }

    // The reader takes everything up to the next '>' for the end tag.
    bool readEndTag()
    {
        position += 2;

        if (! readName())
            return false;

        skipSpace();

        if (! at (">"))
            return false;

        ++position;
        --depth;
        return true;
    }

    bool readStartTag()
    {
        if (! at ("<"))
            return false;

        ++position;

        // "<!" declarations, "<?" instructions and a gap after '<' stop here.
        if (! readName())
            return false;

        ++shape.elements;
        shape.depth = std::max (shape.depth, depth + 1);

        for (;;)
        {
            skipSpace();

            if (at ("/>"))
            {
                position += 2;
                return true;
            }

            if (at (">"))
            {
                ++position;
                return ++depth <= InputGuard::maximumXmlDepth;
            }

            if (! readAttribute())
                return false;
        }
    }

    bool readAttribute()
    {
        if (! readName())
            return false;

        skipSpace();

        if (! at ("="))
            return false;

        ++position;
        skipSpace();

        if (atEnd() || (text[position] != '"' && text[position] != '\''))
            return false;

        const auto quote = text[position++];

        while (! atEnd() && text[position] != quote)
        {
            if (text[position] == '<')
                return false;

            if (text[position] != '&')
                ++position;
            else if (! readReference())
                return false;
        }

        if (atEnd())
            return false;

        ++position;
        return true;
    }

    // Text, comments and CDATA sections up to the next tag; the caller reads
    // that tag.
    bool readContent()
    {
        while (! atEnd())
        {
            if (at ("<!--"))
            {
                if (! skipConstruct (4, "-->"))
                    return false;
            }
            else if (at ("<![CDATA["))
            {
                if (! skipConstruct (9, "]]>"))
                    return false;
            }
            else if (text[position] == '<')
            {
                return true;
            }
            else if (text[position] != '&')
            {
                ++position;
            }
            else if (! readReference())
            {
                return false;
            }
        }

        return true;
    }

    bool readReference()
    {
        static constexpr std::string_view named[] { "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" };

        for (const auto entity : named)
        {
            if (at (entity))
            {
                position += entity.size();
                return true;
            }
        }

        return readCharacterReference();
    }

    bool readCharacterReference()
    {
        if (! at ("&#"))
            return false;

        position += 2;
        const auto hex = at ("x");
        position += hex ? 1u : 0u;

        const auto end = text.find (';', position);

        if (end == std::string_view::npos || end == position || end - position > (hex ? 6u : 7u))
            return false;

        uint32_t codePoint = 0;
        const auto digits = text.substr (position, end - position);
        const auto parsed = std::from_chars (digits.data(), digits.data() + digits.size(), codePoint, hex ? 16 : 10);

        if (parsed.ec != std::errc() || parsed.ptr != digits.data() + digits.size())
            return false;

        position = end + 1;
        return codePoint > 0 && codePoint <= 0x10ffff && ! (codePoint >= 0xd800 && codePoint <= 0xdfff);
    }

    std::string_view text;
    size_t position = 0;
    int depth = 0;
    InputGuard::XmlShape shape;
};

// Whether a decimal number that the reader found out of range lies below the
// smallest double (it rounds to zero) rather than above the largest: the
// decimal order of its first significant digit plus its exponent says so.
bool isBelowRange (std::string_view number)
{
    if (! number.empty() && (number[0] == '-' || number[0] == '+'))
        number.remove_prefix (1);

    const auto exponentAt = std::min (number.find_first_of ("eE"), number.size());
    auto exponentText = number.substr (std::min (exponentAt + 1, number.size()));
    const auto negativeExponent = ! exponentText.empty() && exponentText[0] == '-';

    if (! exponentText.empty() && (exponentText[0] == '-' || exponentText[0] == '+'))
        exponentText.remove_prefix (1);

    // Far beyond any number of digits the text can hold.
    constexpr long long exponentBound = 1000000000;
    long long exponent = 0;
    const auto parsedExponent = std::from_chars (exponentText.data(), exponentText.data() + exponentText.size(), exponent);

    if (parsedExponent.ec == std::errc::result_out_of_range || exponent > exponentBound)
        exponent = exponentBound;

    exponent = negativeExponent ? -exponent : exponent;

    const auto mantissa = number.substr (0, exponentAt);
    const auto point = std::min (mantissa.find ('.'), mantissa.size());
    const auto integer = mantissa.substr (0, point);
    const auto fraction = mantissa.substr (std::min (point + 1, mantissa.size()));
    const auto firstInteger = integer.find_first_not_of ('0');
    const auto firstFraction = fraction.find_first_not_of ('0');

    if (firstInteger != std::string_view::npos)
        return static_cast<long long> (integer.size() - firstInteger) + exponent <= 0;

    return firstFraction == std::string_view::npos || exponent - static_cast<long long> (firstFraction) <= 0;
}

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
class FileDescriptor
{
public:
    explicit FileDescriptor (int descriptor)
        : fd (descriptor)
    {
    }
    ~FileDescriptor()
    {
        if (fd >= 0)
            ::close (fd);
    }
    int get() const noexcept { return fd; }

private:
    int fd;
};

// The file at path opened for reading, or -1 when that fails or it is no
// regular file (status then says nothing).
int openRegularFile (const char* path, struct stat& status)
{
    // A FIFO would block open() without O_NONBLOCK; fstat then refuses it.
    const auto descriptor = ::open (path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);

    if (descriptor >= 0 && (::fstat (descriptor, &status) != 0 || ! S_ISREG (status.st_mode)))
    {
        ::close (descriptor);
        return -1;
    }

    return descriptor;
}

std::optional<juce::MemoryBlock> readRegularFile (const char* path, size_t maximumBytes, bool& opened)
{
    opened = false;
    struct stat status
    {
    };
    const FileDescriptor file { openRegularFile (path, status) };

    if (file.get() < 0)
        return std::nullopt;

    if (status.st_size < 0 || static_cast<uint64_t> (status.st_size) > maximumBytes)
    {
        opened = true;
        return std::nullopt;
    }

    // Sized from fstat, one byte more so that a file that grew since is
    // noticed (and refused when it passes the cap).
    juce::MemoryBlock data (static_cast<size_t> (status.st_size) + 1);
    size_t filled = 0;

    for (;;)
    {
        if (filled == data.getSize())
        {
            if (filled > maximumBytes)
                break;

            data.setSize (std::min (maximumBytes + 1, filled * 2));
        }

        const auto count = ::read (file.get(), static_cast<char*> (data.getData()) + filled, data.getSize() - filled);

        if (count == 0)
            break;

        if (count < 0 && errno != EINTR)
            return std::nullopt;

        filled += count > 0 ? static_cast<size_t> (count) : 0u;
    }

    opened = true;

    if (filled > maximumBytes)
        return std::nullopt;

    data.setSize (filled);
    return data;
}
#endif
} // namespace

bool InputGuard::isRegularFile (const juce::File& file)
{
    if (file == juce::File())
        return false;

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
    struct stat status
    {
    };
    return ::stat (file.getFullPathName().toRawUTF8(), &status) == 0 && S_ISREG (status.st_mode);
#else
    return file.existsAsFile();
#endif
}

std::optional<juce::MemoryBlock> InputGuard::readFile (const juce::File& file, size_t maximumBytes)
{
    bool opened = false;
    return readFile (file, maximumBytes, opened);
}

std::optional<juce::MemoryBlock> InputGuard::readFile (const juce::File& file, size_t maximumBytes, bool& opened)
{
    opened = false;

    // Looked at before it is opened: opening a device may do something.
    if (! isRegularFile (file))
        return std::nullopt;

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
    return readRegularFile (file.getFullPathName().toRawUTF8(), maximumBytes, opened);
#else
    if (static_cast<uint64_t> (file.getSize()) > maximumBytes)
    {
        opened = true;
        return std::nullopt;
    }

    juce::MemoryBlock data;

    if (! file.loadFileAsData (data))
        return std::nullopt;

    opened = true;

    if (data.getSize() > maximumBytes)
        return std::nullopt;

    return data;
#endif
}

bool InputGuard::canOpen (const juce::File& file)
{
    if (! isRegularFile (file))
        return false;

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
    struct stat status
    {
    };
    const FileDescriptor descriptor { openRegularFile (file.getFullPathName().toRawUTF8(), status) };
    return descriptor.get() >= 0;
#else
    return juce::FileInputStream (file).openedOk();
#endif
}

bool InputGuard::isValidText (const char* data, size_t size)
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (data);

    for (size_t i = 0; i < size;)
    {
        // Plain ASCII runs are the common case.
        if (bytes[i] != 0 && bytes[i] < 0x80)
        {
            ++i;
            continue;
        }

        const auto length = sequenceLengthAt (bytes + i, size - i);

        if (length == 0)
            return false;

        i += length;
    }

    return true;
}

size_t InputGuard::validSequenceLength (const char* data, size_t available)
{
    return sequenceLengthAt (reinterpret_cast<const unsigned char*> (data), available);
}

std::optional<juce::String> InputGuard::toText (const char* data, size_t size)
{
    if (size > static_cast<size_t> (std::numeric_limits<int>::max()) || (size > 0 && ! isValidText (data, size)))
        return std::nullopt;

    return juce::String::fromUTF8 (data, static_cast<int> (size));
}

std::optional<InputGuard::XmlShape> InputGuard::readXmlShape (const char* data, size_t size)
{
    // The structure first: it works on bytes and stops at the first fault,
    // so a refused document costs no more than the part read before it.
    if (data == nullptr || size == 0)
        return std::nullopt;

    auto shape = XmlScanner ({ data, size }).scan();
    return shape.has_value() && isValidText (data, size) ? shape : std::nullopt;
}

bool InputGuard::isAcceptableXml (const char* data, size_t size)
{
    return readXmlShape (data, size).has_value();
}

juce::String InputGuard::toXmlText (const void* data, size_t size)
{
    if (data == nullptr || size > maximumTextBytes)
        return {};

    auto* text = static_cast<const char*> (data);

    if (size >= 3 && std::memcmp (text, "\xef\xbb\xbf", 3) == 0)
    {
        text += 3;
        size -= 3;
    }

    // A refused document reads as none at all.
    if (! isAcceptableXml (text, size))
        return {};

    return toText (text, size).value_or (juce::String());
}

juce::String InputGuard::readXmlFile (const juce::File& file)
{
    const auto data = readFile (file, maximumTextBytes);
    return data.has_value() ? toXmlText (data->getData(), data->getSize()) : juce::String();
}

bool InputGuard::parseFiniteNumber (const juce::String& text, double& result)
{
    const auto utf8 = text.trim().toStdString();
    const char* begin = utf8.data();
    const char* end = begin + utf8.size();

    if (begin != end && *begin == '+')
        ++begin;

    if (begin == end)
        return false;

    const auto parsed = std::from_chars (begin, end, result);

    if (parsed.ec == std::errc::result_out_of_range && parsed.ptr == end && isBelowRange ({ begin, static_cast<size_t> (end - begin) }))
    {
        // A finite value too small for a double is that double's zero.
        result = 0.0;
        return true;
    }

    return parsed.ec == std::errc() && parsed.ptr == end && std::isfinite (result);
}
