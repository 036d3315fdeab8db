#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

// Preset names come from file names and are carried in texts (the
// favourites in the settings file, the preset name in a host's state) that
// must be valid UTF-8 or the guard refuses them whole. Such a name is
// written escaped: a backslash, a line feed or a "/" as "\\", "\n", "\/",
// each byte that is not part of valid UTF-8 as "\x" and two hex digits;
// every other character stands as it is. Listing leaves out files whose
// names are not UTF-8, so names written now need no "\x"; texts written by
// earlier versions may hold them.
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

// The name that escape turned into text; nothing when the escapes spell a
// NUL byte or bytes that are not UTF-8, which no listed name holds.
std::optional<juce::String> unescape (const juce::String& text);
} // namespace EscapedName
