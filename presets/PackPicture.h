#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <optional>

// A pack's picture from a folder: the framework's decoders allocate whatever
// size a header declares (a few hundred bytes can ask for gigabytes, and
// sizes near 65535 a side overflow their arithmetic), so the declared size
// is read first and nothing larger than maximumSide a side is decoded.
class PackPicture
{
public:
    // A pack picture is shown at a few hundred pixels.
    static constexpr int maximumSide = 4096;
    // An ordinary progressive JPEG has about ten scans; each one costs the
    // decoder a pass over the whole picture.
    static constexpr int maximumScans = 100;

    struct Size
    {
        int width = 0;
        int height = 0;
    };

    // The size a PNG or JPEG header declares, or nothing for anything else
    // (GIFs included: the framework's own GIF decoder trusts the codes it
    // reads whatever the size) or a header cut short.
    static std::optional<Size> readDeclaredSize (const void* data, size_t size);

    // The decoded picture, or an invalid image when the data declares no
    // size or a size beyond maximumSide a side, or (a JPEG) may hold more
    // than maximumScans scans.
    static juce::Image decode (const void* data, size_t size);
};
