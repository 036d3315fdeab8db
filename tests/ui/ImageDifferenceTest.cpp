/*
 * Tests ImageDifference, which compares a drawn image with a reference pixel by pixel under a
 * per-channel tolerance, counts and bounds the changed pixels, and builds a picture that marks
 * them. Inputs are solid ARGB images with one pixel or a small rectangle changed.
 */
#include "ImageDifference.h"

#include <gtest/gtest.h>

namespace
{
// The image is cleared to transparent by its constructor, then filled solid.
juce::Image filled (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics (image).fillAll (colour);
    return image;
}

const juce::Colour grey { 0xff404040 };
} // namespace

// One pixel of a grey image changed by a chosen amount in one channel: it
// counts exactly when the change exceeds the tolerance.
TEST (ImageDifference, APixelCountsWhenAChannelMovesBeyondTheTolerance)
{
    struct Case
    {
        const char* what;
        juce::Colour changed;
        int expectedPixels;
    };
    // With tolerance 3, a red channel moved from 0x40 to 0x43 stays within it and 0x44 goes beyond
    // it. A drop in a channel counts the same as a rise, and alpha counts as a channel too.
    const Case cases[] = {
        { "unchanged", grey, 0 },
        { "red by the tolerance", juce::Colour (0xff434040), 0 },
        { "red beyond it", juce::Colour (0xff444040), 1 },
        { "blue down beyond it", juce::Colour (0xff40403c), 1 },
        { "alpha only", juce::Colour (0xf0404040), 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto reference = filled (20, 10, grey);
        auto drawn = reference.createCopy();
        drawn.setPixelAt (7, 3, c.changed);

        const ImageDifference difference (drawn, reference, 3);
        ASSERT_TRUE (difference.sizesMatch());
        EXPECT_EQ (difference.getChangedPixels(), c.expectedPixels);
        if (c.expectedPixels > 0)
            EXPECT_EQ (difference.getChangedArea(), juce::Rectangle<int> (7, 3, 1, 1));
    }
}

TEST (ImageDifference, ThePictureMarksTheChangedPixelsOverTheFadedDrawing)
{
    const auto reference = filled (30, 20, juce::Colours::white);
    auto drawn = reference.createCopy();
    juce::Graphics g (drawn);
    g.setColour (juce::Colours::black);
    g.fillRect (10, 5, 4, 3);

    const ImageDifference difference (drawn, reference, 3);
    EXPECT_EQ (difference.getChangedPixels(), 12);
    EXPECT_EQ (difference.getChangedArea(), juce::Rectangle<int> (10, 5, 4, 3));
    // Black against white moves every colour channel by the full 255.
    EXPECT_EQ (difference.getLargestChannelChange(), 255);

    const auto picture = difference.createPicture();
    ASSERT_EQ (picture.getBounds(), drawn.getBounds());
    // A changed pixel shows in exactly this colour, while an unchanged white one shows as dark
    // grey.
    EXPECT_EQ (picture.getPixelAt (11, 6), juce::Colour (0xffff00ff));
    EXPECT_EQ (picture.getPixelAt (0, 0), juce::Colour (0xff404040));
}

TEST (ImageDifference, ImagesOfDifferentSizesOrNoneAreNeverAMatch)
{
    const auto reference = filled (20, 10, grey);
    for (const auto& drawn : { filled (20, 11, grey), filled (19, 10, grey), juce::Image() })
    {
        // Even a tolerance of 255 cannot make images of different sizes, or an invalid image,
        // count as a match.
        const ImageDifference difference (drawn, reference, 255);
        EXPECT_FALSE (difference.sizesMatch());
        EXPECT_FALSE (difference.createPicture().isValid());
    }
}
