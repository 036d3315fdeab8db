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
    bool isJpeg() const { return startsWith ("\xff\xd8"); }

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

// Markers the decoder passes over without a length: restarts and TEM.
bool isBareMarker (unsigned char marker)
{
    return marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7);
}

// Markers of segments the decoder reads or skips by their length before the
// frame header; any other marker there makes it give up.
bool isSegmentMarker (unsigned char marker)
{
    return marker == 0xc4 || marker == 0xcc || (marker >= 0xdb && marker <= 0xdd) || (marker >= 0xe0 && marker <= 0xef) || marker == 0xfe;
}

// Where the marker code after position lies, found as the decoder finds it:
// bytes up to the next 0xff are skipped, a run of 0xff is fill, and 0xff 0x00
// is no marker but skipped too.
std::optional<size_t> nextMarker (const ByteReader& in, size_t position)
{
    for (;;)
    {
        while (in.has (position, 1) && in.at (position) != 0xff)
            ++position;

        while (in.has (position, 1) && in.at (position) == 0xff)
            ++position;

        if (! in.has (position, 1))
            return std::nullopt;

        if (in.at (position) != 0x00)
            return position;

        ++position;
    }
}

// The decoder reads the frame header that comes first among the segments
// before the scan data, so that is the one whose size counts.
std::optional<Size> jpegSize (const ByteReader& in)
{
    for (auto position = nextMarker (in, 2); position.has_value(); position = nextMarker (in, *position))
    {
        const auto marker = in.at (*position);
        ++*position;

        if (isBareMarker (marker))
            continue;

        // A scan, the end or a second start before any frame: nothing is
        // decoded, and neither is anything the decoder does not know.
        if (! isFrameMarker (marker) && ! isSegmentMarker (marker))
            return std::nullopt;

        if (! in.has (*position, 2))
            return std::nullopt;

        const auto length = static_cast<size_t> (in.bigEndian16 (*position));

        if (isFrameMarker (marker))
            return in.has (*position, 7) ? sizeOf (in.bigEndian16 (*position + 5), in.bigEndian16 (*position + 3)) : std::nullopt;

        if (length < 2)
            return std::nullopt;

        *position += length;
    }

    return std::nullopt;
}

// Every scan the decoder reads starts with the bytes 0xff 0xda, so their
// count is at least the number of scans, however the data is laid out.
int jpegScanCountBound (const ByteReader& in)
{
    auto count = 0;

    for (size_t position = 0; in.has (position, 2); ++position)
        if (in.at (position) == 0xff && in.at (position + 1) == 0xda)
            ++count;

    return count;
}

// Only the formats whose decoders are the system's image libraries: the
// framework's own GIF decoder follows its codes through tables it never
// checks, whatever the size.
std::optional<Size> readSize (const ByteReader& in)
{
    if (in.startsWith ("\x89PNG\r\n\x1a\n"))
        return pngSize (in);

    if (in.isJpeg())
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
    const ByteReader in { data, size };
    const auto declared = readSize (in);

    if (! declared.has_value() || declared->width > maximumSide || declared->height > maximumSide)
        return {};

    // Each scan of a progressive picture is another pass over all of it.
    if (in.isJpeg() && jpegScanCountBound (in) > maximumScans)
        return {};

    return juce::ImageFileFormat::loadFrom (data, size);
}
