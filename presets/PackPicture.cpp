#include "PackPicture.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace
{
using Size = PackPicture::Size;

class ByteReader
{
public:
    ByteReader (const void* data, size_t size)
        : bytes (static_cast<const unsigned char*> (data))
        , count (data != nullptr ? size : 0)
    {
    }

    bool has (size_t position, size_t length) const { return position <= count && length <= count - position; }
    unsigned char at (size_t position) const { return bytes[position]; }
    int bigEndian16 (size_t position) const { return (bytes[position] << 8) | bytes[position + 1]; }
    int64_t bigEndian32 (size_t position) const { return (int64_t (bigEndian16 (position)) << 16) | bigEndian16 (position + 2); }
    bool startsWith (std::string_view prefix) const { return has (0, prefix.size()) && std::memcmp (bytes, prefix.data(), prefix.size()) == 0; }

private:
    const unsigned char* bytes;
    size_t count;
};

std::optional<Size> sizeOf (int64_t width, int64_t height)
{
    if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX)
        return std::nullopt;

    return Size { static_cast<int> (width), static_cast<int> (height) };
}

// The header chunk follows the signature directly.
std::optional<Size> pngSize (const ByteReader& in)
{
    if (! in.has (0, 24) || in.at (12) != 'I' || in.at (13) != 'H' || in.at (14) != 'D' || in.at (15) != 'R')
        return std::nullopt;

    return sizeOf (in.bigEndian32 (16), in.bigEndian32 (20));
}

bool isFrameMarker (unsigned char marker)
{
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

// The first frame header among the segments before the scan data.
std::optional<Size> jpegSize (const ByteReader& in)
{
    for (size_t position = 2; in.has (position, 4);)
    {
        if (in.at (position) != 0xff)
            return std::nullopt;

        const auto marker = in.at (position + 1);

        // Fill bytes before a marker.
        if (marker == 0xff)
        {
            ++position;
            continue;
        }

        // The scan, the end, or a marker without a length (which has no
        // place before the frame header): no size declared.
        if (marker == 0xda || marker == 0xd9 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8))
            return std::nullopt;

        const auto length = static_cast<size_t> (in.bigEndian16 (position + 2));

        if (isFrameMarker (marker))
            return in.has (position + 4, 5) ? sizeOf (in.bigEndian16 (position + 7), in.bigEndian16 (position + 5)) : std::nullopt;

        if (length < 2)
            return std::nullopt;

        position += 2 + length;
    }

    return std::nullopt;
}

// Only the formats whose decoders are the system's image libraries: the
// framework's own GIF decoder follows its codes through tables it never
// checks, whatever the size.
std::optional<Size> readSize (const ByteReader& in)
{
    if (in.startsWith ("\x89PNG\r\n\x1a\n"))
        return pngSize (in);

    if (in.startsWith ("\xff\xd8"))
        return jpegSize (in);

    return std::nullopt;
}
} // namespace

std::optional<PackPicture::Size> PackPicture::readDeclaredSize (const void* data, size_t size)
{
    return readSize ({ data, size });
}

juce::Image PackPicture::decode (const void* data, size_t size)
{
    const auto declared = readDeclaredSize (data, size);

    if (! declared.has_value() || declared->width > maximumSide || declared->height > maximumSide)
        return {};

    return juce::ImageFileFormat::loadFrom (data, size);
}
