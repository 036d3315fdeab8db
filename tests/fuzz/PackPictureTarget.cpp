/*
 * Decodes fuzz bytes as a pack picture and, when an image comes out, checks that it has exactly
 * the size its header declared and no side above maximumSide.
 */
#include "PackPictureTarget.h"

#include "PackPicture.h"

void PackPictureTarget::run (const uint8_t* data, size_t size)
{
    const auto declared = PackPicture::readDeclaredSize (data, size);
    const auto image = PackPicture::decode (data, size);

    // A refused picture passes; only a decoded one is checked.
    if (! image.isValid())
        return;

    if (! declared.has_value() || image.getWidth() != declared->width || image.getHeight() != declared->height)
        fail ("a picture decoded at another size than its header declared");

    if (image.getWidth() > PackPicture::maximumSide || image.getHeight() > PackPicture::maximumSide)
        fail ("a picture decoded beyond the cap");
}
