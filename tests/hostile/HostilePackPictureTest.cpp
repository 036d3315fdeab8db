// Pictures of folder packs that the plug-in cannot afford or the decoders
// cannot read: nothing is decoded from them (the pack shows without its
// picture) and nothing crashes, while ordinary pictures still decode and
// parts of a picture nothing shows cost no work.

#include "HostileInputSupport.h"
#include "PackPicture.h"

#include <zlib.h>

#include <atomic>
#include <dlfcn.h>

namespace
{
using namespace hostile_test;
using namespace std::string_literals;

// Bytes zlib has inflated in this process: standing in for zlib's inflate
// (the system libpng calls it through the dynamic linker) shows how much a
// picture's compressed chunks cost the decoder, whatever the machine's load.
std::atomic<uint64_t> inflatedBytes { 0 };
} // namespace

extern "C" int inflate (z_streamp stream, int flush)
{
    using Inflate = int (*) (z_streamp, int);
    static const auto zlibInflate = reinterpret_cast<Inflate> (dlsym (RTLD_NEXT, "inflate"));

    const auto before = stream->total_out;
    const auto result = zlibInflate (stream, flush);
    inflatedBytes += stream->total_out - before;
    return result;
}

namespace
{
std::string bigEndian32 (uint32_t value)
{
    return { static_cast<char> (value >> 24), static_cast<char> (value >> 16), static_cast<char> (value >> 8), static_cast<char> (value) };
}

std::string pngChunk (const std::string& type, const std::string& data)
{
    const auto typeAndData = type + data;
    const auto checksum = crc32 (0, reinterpret_cast<const Bytef*> (typeAndData.data()), static_cast<uInt> (typeAndData.size()));
    return bigEndian32 (static_cast<uint32_t> (data.size())) + typeAndData + bigEndian32 (static_cast<uint32_t> (checksum));
}

std::string deflated (const std::string& data)
{
    std::string out (compressBound (static_cast<uLong> (data.size())), '\0');
    auto size = static_cast<uLongf> (out.size());
    EXPECT_EQ (compress2 (reinterpret_cast<Bytef*> (out.data()), &size, reinterpret_cast<const Bytef*> (data.data()), static_cast<uLong> (data.size()), 9), Z_OK);
    out.resize (size);
    return out;
}

// A 16 x 16 RGB picture followed by text chunks: each inflates to nearly
// libpng's 8 MB limit for one chunk, and together they fill the 4 MB a pack
// picture may have.
std::string pngWithCompressedText()
{
    std::string rows;

    for (int y = 0; y < 16; ++y)
    {
        rows += '\0';

        for (int x = 0; x < 16; ++x)
            rows += { static_cast<char> (x * 16), static_cast<char> (y * 16), '\x80' };
    }

    auto png = "\x89PNG\r\n\x1a\n"s + pngChunk ("IHDR", bigEndian32 (16) + bigEndian32 (16) + "\x08\x02\x00\x00\x00"s) + pngChunk ("IDAT", deflated (rows));
    const auto text = pngChunk ("zTXt", "note\0\0"s + deflated (std::string (7900000, 'a')));

    while (png.size() + text.size() + 12 < 4 * 1024 * 1024)
        png += text;

    return png + pngChunk ("IEND", {});
}

// A progressive 16 x 16 grey JPEG of all zeros: one DC scan, then scans of
// the AC band, each coding every block as one end-of-band.
std::string progressiveJpeg (int scans)
{
    const auto segment = [] (char marker, const std::string& payload)
    {
        const auto length = payload.size() + 2;
        return "\xff"s + marker + static_cast<char> (length >> 8) + static_cast<char> (length) + payload;
    };

    const auto oneCodeOfLengthOne = "\x01"s + std::string (15, '\0');
    const auto blocks = "\x0f"s; // four one-bit codes, then padding

    auto jpeg = "\xff\xd8"s + segment ('\xdb', '\0' + std::string (64, '\x01'))
                + segment ('\xc2', "\x08\x00\x10\x00\x10\x01\x01\x11\x00"s)
                + segment ('\xc4', '\0' + oneCodeOfLengthOne + '\0')
                + segment ('\xc4', '\x10' + oneCodeOfLengthOne + '\0')
                + segment ('\xda', "\x01\x01\x00\x00\x00\x00"s) + blocks;

    for (int i = 1; i < scans; ++i)
        jpeg += segment ('\xda', "\x01\x01\x00\x01\x3f\x00"s) + blocks;

    return jpeg + "\xff\xd9";
}

juce::Image decode (const std::string& bytes)
{
    return PackPicture::decode (bytes.data(), bytes.size());
}

TEST (HostilePackPicture, HostilePicturesDecodeNothing)
{
    for (const auto& input : fuzzInputs ("regressions", "pack-picture"))
    {
        SCOPED_TRACE (input.first);
        finishWithin (30.0, "decoding a pack picture", [&]
                      { EXPECT_FALSE (decode (input.second).isValid()); });
    }
}

TEST (HostilePackPicture, DeclaredSizesAreReadFromTheHeader)
{
    const auto inputs = fuzzInputs ("regressions", "pack-picture");
    const auto declared = [&inputs] (const std::string& name)
    {
        for (const auto& [inputName, bytes] : inputs)
            if (inputName == name)
                return PackPicture::readDeclaredSize (bytes.data(), bytes.size());

        ADD_FAILURE() << "no input " << name;
        return std::optional<PackPicture::Size>();
    };

    const std::pair<const char*, int> cases[] { { "png-declaring-65535-square.png", 65535 },
                                                { "png-declaring-20000-square.png", 20000 },
                                                { "jpeg-declaring-17000-square.jpg", 17000 },
                                                { "jpeg-stuffing-before-the-real-frame.jpg", 20000 } };

    for (const auto& [name, side] : cases)
    {
        SCOPED_TRACE (name);
        const auto size = declared (name);
        ASSERT_TRUE (size.has_value());
        EXPECT_EQ (size->width, side);
        EXPECT_EQ (size->height, side);
    }

    EXPECT_FALSE (declared ("gif-declaring-65535-square.gif").has_value()) << "GIFs are not decoded at all";
    EXPECT_FALSE (PackPicture::readDeclaredSize ("\x89PNG\r\n\x1a\n", 8).has_value()) << "a header cut short";
    EXPECT_FALSE (PackPicture::readDeclaredSize (nullptr, 100).has_value());
}

// The JPEG decoder finds markers past fill bytes, stuffing and stray bytes,
// and reads the first frame header it meets that way; the size check must
// read the same one, or refuse.
TEST (HostilePackPicture, JpegSizeIsTheFrameTheDecoderReads)
{
    const auto start = "\xff\xd8"s;
    const auto frame = "\xff\xc0\x00\x11\x08\x00\x30\x00\x20\x03\x01\x11\x00\x02\x11\x01\x03\x11\x01"s; // 32 x 48
    const auto smallFrame = "\xff\xc0\x00\x11\x08\x00\x10\x00\x10\x03\x01\x11\x00\x02\x11\x01\x03\x11\x01"s;
    const auto comment = "\xff\xfe\x00\x04"s + "ab";

    const std::tuple<const char*, std::string, std::optional<int>> cases[] {
        { "plain", start + comment + frame, 32 },
        { "fill bytes before markers", start + "\xff\xff\xff"s + comment + "\xff\xff"s + frame, 32 },
        { "stuffing after the start", start + "\xff\x00"s + comment + frame, 32 },
        { "stuffing whose next bytes read as a length into a comment", start + "\xff\x00\x00\x06"s + "\xff\xfe\x00\x15"s + smallFrame + frame, 32 },
        { "stray bytes between segments", start + comment + "stray" + "\xff\x00"s + frame, 32 },
        { "a restart marker before the frame", start + "\xff\xd3"s + frame, 32 },
        { "a scan before any frame", start + "\xff\xda\x00\x02"s + frame, std::nullopt },
        { "a second start", start + start + frame, std::nullopt },
        { "a marker the decoder does not know", start + "\xff\x02\x00\x02"s + frame, std::nullopt },
        { "a segment length below its own two bytes", start + "\xff\xfe\x00\x01"s + frame, std::nullopt },
        { "a segment running past the end", start + "\xff\xfe\x40\x00"s + frame, std::nullopt },
        { "nothing but stuffing and fill", start + "\xff\x00\xff\xff\xff"s, std::nullopt },
    };

    for (const auto& [what, bytes, width] : cases)
    {
        SCOPED_TRACE (what);
        const auto size = PackPicture::readDeclaredSize (bytes.data(), bytes.size());
        ASSERT_EQ (size.has_value(), width.has_value());

        if (size.has_value())
        {
            EXPECT_EQ (size->width, *width);
            EXPECT_EQ (size->height, 48);
        }
    }
}

TEST (HostilePackPicture, ProgressivePicturesOfTooManyScansDecodeNothing)
{
    const auto allowed = progressiveJpeg (PackPicture::maximumScans);
    const auto image = decode (allowed);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 16);

    EXPECT_FALSE (decode (progressiveJpeg (PackPicture::maximumScans + 1)).isValid());

    // Scan markers anywhere count: a scan hidden from the size check is
    // still one the decoder reads.
    EXPECT_FALSE (decode ("\xff\xd8\xff\xfe\x00\x04\xff\xda"s + allowed.substr (2)).isValid());
}

TEST (HostilePackPicture, TextChunksAreNotDecompressed)
{
    const auto ordinary = fuzzInputs ("corpus", "pack-picture");
    const auto gradient = std::find_if (ordinary.begin(), ordinary.end(), [] (const auto& input)
                                        { return input.first == "gradient-64.png"; });
    ASSERT_NE (gradient, ordinary.end());

    // The counter sees what libpng inflates: the picture's own data.
    auto before = inflatedBytes.load();
    ASSERT_TRUE (decode (gradient->second).isValid());
    EXPECT_GE (inflatedBytes - before, 64u * (64u * 3u + 1u));

    const auto png = pngWithCompressedText();
    ASSERT_GT (png.size(), 4000000u);

    before = inflatedBytes.load();
    const auto image = decode (png);
    const auto inflated = inflatedBytes - before;

    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 16);
    EXPECT_EQ (image.getHeight(), 16);
    EXPECT_LT (inflated, 64u * 1024u) << "the text chunks were inflated";
}

TEST (HostilePackPicture, OrdinaryPicturesStillDecode)
{
    const auto seeds = fuzzInputs ("corpus", "pack-picture");
    ASSERT_FALSE (seeds.empty());

    for (const auto& [name, bytes] : seeds)
    {
        SCOPED_TRACE (name);
        const auto size = PackPicture::readDeclaredSize (bytes.data(), bytes.size());
        const auto image = decode (bytes);
        ASSERT_TRUE (size.has_value());
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), size->width);
        EXPECT_EQ (image.getHeight(), size->height);
    }
}
} // namespace
