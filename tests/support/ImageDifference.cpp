/*
 * Measures how far a drawn image is from a reference once both are converted to ARGB. The
 * constructor compares only when both images are valid and have equal bounds; compare then fills
 * the changed-pixel count, the largest channel change and the bounding box of changed pixels in
 * one pass. createPicture repeats the same per-pixel measure and tolerance to paint a diagnostic
 * image, so its magenta pixels are exactly the ones counted.
 */
#include "ImageDifference.h"

#include <algorithm>
#include <cstdlib>

namespace
{
int largestChannelChange (juce::PixelARGB a, juce::PixelARGB b)
{
    // Gives 0 to 255; for example (255,10,20,30) against (255,12,20,25) gives 5, from the blue
    // channel.
    return std::max ({ std::abs (a.getAlpha() - b.getAlpha()),
                       std::abs (a.getRed() - b.getRed()),
                       std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()) });
}

// Straight (not premultiplied) ARGB, whatever format the image came in.
juce::Image asARGB (const juce::Image& image)
{
    // An invalid image passes through unchanged, which makes sameSize false.
    return image.isValid() ? image.convertedToFormat (juce::Image::ARGB) : image;
}

juce::PixelARGB pixelAt (const juce::Image::BitmapData& data, int x, int y)
{
    return data.getPixelColour (x, y).getPixelARGB();
}
} // namespace

ImageDifference::ImageDifference (const juce::Image& drawnImage, const juce::Image& referenceImage, int channelTolerance)
    : drawn (asARGB (drawnImage))
    , reference (asARGB (referenceImage))
    , tolerance (channelTolerance)
    , sameSize (drawn.isValid() && reference.isValid() && drawn.getBounds() == reference.getBounds())
{
    if (sameSize)
        compare();
}

double ImageDifference::getChangedShare() const noexcept
{
    // An empty image would divide by zero, so it reports 1 as differing sizes do; 50 changed
    // pixels in 100 by 100 give 0.005.
    return sameSize && ! drawn.getBounds().isEmpty() ? double (changedPixels) / double (drawn.getWidth() * drawn.getHeight()) : 1.0;
}

void ImageDifference::compare()
{
    const juce::Image::BitmapData a (drawn, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData b (reference, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
        {
            const auto change = largestChannelChange (pixelAt (a, x, y), pixelAt (b, x, y));
            largestChange = std::max (largestChange, change);
            // A change equal to the tolerance still counts as unchanged, although largestChange
            // has already recorded it.
            if (change <= tolerance)
                continue;
            ++changedPixels;
            const juce::Rectangle<int> pixel (x, y, 1, 1);
            // The empty start is replaced rather than joined, so the box never stretches to the
            // origin.
            changedArea = changedArea.isEmpty() ? pixel : changedArea.getUnion (pixel);
        }
}

juce::Image ImageDifference::createPicture() const
{
    if (! sameSize)
        return {};

    juce::Image picture (juce::Image::ARGB, drawn.getWidth(), drawn.getHeight(), true);
    const juce::Image::BitmapData a (drawn, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData b (reference, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData out (picture, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
        {
            const auto change = largestChannelChange (pixelAt (a, x, y), pixelAt (b, x, y));
            const auto faded = juce::Colours::black.overlaidWith (a.getPixelColour (x, y)).withMultipliedBrightness (0.25f);
            // Changed pixels go from half to full magenta as the change rises: a change of 255
            // gives 1.0, a change of 51 gives 0.6.
            const auto brightness = 0.5f + 0.5f * static_cast<float> (change) / 255.0f;
            out.setPixelColour (x, y, change > tolerance ? juce::Colour::fromFloatRGBA (brightness, 0.0f, brightness, 1.0f) : faded);
        }
    return picture;
}
