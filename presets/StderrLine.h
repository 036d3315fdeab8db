#pragma once

#include <string>

// The product's lines on the host's standard error: the only place a
// plug-in can tell the user something went wrong when no window is open
// (a path it cannot use, a choice it could not store). A host's log gathers
// every plug-in's lines, so each begins with the product's name, and each
// is one line whatever the text it quotes.
class StderrLine
{
public:
    static constexpr const char* prefix = "KAVRON Vorlen FX: ";

    // What to do with bytes outside printable ASCII.
    enum class NonAscii
    {
        // Bytes that may not be UTF-8 (a path from the environment): each
        // shown as \x and two hex digits, so the line stays valid text.
        escape,
        // Text that should be UTF-8 (a preset's name): its characters kept
        // as they are, but for controls, which are escaped as in ASCII. So
        // is every byte that starts no whole character.
        keep
    };

    // bytes (zero-terminated) as a line shows them: printable ASCII as it
    // is, a backslash, control characters and DEL as \x and two hex digits
    // (a name may hold a line feed), the rest as nonAscii says. A terminal
    // or log viewer acts on more than ASCII's controls: the C1 controls
    // (U+0080 to U+009F) and the line, paragraph and direction controls are
    // escaped in every mode, each byte of them, so a quoted name can neither
    // start a control sequence nor break or reverse the line.
    static std::string printable (const char* bytes, NonAscii nonAscii);

    // Writes prefix, text and a line feed in one call, and flushes: lines
    // of several instances closing at once do not interleave.
    static void write (const std::string& text);
};
