#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

// Preset names come from file names, which may hold any byte but "/" and
// NUL, while the texts that carry them (the favourites in the settings file,
// the preset name in a host's state) must be valid UTF-8 or the guard
// refuses them whole. Such a name is written escaped: a backslash, a line
// feed or a "/" as "\\", "\n", "\/", each byte that is not part of valid
// UTF-8 as "\x" and two hex digits; every other character stands as it is.
namespace EscapedName
{
// Whether name's bytes are valid UTF-8: only then may it stand unescaped in
// a text the guard reads.
bool isText (const juce::String& name);

juce::String escape (const juce::String& name);

// The escape sequence at bytes (at least one byte, zero-terminated), as
// escape writes it: its length and the byte it stands for; 0 when bytes do
// not start with one.
size_t readEscape (const char* bytes, char& byte);

// The name that escape turned into text; nothing when text names a NUL
// byte, which no name holds.
std::optional<juce::String> unescape (const juce::String& text);

// The name of the UTF-8 bytes [data, data + size): the framework's other
// conversions size their buffer by characters and overrun it on bytes that
// are not UTF-8.
juce::String fromBytes (const char* data, size_t size);
} // namespace EscapedName
