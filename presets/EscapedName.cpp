#include "EscapedName.h"

#include "InputGuard.h"

#include <string>
#include <string_view>

// Both directions work on the UTF-8 bytes: the characters that matter are
// ASCII, and a byte string grows without copying itself over again, so a
// large text costs one pass.

namespace
{
int hexValue (char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';

    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;

    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}
} // namespace

bool EscapedName::isText (const juce::String& name)
{
    // The raw bytes: the framework's count stops early at a sequence that
    // is not UTF-8.
    const std::string_view bytes { name.toRawUTF8() };
    return InputGuard::isValidText (bytes.data(), bytes.size());
}

juce::String EscapedName::escape (const juce::String& name)
{
    static constexpr char hexDigits[] = "0123456789abcdef";
    // The raw bytes: a count by characters misjudges what is not UTF-8.
    const std::string_view bytes { name.toRawUTF8() };
    std::string result;

    for (size_t i = 0; i < bytes.size();)
    {
        const auto length = InputGuard::validSequenceLength (bytes.data() + i, bytes.size() - i);

        if (length == 0)
        {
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

    // Valid UTF-8 by construction: every byte that was not is escaped.
    return InputGuard::toText (result.data(), result.size()).value_or (juce::String());
}

size_t EscapedName::readEscape (const char* bytes, char& byte)
{
    if (bytes[0] != '\\')
        return 0;

    const auto next = bytes[1];

    if (next == '\\' || next == '/' || next == 'n')
    {
        byte = next == 'n' ? '\n' : next;
        return 2;
    }

    // Each byte is looked at only after the one before it was a hex digit,
    // so the terminator is never passed.
    if (next == 'x' && hexValue (bytes[2]) >= 0 && hexValue (bytes[3]) >= 0)
    {
        byte = static_cast<char> (hexValue (bytes[2]) * 16 + hexValue (bytes[3]));
        return 4;
    }

    return 0;
}

std::optional<juce::String> EscapedName::unescape (const juce::String& text)
{
    std::string name;

    for (auto* bytes = text.toRawUTF8(); *bytes != 0;)
    {
        char byte = 0;
        const auto length = readEscape (bytes, byte);

        if (length == 0)
        {
            name.push_back (*bytes++);
            continue;
        }

        if (byte == 0)
            return std::nullopt;

        name.push_back (byte);
        bytes += length;
    }

    // Refused when the escapes spell bytes that are not UTF-8: no listed
    // preset has such a name (listing leaves those files out), so a name
    // that cannot be text is simply one that is not found.
    return InputGuard::toText (name.data(), name.size());
}
