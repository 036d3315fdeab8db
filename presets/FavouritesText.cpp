#include "FavouritesText.h"

#include "InputGuard.h"

#include <algorithm>
#include <string>
#include <string_view>

// Both directions work on the UTF-8 bytes: the characters that matter are
// ASCII, and a byte string grows without copying itself over again, so a
// large text from a file costs one pass.

namespace
{
// Bytes in a valid UTF-8 sequence starting at text, or 0.
size_t validSequenceAt (const char* text, size_t available)
{
    const auto lead = static_cast<unsigned char> (text[0]);
    const size_t length = lead < 0x80 ? 1 : (lead & 0xe0) == 0xc0 ? 2
                                        : (lead & 0xf0) == 0xe0   ? 3
                                        : (lead & 0xf8) == 0xf0   ? 4
                                                                  : 0;
    return length > 0 && length <= available && InputGuard::isValidText (text, length) ? length : 0;
}

// Converted with its length: the framework's other conversions size their
// buffer by characters and overrun it on bytes that are not UTF-8.
juce::String toName (const std::string& bytes)
{
    return juce::String::fromUTF8 (bytes.data(), static_cast<int> (bytes.size()));
}

int hexValue (char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';

    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;

    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}
} // namespace

juce::String FavouritesText::escape (const juce::String& name)
{
    static constexpr char hexDigits[] = "0123456789abcdef";
    // The raw bytes: a count by characters misjudges what is not UTF-8.
    const std::string_view bytes { name.toRawUTF8() };
    std::string result;

    for (size_t i = 0; i < bytes.size();)
    {
        const auto length = validSequenceAt (bytes.data() + i, bytes.size() - i);

        if (length == 0)
        {
            // Not UTF-8: the settings file would refuse the whole text.
            const auto byte = static_cast<unsigned char> (bytes[i++]);
            result += { '\\', 'x', hexDigits[byte >> 4], hexDigits[byte & 0x0f] };
            continue;
        }

        if (bytes[i] == '\\' || bytes[i] == '/')
            result.push_back ('\\');

        if (bytes[i] == '\n')
            result += "\\n";
        else
            result.append (bytes.substr (i, length));

        i += length;
    }

    return juce::String::fromUTF8 (result.data(), static_cast<int> (result.size()));
}

juce::String FavouritesText::write (const std::vector<Entry>& entries)
{
    juce::String text;

    for (const auto& [directory, name] : entries)
        text << escape (directory) << "/" << escape (name) << "\n";

    return text;
}

std::vector<FavouritesText::Entry> FavouritesText::read (const juce::String& text)
{
    std::vector<Entry> entries;
    std::string parts[2];
    int slashes = 0;

    for (auto* byte = text.toRawUTF8();; ++byte)
    {
        const auto current = *byte;

        if (current == 0 || current == '\n')
        {
            if (slashes == 1)
                entries.emplace_back (toName (parts[0]), toName (parts[1]));

            if (current == 0)
                return entries;

            parts[0].clear();
            parts[1].clear();
            slashes = 0;
            continue;
        }

        const auto next = byte[1];
        auto& part = parts[std::min (slashes, 1)];

        if (current == '/')
        {
            ++slashes;
        }
        else if (current == '\\' && (next == '\\' || next == '/' || next == 'n'))
        {
            part.push_back (next == 'n' ? '\n' : next);
            ++byte;
        }
        else if (current == '\\' && next == 'x' && hexValue (byte[2]) >= 0 && hexValue (byte[3]) >= 0)
        {
            part.push_back (static_cast<char> (hexValue (byte[2]) * 16 + hexValue (byte[3])));
            byte += 3;
        }
        else
        {
            part.push_back (current);
        }
    }
}
