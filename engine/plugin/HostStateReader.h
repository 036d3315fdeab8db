#pragma once

#include "InputGuard.h"

#include <juce_core/juce_core.h>

#include <memory>

// Reads the state a host hands back: the framework's binary XML form (a
// little-endian marker, a little-endian byte count, the UTF-8 text, a zero
// byte), laid out as the framework writes it and read with the same rules
// (the count taken at most up to the end of the data, the text ending at the
// first zero byte). The text goes through InputGuard before any parser sees
// it and may be at most InputGuard::maximumTextBytes long.
class HostStateReader
{
public:
    static constexpr uint32_t marker = 0x21324356;
    static constexpr int headerBytes = 8;
    // The most of a state that is read: the header, the longest text and
    // its zero byte. Nothing past it is looked at, and the VST3 wrapper
    // reads no more of a host's state than this and its own trailer.
    static constexpr int maximumStateBytes = headerBytes + static_cast<int> (InputGuard::maximumTextBytes) + 1;

    // The state's document element, or null when the data is not in that
    // form or its text is refused or does not parse.
    static std::unique_ptr<juce::XmlElement> read (const void* data, int sizeInBytes);
};
