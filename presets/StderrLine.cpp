#include "StderrLine.h"

#include "InputGuard.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
bool isPrintableAscii (unsigned char byte)
{
    return byte >= 0x20 && byte < 0x7f && byte != '\\';
}

std::string escaped (unsigned char byte)
{
    char text[5];
    std::snprintf (text, sizeof (text), "\\x%02x", byte);
    return text;
}

std::string escaped (const char* bytes, size_t length)
{
    std::string text;

    for (size_t i = 0; i < length; ++i)
        text += escaped (static_cast<unsigned char> (bytes[i]));

    return text;
}

// Characters beyond ASCII that a terminal or a log viewer acts on rather
// than shows: the C1 controls (U+009B opens a control sequence as ESC [
// does, U+0085 ends a line), and the line, paragraph and direction
// controls, which break the line or turn the text around it.
bool isControl (char32_t codePoint)
{
    return (codePoint >= 0x80 && codePoint <= 0x9f)
           || codePoint == 0x61c
           || codePoint == 0x200e || codePoint == 0x200f
           || codePoint == 0x2028 || codePoint == 0x2029
           || (codePoint >= 0x202a && codePoint <= 0x202e)
           || (codePoint >= 0x2066 && codePoint <= 0x2069);
}
} // namespace

std::string StderrLine::printable (const char* bytes, NonAscii nonAscii)
{
    std::string text;
    const auto* const end = bytes + std::strlen (bytes);

    for (const auto* p = bytes; p < end;)
    {
        const auto byte = static_cast<unsigned char> (*p);

        if (byte < 0x80 || nonAscii == NonAscii::escape)
        {
            text += isPrintableAscii (byte) ? std::string (1, static_cast<char> (byte)) : escaped (byte);
            ++p;
            continue;
        }

        // A byte that starts no whole character is escaped alone: the next
        // may start one.
        const auto length = std::max<size_t> (InputGuard::validSequenceLength (p, static_cast<size_t> (end - p)), 1);
        const auto keep = length > 1 && ! isControl (static_cast<char32_t> (*juce::CharPointer_UTF8 (p)));
        text += keep ? std::string (p, length) : escaped (p, length);
        p += length;
    }

    return text;
}

void StderrLine::write (const std::string& text)
{
    const auto line = prefix + text + "\n";
    std::fwrite (line.data(), 1, line.size(), stderr);
    std::fflush (stderr);
}
