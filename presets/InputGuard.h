#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

// The one way in for bytes that come from outside the plug-in: host state,
// user preset files and the folders around them, pack information and the
// settings file. The framework's XML and text readers fail badly on hostile
// input (endless loops on processing instructions, reads past the end of
// truncated UTF-8, unbounded recursion, external DTD paths read whole), so
// nothing reaches them unless it passed here first:
// - files are read only when they are regular files (a link only to one),
//   opened without blocking and no larger than a cap;
// - text must be valid UTF-8 without NUL characters;
// - XML must be a plain document, read construct by construct exactly as the
//   framework's reader reads it: an optional declaration at the start, then
//   elements, attributes, text, comments and CDATA sections only; no DOCTYPE
//   or other "<!" declarations, no other processing instructions, no entity
//   references but the five predefined ones and numeric references to valid
//   characters, no nesting deeper than maximumXmlDepth.
class InputGuard
{
public:
    // A preset, a host state or the settings file is a few kilobytes.
    static constexpr size_t maximumTextBytes = 1024 * 1024;
    // A pack picture.
    static constexpr size_t maximumImageBytes = 4 * 1024 * 1024;
    // Presets nest four levels, the host state two.
    static constexpr int maximumXmlDepth = 32;

    // The whole file, or nothing when it is not a regular file (after
    // following links), cannot be opened or holds more than maximumBytes.
    static std::optional<juce::MemoryBlock> readFile (const juce::File& file, size_t maximumBytes);
    // The same, telling why there is nothing: opened is false when the file
    // could not be opened and read through (gone, no permission on it or a
    // folder above it, a path too long, not a regular file, a read error),
    // true when it was and only its size refused it. One open, so the
    // answer holds for the bytes returned even when the file is replaced
    // meanwhile.
    static std::optional<juce::MemoryBlock> readFile (const juce::File& file, size_t maximumBytes, bool& opened);
    // Whether readFile could open the file now: a regular file (a link only
    // to one) this process may open for reading. A folder's listing alone
    // does not tell: it names entries that a folder without search
    // permission, or a path too long, keeps from being opened.
    static bool canOpen (const juce::File& file);
    // Whether a regular file stands at the path (following links); FIFOs,
    // devices, sockets, folders and dangling links are not.
    static bool isRegularFile (const juce::File& file);

    // Strict UTF-8: no overlong forms, surrogates, code points above
    // U+10FFFF or truncated sequences; no NUL bytes.
    static bool isValidText (const char* data, size_t size);
    // Bytes in the isValidText sequence that starts at data (available
    // bytes, at least one), or 0 when none starts there.
    static size_t validSequenceLength (const char* data, size_t available);
    // The one way outside bytes become a juce::String: the text of
    // [data, data + size) when it isValidText, nothing otherwise. The
    // framework's own conversion copies whatever bytes it is given, and a
    // string holding bytes that are not UTF-8 misleads every later step that
    // trusts a lead byte's length. Each caller says what becomes of bytes
    // refused here.
    static std::optional<juce::String> toText (const char* data, size_t size);
    // What the guard read of an acceptable document: the elements it holds and
    // how many levels deep they nest (a lone root is one level).
    struct XmlShape
    {
        int elements = 0;
        int depth = 0;
    };

    // The shape of data when it is isValidText and a plain XML document as
    // described above; nothing otherwise.
    static std::optional<XmlShape> readXmlShape (const char* data, size_t size);
    static bool isAcceptableXml (const char* data, size_t size);

    // The text of data (a leading UTF-8 byte-order mark dropped) when it is
    // acceptable XML no longer than maximumTextBytes; the empty text
    // otherwise, which no XML reader takes for a document.
    static juce::String toXmlText (const void* data, size_t size);
    // toXmlText of a file read with readFile.
    static juce::String readXmlFile (const juce::File& file);

    // The whole text (trimmed) must be one finite number, in the C locale.
    static bool parseFiniteNumber (const juce::String& text, double& result);
};
