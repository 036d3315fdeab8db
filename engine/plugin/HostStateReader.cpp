#include "HostStateReader.h"

#include <cstring>

std::unique_ptr<juce::XmlElement> HostStateReader::read (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= headerBytes)
        return nullptr;

    const auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != marker)
        return nullptr;

    const auto count = static_cast<int32_t> (juce::ByteOrder::littleEndianInt (bytes + 4));

    if (count <= 0)
        return nullptr;

    const auto* text = bytes + headerBytes;
    // A text running past the longest one is refused whatever follows, so
    // the search for its end stops there.
    auto length = static_cast<size_t> (std::min ({ count, sizeInBytes - headerBytes, maximumStateBytes - headerBytes }));

    if (const auto* zero = static_cast<const char*> (std::memchr (text, 0, length)))
        length = static_cast<size_t> (zero - text);

    const auto checked = InputGuard::toXmlText (text, length);
    return checked.isNotEmpty() ? juce::parseXML (checked) : nullptr;
}
