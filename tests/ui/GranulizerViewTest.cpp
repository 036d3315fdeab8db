/*
 * Tests the granulizer view's drawing pieces. These are the perspective projection that maps a 3D
 * point to view coordinates, the floor grid background built from it, the grain layer that turns
 * each Grain into a streak with a thickness and a colour, and the container that stacks the grain
 * layer over the grid below a title. Each drawing test runs at scale 1 and 1.5 through
 * ScopedScale, which holds the UI scale for the loop body. Painted images come from
 * ButtonPainting::paint and are checked pixel by pixel. Geometry is also read directly from the
 * components' public results: gridPath, streakOf and envelopeOf.
 */
#include "ButtonPainting.h"
#include "ContainerTestSupport.h"
#include "KitCompressorPainting.h"

#include "ui/containers/ContainerLayout.h"
#include "ui/containers/kit/GranulizerViewContainer.h"
#include "ui/look/UIColours.h"
#include "ui/look/UIScale.h"
#include "ui/look/kit/GrainsComponent.h"
#include "ui/look/kit/GranulizerProjection.h"
#include "ui/look/kit/GranulizerViewBackground.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ContainerTestSupport;
using ButtonPainting::ScopedScale;
using KitCompressorPainting::lineNear;

namespace
{
// NaN and infinity are fed in to check that projection, clipping and streak building reject values
// that are not finite numbers.
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

// A grain in the middle of the view, at the nearest depth, in the middle of
// its life.
Grain centredGrain()
{
    // Tests start from this grain and change only the fields they probe; pan 0 puts the start of
    // its streak on the vertical centre line of the view.
    Grain grain;
    grain.depth = 0.0f;
    grain.travel = 10000.0f;
    grain.pan = 0.0f;
    grain.colourIndex = 1;
    grain.height = 0.5f;
    grain.size = 1.0f;
    grain.phase = 0.5f;
    return grain;
}

// True when every pixel in row y is fully transparent; an image of zero width counts as empty.
bool rowIsEmpty (const juce::Image& image, int y)
{
    for (int x = 0; x < image.getWidth(); ++x)
        if (image.getPixelAt (x, y).getAlpha() != 0)
            return false;
    return true;
}
} // namespace

TEST (GranulizerProjection, ProjectsThroughTheCentreAndGivesNoPlaceAtOrBehindTheEye)
{
    // A world point and the view position expected for it in a 200 by 100 view; (-1, -1) marks a
    // point that gets no place.
    struct Case
    {
        float x, y, z;
        juce::Point<float> expected;
    };
    // The expected values follow x' = (x / z + 1) / 2 * width and y' = (1 - (y / z + 1) / 2) *
    // height. For example (-1, -1, 2) gives (0.5 * 200, 0.75 * 100) = (50, 75). Points at depth
    // zero or behind it, or with a coordinate that is not finite, all give (-1, -1).
    const Case cases[] = {
        { 0.0f, 0.0f, 1.0f, { 100.0f, 50.0f } },
        { 1.0f, 1.0f, 1.0f, { 200.0f, 0.0f } },
        { -1.0f, -1.0f, 2.0f, { 50.0f, 75.0f } },
        // The grid's nearest corner: 20.5 heights down.
        { 3.0f, -4.0f, 0.1f, { 3100.0f, 2050.0f } },
        { 1.0f, 1.0f, 0.0f, { -1.0f, -1.0f } },
        { 0.0f, 0.0f, 0.0f, { -1.0f, -1.0f } },
        { 1.0f, 1.0f, -2.0f, { -1.0f, -1.0f } },
        { 1.0f, 1.0f, notANumber, { -1.0f, -1.0f } },
        { infinity, 0.0f, 1.0f, { -1.0f, -1.0f } },
    };
    for (const auto& c : cases)
    {
        const auto p = GranulizerProjection::project (c.x, c.y, c.z, 200.0f, 100.0f);
        EXPECT_NEAR (p.x, c.expected.x, 0.01f) << c.x << ", " << c.y << ", " << c.z;
        EXPECT_NEAR (p.y, c.expected.y, 0.01f) << c.x << ", " << c.y << ", " << c.z;
    }

    // Streaks are cut where they reach the eye; wholly behind it, or not
    // numbers, nothing is left.
    float from = 0.1f, to = -0.9f;
    // clipToVisibleDepth edits its arguments in place. A streak from 0.1 to -0.9 keeps its far
    // end, has its near end moved up to nearestDepth, and returns true. A streak from -1 to 0, or
    // one with a NaN end, returns false.
    EXPECT_TRUE (GranulizerProjection::clipToVisibleDepth (from, to));
    EXPECT_EQ (from, 0.1f);
    EXPECT_EQ (to, GranulizerProjection::nearestDepth);
    from = -1.0f, to = 0.0f;
    EXPECT_FALSE (GranulizerProjection::clipToVisibleDepth (from, to));
    from = 1.0f, to = notANumber;
    EXPECT_FALSE (GranulizerProjection::clipToVisibleDepth (from, to));
}

TEST (GranulizerViewBackground, DrawsAFloorGridBelowTheHorizonClippedToTheViewAtBothScales)
{
    // Both ratios size the component in scaled pixels, 300 by 200 at 1x and 450 by 300 at 1.5x, so
    // the same proportions are checked at each scale.
    for (const auto ratio : { 1.0f, 1.5f })
    {
        ScopedScale scale (ratio);
        GranulizerViewBackground grid;
        const auto w = static_cast<int> (300.0f * ratio);
        const auto h = static_cast<int> (200.0f * ratio);
        grid.setBounds (0, 0, w, h);
        // The grid path is empty until the first paint, which builds it for the current size.
        EXPECT_TRUE (grid.gridPath.isEmpty());
        const auto image = ButtonPainting::paint (grid);

        // Its nearest ends lie 20.5 heights down, far outside the view.
        EXPECT_NEAR (grid.gridPath.getBounds().getBottom(), 20.5f * static_cast<float> (h), 0.01f * static_cast<float> (h)) << ratio;
        // The farthest cross line at 9/14 of the height; nothing above it.
        const auto horizon = static_cast<int> (static_cast<float> (h) * 9.0f / 14.0f);
        // Rows above horizon - 1 must be empty; the row just above the line is left unchecked so
        // anti-aliasing of the line may touch it. At 1x the horizon is int(200 * 9 / 14) = 128.
        for (int y = 0; y < horizon - 1; ++y)
            ASSERT_TRUE (rowIsEmpty (image, y)) << y << ", scale " << ratio;
        int drawn = 0;
        for (int x = 0; x < w; ++x)
            drawn += image.getPixelAt (x, horizon).getAlpha() > 0 || image.getPixelAt (x, horizon + 1).getAlpha() > 0 ? 1 : 0;
        EXPECT_EQ (drawn, w) << ratio;
        // The middle line runs straight down the centre, in the darkened
        // accent.
        const auto centre = image.getPixelAt (w / 2, h - 10);
        EXPECT_GT (centre.getAlpha(), 0) << ratio;
        EXPECT_TRUE (KitCompressorPainting::sameHue (centre, GranulizerViewBackground::gridColour(), 4)) << centre.toDisplayString (true);
        // The grid colour is pinned to this exact RGB value, while the sameHue check above
        // compares the painted pixel with a tolerance of 4.
        EXPECT_EQ (GranulizerViewBackground::gridColour(), juce::Colour (0, 131, 177));

        // A new size builds the grid anew.
        grid.setBounds (0, 0, w / 2, h);
        // setBounds with a new size discards the built path, so the next paint rebuilds it at the
        // new size.
        EXPECT_TRUE (grid.gridPath.isEmpty());
    }

    // A component never given bounds paints without building any grid.
    GranulizerViewBackground empty;
    ButtonPainting::paint (empty);
    EXPECT_TRUE (empty.gridPath.isEmpty());
}

TEST (GrainsComponent, AGrainSwellsWithItsEnvelopeAndFadesWithItsDepthAtBothScales)
{
    struct Case
    {
        // The grain inputs under test, followed by the envelope and alpha expected for them.
        float phase, travel, envelopeShape, depth;
        float envelope, alpha;
    };
    // The envelope runs from -1 to 1 and thickness is (envelope + 1) * size * 3 *
    // scaledLineWidth(). With size 2, an envelope of -1 gives no thickness and one of 0 gives 6
    // line widths. Alpha falls with depth: 0.5 at depth 50000, 0 at 100000, and still 0 beyond.
    const Case cases[] = {
        // No travel: rise and fall over half the life each.
        { 0.0f, 0.0f, 1.0f, 0.0f, -1.0f, 1.0f },
        { 0.25f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f },
        { 0.5f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f },
        { 1.0f, 0.0f, 1.0f, 0.0f, -1.0f, 1.0f },
        // A long travel and a steep shape: an attack of 1/22 of the life.
        { 1.0f / 44.0f, 2000.0f, 1.0f, 0.0f, 0.0f, 1.0f },
        { 0.1f, 8000.0f, 1.0f, 0.0f, 1.0f, 1.0f },
        { 0.5f, 2000.0f, 1.0f, 50000.0f, 1.0f, 0.5f },
        { 0.5f, 2000.0f, 1.0f, 100000.0f, 1.0f, 0.0f },
        { 0.5f, 2000.0f, 1.0f, 500000.0f, 1.0f, 0.0f },
    };
    for (const auto ratio : { 1.0f, 1.5f })
    {
        ScopedScale scale (ratio);
        GrainsComponent grains;
        grains.setBounds (0, 0, 300, 200);
        for (const auto& c : cases)
        {
            auto grain = centredGrain();
            grain.phase = c.phase;
            grain.travel = c.travel;
            grain.envelopeShape = c.envelopeShape;
            grain.depth = c.depth;
            grain.size = 2.0f;
            EXPECT_NEAR (GrainsComponent::envelopeOf (grain), c.envelope, 1.0e-5f) << c.phase << ", " << c.travel;
            const auto streak = grains.streakOf (grain);
            // Every case here is a drawable grain, so streakOf must give a streak even when its
            // thickness or alpha is zero.
            ASSERT_TRUE (streak.has_value());
            // scaledLineWidth is read inside the ScopedScale, so the expected thickness follows
            // the current ratio.
            EXPECT_NEAR (streak->thickness, (c.envelope + 1.0f) * 2.0f * 3.0f * scaledLineWidth(), 1.0e-4f) << c.phase << ", scale " << ratio;
            EXPECT_NEAR (streak->colour.getFloatAlpha(), c.alpha, 0.01f) << c.depth;
        }
    }
}

TEST (GrainsComponent, DrawsEachGrainAsAStreakIntoTheDepthAndAWhiteOutline)
{
    for (const auto ratio : { 1.0f, 1.5f })
    {
        ScopedScale scale (ratio);
        GrainsComponent grains;
        // The grain layer is not opaque, so the grid beneath it shows through wherever no grain is
        // drawn.
        EXPECT_FALSE (grains.isOpaque());
        grains.setBounds (0, 0, 300, 200);
        auto grain = centredGrain();
        grain.size = 2.0f;
        grains.grains.push_back (grain);
        // From depth 0.1 to 0.6: from 0.45 to 0.4917 of the height, in green.
        const auto streak = grains.streakOf (grain);
        ASSERT_TRUE (streak.has_value());
        // At depth 0.1 the near end's height gives 200 * (1 - (0.1 + 1) / 2) = 90, and pan 0 keeps
        // it at x 150.
        EXPECT_EQ (streak->from, juce::Point<float> (150.0f, 90.0f));
        EXPECT_NEAR (streak->to.y, 200.0f * (1.0f - (0.01f / 0.6f + 1.0f) / 2.0f), 1.0e-3f);
        const auto image = ButtonPainting::paint (grains);
        // Row 94 lies between the streak's ends at 90 and about 98.3, so its centre column is
        // green.
        EXPECT_TRUE (ButtonPainting::pixelIs (image, { 150.0f, 94.0f }, UIColours::green)) << ratio;
        // A point 90 percent of the half-thickness out from the centre is still green within a
        // tolerance of 40. A full thickness out, checked next, is transparent, which bounds the
        // streak's width.
        EXPECT_TRUE (ButtonPainting::pixelIs (image, { 150.0f + 0.9f * streak->thickness / 2.0f, 94.0f }, UIColours::green, 40)) << ratio;
        EXPECT_EQ (image.getPixelAt (150 + static_cast<int> (streak->thickness), 94).getAlpha(), 0) << ratio;

        // The outline is a whole number of pixels wide.
        EXPECT_TRUE (ButtonPainting::pixelIs (image, { 150.0f, 0.0f }, UIColours::white)) << ratio;
        // The white outline fills row 0 and leaves row 1 untouched, so its width is rounded to
        // whole pixels at both scales.
        EXPECT_EQ (image.getPixelAt (150, 1).getAlpha(), 0) << ratio;

        // A reverse grain flies towards the eye: nearer, so farther from the
        // centre (this one a little above eye level).
        grain.reverse = true;
        // With reverse set and depth 5000, the grain yields the same two ends as the forward
        // grain, swapped, so its streak runs from the far point back to the near one.
        grain.depth = 5000.0f;
        const auto towards = grains.streakOf (grain);
        ASSERT_TRUE (towards.has_value());
        EXPECT_EQ (towards->from, streak->to);
        EXPECT_EQ (towards->to, streak->from);
    }
}

TEST (GrainsComponent, GrainsThroughTheEyeAreCutAndGrainsItCannotDrawAreLeftOut)
{
    // One component serves every case here; streakOf depends on its bounds of 300 by 200.
    GrainsComponent grains;
    grains.setBounds (0, 0, 300, 200);

    // Reverse, travelling through the eye: drawn up to the nearest depth,
    // on its own side of the view (never mirrored, never infinite).
    auto through = centredGrain();
    through.reverse = true;
    through.travel = 20000.0f;
    through.phase = 1.0f;
    through.pan = 0.5f;
    // With phase 1 and travel 20000, the reverse grain would pass the eye. Its near end is clipped
    // to nearestDepth instead of being projected through zero depth.
    const auto streak = grains.streakOf (through);
    ASSERT_TRUE (streak.has_value());
    EXPECT_TRUE (std::isfinite (streak->to.x) && std::isfinite (streak->to.y));
    EXPECT_GT (streak->to.x, 150.0f);
    // Pan 0.5 enters the expected x as 0.05 over nearestDepth, the projection at the clipped
    // depth, which puts the end right of the centre at 150.
    EXPECT_NEAR (streak->to.x, (0.05f / GranulizerProjection::nearestDepth + 1.0f) / 2.0f * 300.0f, 0.5f);

    // A negative travel is none: the grain stays where it starts.
    auto still = centredGrain();
    still.travel = -100.0f;
    const auto stillStreak = grains.streakOf (still);
    ASSERT_TRUE (stillStreak.has_value());
    EXPECT_EQ (stillStreak->from, stillStreak->to);
    // Without travel, phase 0.5 is the envelope's peak of 1.
    EXPECT_EQ (GrainsComponent::envelopeOf (still), 1.0f);

    // Starting behind the eye altogether: nothing.
    auto behind = centredGrain();
    behind.depth = -5000.0f;
    behind.reverse = true;
    // A reverse grain starting at depth -5000 has no part ahead of the eye, so streakOf gives
    // nothing.
    EXPECT_FALSE (grains.streakOf (behind).has_value());

    // Each Broken names one field change that leaves a grain undrawable.
    struct Broken
    {
        const char* what;
        std::function<void (Grain&)> spoil;
    };
    const std::vector<Broken> broken {
        { "colour index past the list", [] (Grain& g)
          { g.colourIndex = 4; } },
        { "negative colour index", [] (Grain& g)
          { g.colourIndex = -1; } },
        { "phase not a number", [] (Grain& g)
          { g.phase = notANumber; } },
        { "infinite size", [] (Grain& g)
          { g.size = infinity; } },
        { "pan far outside", [] (Grain& g)
          { g.pan = 1.0e30f; } },
        { "travel not a number", [] (Grain& g)
          { g.travel = notANumber; } },
        { "depth not a number", [] (Grain& g)
          { g.depth = notANumber; } },
    };
    for (const auto& b : broken)
    {
        auto grain = centredGrain();
        b.spoil (grain);
        // streakOf refuses each broken grain, which then joins the list to be painted.
        EXPECT_FALSE (grains.streakOf (grain).has_value()) << b.what;
        grains.grains.push_back (grain);
    }
    grains.grains.push_back (through);
    // There is no expectation here. The broken grains plus the clipped one are painted at zero
    // size, at 3 by 1 and at full size, and the test passes when painting completes.
    for (const auto& bounds : { juce::Rectangle<int> (0, 0, 0, 0), juce::Rectangle<int> (0, 0, 3, 1), juce::Rectangle<int> (0, 0, 300, 200) })
    {
        grains.setBounds (bounds);
        ButtonPainting::paint (grains);
    }
}

TEST (GranulizerViewContainer, StacksTheGrainsOverTheGridUnderTheTitleAndDrawsNothingItself)
{
    for (const auto ratio : { 1.0f, 1.5f })
    {
        ScopedScale scale (ratio);
        GranulizerViewContainer container (nullptr, "Grains");
        // A new container starts with needsTimerRefresh off.
        EXPECT_FALSE (container.needsTimerRefresh);
        // Side lines are switched on so the pixel check below shows that the container still draws
        // none.
        container.sideLines = { true, true };
        container.setBounds (0, 0, static_cast<int> (300.0f * ratio), static_cast<int> (240.0f * ratio));
        const auto area = areaBelowTitle (container);
        // The grid and the grain layer both fill exactly the area below the title.
        EXPECT_EQ (container.getBackground().getBounds(), area);
        EXPECT_EQ (container.getGrainsView().getBounds(), area);
        // The grid has the lower child index, so it is painted first and the grains cover it.
        EXPECT_LT (container.getIndexOfChildComponent (&container.getBackground()), container.getIndexOfChildComponent (&container.getGrainsView()));
        EXPECT_TRUE (container.getBackground().isVisible() && container.getGrainsView().isVisible());

        // The grid shows through the grain layer; no side lines.
        const auto image = ButtonPainting::paint (container);
        const auto centre = image.getPixelAt (area.getCentreX(), area.getBottom() - 5);
        EXPECT_TRUE (KitCompressorPainting::sameHue (centre, GranulizerViewBackground::gridColour(), 4)) << centre.toDisplayString (true);
        // A pixel at the left edge, halfway down the area below the title, must stay transparent.
        const auto sideY = static_cast<int> (container.titleHeight() + (static_cast<float> (container.getHeight()) - container.titleHeight()) / 2.0f);
        EXPECT_EQ (image.getPixelAt (0, sideY).getAlpha(), 0);
        // The title given as "Grains" shows in capitals.
        EXPECT_EQ (container.getTitleLabel().getText(), "GRAINS");
    }
}
