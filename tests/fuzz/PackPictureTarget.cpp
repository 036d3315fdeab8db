#include "PackPictureTarget.h"

#include "PackPicture.h"

void PackPictureTarget::run (const uint8_t* data, size_t size)
{
    const auto declared = PackPicture::readDeclaredSize (data, size);
    const auto image = PackPicture::decode (data, size);

    if (! image.isValid())
        return;

    if (! declared.has_value() || image.getWidth() != declared->width || image.getHeight() != declared->height)
        fail ("a picture decoded at another size than its header declared");

    if (image.getWidth() > PackPicture::maximumSide || image.getHeight() > PackPicture::maximumSide)
        fail ("a picture decoded beyond the cap");
}

std::vector<std::string> PackPictureTarget::dictionary() const
{
    // Byte strings, NULs included.
    using namespace std::string_literals;
    return { "\x89PNG\r\n\x1a\n"s, "IHDR"s, "IDAT"s, "IEND"s, "\x00\x00\xff\xff"s, "\xff\xff\xff\xff"s, "\x00\x00\x10\x01"s, "\xff\xd8"s, "\xff\xc0\x00\x11\x08"s, "\xff\xc2"s, "\xff\xda"s, "\xff\xd9"s, "\xff\xff"s, "\xff\x00"s, "\xff\xc4"s, "\xff\xdb"s, "\xff\xfe"s, "\x01\x3f\x00"s, "PLTE"s, "tRNS"s, "zTXt"s, "GIF89a"s };
}
