// Pictures of folder packs that declare sizes the plug-in cannot afford:
// nothing is decoded from them (the pack shows without its picture), while
// ordinary pictures still decode.

#include "HostileInputSupport.h"
#include "PackPicture.h"

namespace
{
using namespace hostile_test;

TEST (HostilePackPicture, HugeDeclaredSizesDecodeNothing)
{
    for (const auto& [name, bytes] : fuzzInputs ("regressions", "pack-picture"))
    {
        SCOPED_TRACE (name);
        finishWithin (30.0, "decoding a pack picture", [&]
                      { EXPECT_FALSE (PackPicture::decode (bytes.data(), bytes.size()).isValid()); });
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
                                                { "jpeg-declaring-17000-square.jpg", 17000 } };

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

TEST (HostilePackPicture, OrdinaryPicturesStillDecode)
{
    const auto seeds = fuzzInputs ("corpus", "pack-picture");
    ASSERT_FALSE (seeds.empty());

    for (const auto& [name, bytes] : seeds)
    {
        SCOPED_TRACE (name);
        const auto size = PackPicture::readDeclaredSize (bytes.data(), bytes.size());
        const auto image = PackPicture::decode (bytes.data(), bytes.size());
        ASSERT_TRUE (size.has_value());
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), size->width);
        EXPECT_EQ (image.getHeight(), size->height);
    }
}
} // namespace
