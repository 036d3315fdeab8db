#include "StderrLine.h"

#include <cstdio>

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
} // namespace

std::string StderrLine::printable (const char* bytes, NonAscii nonAscii)
{
    std::string text;

    for (const auto* p = bytes; *p != 0; ++p)
    {
        const auto byte = static_cast<unsigned char> (*p);

        if (isPrintableAscii (byte) || (byte >= 0x80 && nonAscii == NonAscii::keep))
            text += static_cast<char> (byte);
        else
            text += escaped (byte);
    }

    return text;
}

void StderrLine::write (const std::string& text)
{
    const auto line = prefix + text + "\n";
    std::fwrite (line.data(), 1, line.size(), stderr);
    std::fflush (stderr);
}
