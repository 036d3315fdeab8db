/*
 * Checks the footer's shape icons, both as paths and as painted pixels. The static createShapeIcon
 * is measured on its own: each shape's bounding box, codes outside 0..4, and a wide footer. The
 * flattened path of shape 1 is scanned for points outside the icon's sides. A painted footer is
 * then sampled for its fill, the icon's stroke, and the fainter colours once it is dimmed and
 * recoloured.
 */
#include "ui/look/CurveSequencerStepFooter.h"
#include "ui/look/UIColours.h"

#include <gtest/gtest.h>

namespace
{
// A footer 50 x 36: the icon spans rows 9 to 27 and is 25 wide (half the
// footer's width, narrower than 0.75 of its height), from x 12.5 to 37.5;
// the arcs' radius is 5.
constexpr float footerWidth = 50.0f;
constexpr float footerHeight = 36.0f;

// Gives the footer the 50 x 36 bounds that the icon numbers above assume, then paints it into a
// transparent image of the same size.
juce::Image paintFooter (CurveSequencerStepFooter& footer)
{
    footer.setBounds (0, 0, int (footerWidth), int (footerHeight));
    juce::Image image (juce::Image::ARGB, footer.getWidth(), footer.getHeight(), true);
    juce::Graphics g (image);
    footer.paintEntireComponent (g, true);
    return image;
}
} // namespace

TEST (CurveSequencerStepFooter, EachShapesIconSpansItsBox)
{
    // Shapes 0, 2 and 3 fill the 25 x 18 icon box. Shape 1 reaches 5 further left and right (7.5
    // to 42.5) but is only 10 high. Shape 4 grows by the arc radius of 5 on every side, to 35 x
    // 28.
    const struct
    {
        int32_t shape;
        juce::Rectangle<float> bounds;
    } cases[] = {
        { 0, { 12.5f, 9.0f, 25.0f, 18.0f } },
        { 1, { 7.5f, 13.0f, 35.0f, 10.0f } },
        { 2, { 12.5f, 9.0f, 25.0f, 18.0f } },
        { 3, { 12.5f, 9.0f, 25.0f, 18.0f } },
        { 4, { 7.5f, 4.0f, 35.0f, 28.0f } },
    };

    for (const auto& c : cases)
    {
        const auto bounds = CurveSequencerStepFooter::createShapeIcon (c.shape, footerWidth, footerHeight).getBounds();
        EXPECT_NEAR (bounds.getX(), c.bounds.getX(), 0.01f) << c.shape;
        EXPECT_NEAR (bounds.getY(), c.bounds.getY(), 0.01f) << c.shape;
        EXPECT_NEAR (bounds.getWidth(), c.bounds.getWidth(), 0.01f) << c.shape;
        EXPECT_NEAR (bounds.getHeight(), c.bounds.getHeight(), 0.01f) << c.shape;
    }

    // Codes outside 0..4 give an empty path.
    for (const auto shape : { -1, 5, 1000 })
        EXPECT_TRUE (CurveSequencerStepFooter::createShapeIcon (shape, footerWidth, footerHeight).isEmpty()) << shape;

    // A wide footer: the icon is 0.75 of the height wide, centred.
    const auto wide = CurveSequencerStepFooter::createShapeIcon (2, 200.0f, 36.0f).getBounds();
    // 0.75 x 36 = 27 is narrower than half of 200, so here the height limits the icon's width.
    EXPECT_FLOAT_EQ (wide.getWidth(), 27.0f);
    EXPECT_FLOAT_EQ (wide.getCentreX(), 100.0f);
}

// The half circles of the ramp icons bulge outwards: left of the left end,
// right of the right end.
TEST (CurveSequencerStepFooter, HalfCirclesBulgeAwayFromTheIcon)
{
    const auto icon = CurveSequencerStepFooter::createShapeIcon (1, footerWidth, footerHeight);
    juce::PathFlatteningIterator points (icon);
    auto leftOfIcon = 0, rightOfIcon = 0;

    while (points.next())
    {
        // 12 and 38 lie half a pixel outside the box's edges at 12.5 and 37.5, so only points on
        // the arcs are counted.
        leftOfIcon += points.x2 < 12.0f ? 1 : 0;
        rightOfIcon += points.x2 > 38.0f ? 1 : 0;
    }

    EXPECT_GT (leftOfIcon, 0);
    EXPECT_GT (rightOfIcon, 0);
}

TEST (CurveSequencerStepFooter, FillsWithItsColourAndStrokesTheIconWhite)
{
    CurveSequencerStepFooter footer;
    footer.shape = 0;
    auto image = paintFooter (footer);

    EXPECT_EQ (image.getPixelAt (2, 2), UIColours::accent);
    // Column 12 covers the icon's left edge at x 12.5; row 18 is halfway down rows 9 to 27.
    EXPECT_EQ (image.getPixelAt (12, 18), UIColours::white) << "the hold icon's left side";
    EXPECT_GT (image.getPixelAt (25, 9).getRed(), 100) << "its top, half in row 9 (the accent has no red)";
    EXPECT_EQ (image.getPixelAt (25, 18), UIColours::accent) << "inside the icon";

    footer.dimmed = true;
    footer.colour = UIColours::orange;
    image = paintFooter (footer);
    const auto dimmedFill = UIColours::orange.withAlpha (static_cast<uint8_t> (0x33));
    EXPECT_EQ (image.getPixelAt (2, 2).getAlpha(), 0x33);
    EXPECT_EQ (image.getPixelAt (2, 2).getRed(), dimmedFill.getRed());
    EXPECT_GT (image.getPixelAt (12, 18).getAlpha(), 0x66) << "a fainter icon over the faint fill";
    EXPECT_LT (image.getPixelAt (12, 18).getAlpha(), 0xff);
}
