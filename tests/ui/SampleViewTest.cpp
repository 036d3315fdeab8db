/*
 * Exercises the sample view kit: zoom and pan gestures on SampleView, how SampleWaveform reduces
 * samples to per-point maxima and minima, row layout in SampleWindow, read-head drawing, and the
 * layout, painting and dragging of cursors in SampleControlView. The tests send synthetic mouse
 * events through the support helpers, then check public fields such as contentArea, rangeStart,
 * rangeEnd, maxima and minima, or pixels rendered by ButtonPainting::paint. Drawing tests run
 * under ScopedScale at ratios 1 and 1.5, so sizes derived from scaledLineWidth change with the
 * ratio. Ramp data makes each sample equal its index, so a reduced value names the sample it came
 * from.
 */
#include "ButtonPainting.h"
#include "ContainerTestSupport.h"
#include "SampleViewTestSupport.h"

#include "ui/look/UIColours.h"
#include "ui/look/UIScale.h"
#include "ui/look/kit/SampleView.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ContainerTestSupport;
using namespace SampleViewTestSupport;
using ButtonPainting::countNear;
using ButtonPainting::pixelIs;
using ButtonPainting::ScopedScale;

namespace
{
// A whole zoom gesture on the view: press, the drags in order, release.
void zoomGesture (SampleView& view, juce::Point<float> from, const std::vector<juce::Point<float>>& path)
{
    // The press and every drag carry the press point as their mouse-down position, so the view
    // measures each drag against the start of the gesture.
    view.mouseDown (leftAt (view, from, from, false));
    for (const auto& to : path)
        view.mouseDrag (leftAt (view, to, from, true));
    // The release lands where the last drag ended, or at the press point when there were no drags,
    // with no button held.
    view.mouseUp (mouseEvent (view, path.empty() ? from : path.back(), juce::ModifierKeys(), from, true));
}

// Each sample equals its own index, so ramp (4) gives 0, 1, 2, 3, and any maximum or minimum read
// back is the index of the sample it came from.
std::vector<float> ramp (int count)
{
    std::vector<float> samples (static_cast<size_t> (count));
    for (int i = 0; i < count; ++i)
        samples[static_cast<size_t> (i)] = static_cast<float> (i);
    return samples;
}

} // namespace

// --- zoom and pan --------------------------------------------------------

TEST (SampleView, ZoomAndPanFollowThePointerWithinTheLimits)
{
    // The zoom is the expected contentArea width and the offset its x, both in units of the view's
    // width.
    struct Case
    {
        const char* what;
        juce::Point<float> from;
        std::vector<juce::Point<float>> path;
        float zoom, offset;
    };
    // These 200 one-pixel steps travel as far as the single step in the first case, but each
    // update zooms on top of the last, so the zoom reaches the limit of 10.
    std::vector<juce::Point<float>> smallSteps;
    for (int y = 1; y <= 200; ++y)
        smallSteps.push_back ({ 100.0f, static_cast<float> (y) });
    // A 400 x 200 view; the first column of every case starts at zoom 1.
    const std::vector<Case> cases {
        { "down a whole height in one update: zoom 1 + 3", { 100, 0 }, { { 100, 200 } }, 4.0f, -0.75f },
        { "the same travel in small steps compounds to the limit", { 100, 0 }, smallSteps, 10.0f, -2.25f },
        { "up from zoom 1 stays at 1", { 100, 200 }, { { 100, 0 } }, 1.0f, 0.0f },
        { "sideways at zoom 1 does not move", { 100, 100 }, { { 300, 100 } }, 1.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SampleView view (nullptr);
        view.setBounds (0, 0, 400, 200);
        zoomGesture (view, c.from, c.path);
        // The pointer column stays fixed while zooming: with the press at x 100 of 400 (0.25), the
        // offset is 0.25 - 0.25 * zoom, so -0.75 at zoom 4 and -2.25 at zoom 10.
        EXPECT_NEAR (view.contentArea.getWidth(), c.zoom, 1.0e-3f) << c.what;
        EXPECT_NEAR (view.contentArea.getX(), c.offset, 1.0e-3f) << c.what;
        const auto area = view.contentArea;
        // The window's pixel bounds are contentArea scaled by the 400 px width; zoom 4 at offset
        // -0.75 gives (-300, 0, 1600, 200).
        EXPECT_EQ (view.window->getBounds(), juce::Rectangle<int> (static_cast<int> (400.0f * area.getX()), 0, static_cast<int> (400.0f * area.getWidth()), 200)) << c.what;
        // The visible range is what the content shows of itself.
        const auto& waveform = *view.window->waveforms[0];
        // The left edge of the view sits at content fraction -offset / zoom; at zoom 4 the range
        // runs from 0.1875 to 0.4375.
        EXPECT_NEAR (waveform.rangeStart, -c.offset / c.zoom, 1.0e-4f) << c.what;
        EXPECT_NEAR (waveform.rangeEnd, (1.0f - c.offset) / c.zoom, 1.0e-4f) << c.what;
        // Zooming has ended once the button is released.
        EXPECT_FALSE (view.window->controlView->zoomActive) << c.what;
    }

    // At zoom 4 a sideways drag pans by the pointer's travel, and the anchor
    // is the sample position under the press.
    SampleView view (nullptr);
    view.setBounds (0, 0, 400, 200);
    zoomGesture (view, { 100, 0 }, { { 100, 200 } });
    // The anchor is the press fraction minus the offset, divided by the zoom: (0.5 + 0.75) / 4 =
    // 0.3125.
    view.mouseDown (leftAt (view, { 200, 100 }, { 200, 100 }, false));
    EXPECT_TRUE (view.window->controlView->zoomActive);
    EXPECT_NEAR (view.window->controlView->anchor, (0.5f + 0.75f) / 4.0f, 1.0e-5f);
    view.mouseDrag (leftAt (view, { 240, 100 }, { 200, 100 }, true));
    // The 40 px drag is 0.1 of the width, so the offset moves from -0.75 to -0.65, which puts the
    // window at -0.65 * 400 = -260.
    EXPECT_NEAR (view.contentArea.getX(), -0.65f, 1.0e-5f);
    EXPECT_EQ (view.window->getX(), -260);
    // Panning past the start stops with the sample's start at the left edge.
    view.mouseDrag (leftAt (view, { 700, 100 }, { 200, 100 }, true));
    // A 500 px drag adds 1.25, which would give +0.5, so the offset is clamped to 0.
    EXPECT_EQ (view.contentArea.getX(), 0.0f);
    view.mouseUp (mouseEvent (view, { 700, 100 }, juce::ModifierKeys(), { 200, 100 }, true));

    // Other buttons do nothing.
    const auto before = view.contentArea;
    const auto right = juce::ModifierKeys::rightButtonModifier;
    // With the left button, this vertical drag across the whole height would zoom in.
    view.mouseDown (mouseEvent (view, { 10, 10 }, right, { 10, 10 }));
    view.mouseDrag (mouseEvent (view, { 10, 190 }, right, { 10, 10 }, true));
    EXPECT_EQ (view.contentArea, before);
    EXPECT_FALSE (view.window->controlView->zoomActive);
}

TEST (SampleView, AnyGestureKeepsTheZoomAndTheVisibleRangeInBounds)
{
    SampleView view (nullptr);
    view.setBounds (0, 0, 300, 120);
    // The fixed seed makes the 40 random gestures the same on every run.
    juce::Random random (7);
    for (int gesture = 0; gesture < 40; ++gesture)
    {
        const juce::Point<float> from (random.nextFloat() * 300.0f, random.nextFloat() * 120.0f);
        std::vector<juce::Point<float>> path;
        for (int step = 0; step < 6; ++step)
            path.push_back ({ random.nextFloat() * 400.0f - 50.0f, random.nextFloat() * 240.0f - 60.0f });
        zoomGesture (view, from, path);
        const auto& waveform = *view.window->waveforms[0];
        // Whatever the gesture, the zoom stays within 1 to 10, and the range stays inside 0 to 1
        // and keeps a positive length.
        ASSERT_GE (view.contentArea.getWidth(), 1.0f) << gesture;
        ASSERT_LE (view.contentArea.getWidth(), 10.0f) << gesture;
        ASSERT_GE (waveform.rangeStart, -1.0e-6f) << gesture;
        ASSERT_LE (waveform.rangeEnd, 1.0f + 1.0e-6f) << gesture;
        ASSERT_LT (waveform.rangeStart, waveform.rangeEnd) << gesture;
    }

    // A zero-sized view takes a gesture without dividing by zero.
    SampleView empty (nullptr);
    // This view never gets bounds, so its width and height are zero during the gesture.
    zoomGesture (empty, { 0, 0 }, { { 5, 5 } });
    EXPECT_TRUE (std::isfinite (empty.window->waveforms[0]->rangeStart));
}

// --- the reduced picture -------------------------------------------------

TEST (SampleWaveform, ReducesToInterpolatedPointsOrToMinMaxWindows)
{
    // count is the ramp length, start and end set the visible range, and singleLine is the drawing
    // mode the waveform is expected to choose.
    struct Case
    {
        const char* what;
        int count;
        float start, end;
        bool reversed;
        bool singleLine;
        // Expected maximum and minimum of point i.
        std::function<float (int)> maximum, minimum;
    };
    // Each case is checked at points up to 799; the middle-half cases select 0.5 * 3200 = 1600
    // samples, 2 per point, starting at 0.25 * 3200 = 800.
    const std::vector<Case> cases {
        // 1.5 samples per point: the samples at 1.5 i, interpolated.
        { "1.5 per point", 1200, 0.0f, 1.0f, false, true, [] (int i)
          { return 1.5f * static_cast<float> (i); },
          nullptr },
        // Exactly 2: windows of two samples from 2 i.
        { "2 per point", 1600, 0.0f, 1.0f, false, false, [] (int i)
          { return 2.0f * static_cast<float> (i) + 1.0f; },
          [] (int i)
          { return 2.0f * static_cast<float> (i); } },
        // Zoomed to the middle half: windows from 800 on, the last ending at 2400.
        { "middle half", 3200, 0.25f, 0.75f, false, false, [] (int i)
          { return 801.0f + 2.0f * static_cast<float> (i); },
          [] (int i)
          { return 800.0f + 2.0f * static_cast<float> (i); } },
        // Reversed: the first window is the last two samples.
        { "reversed", 1600, 0.0f, 1.0f, true, false, [] (int i)
          { return 1599.0f - 2.0f * static_cast<float> (i); },
          [] (int i)
          { return 1598.0f - 2.0f * static_cast<float> (i); } },
        { "reversed middle half", 3200, 0.25f, 0.75f, true, false, [] (int i)
          { return 2399.0f - 2.0f * static_cast<float> (i); },
          [] (int i)
          { return 2398.0f - 2.0f * static_cast<float> (i); } },
        // Reversed single line: from the end, held at the last sample.
        { "reversed 1.5 per point", 1200, 0.0f, 1.0f, true, true, [] (int i)
          { return std::min (1199.0f, 1200.0f - 1.5f * static_cast<float> (i)); },
          nullptr },
    };
    for (const auto& c : cases)
    {
        const auto samples = ramp (c.count);
        SampleWaveform waveform;
        waveform.rangeStart = c.start;
        waveform.rangeEnd = c.end;
        waveform.reversed = c.reversed;
        waveform.setSamples (samples.data(), samples.size());
        EXPECT_EQ (waveform.singleLine, c.singleLine) << c.what;
        // The checked points are the first two, one in the middle and the last two, where windows
        // meet the ends of the range.
        for (const int i : { 0, 1, 400, 798, 799 })
        {
            EXPECT_NEAR (waveform.maxima[static_cast<size_t> (i)], c.maximum (i), 1.0e-3f) << c.what << ", point " << i;
            // Single-line cases have no expected minimum, so only the maxima are checked.
            if (c.minimum != nullptr)
                EXPECT_NEAR (waveform.minima[static_cast<size_t> (i)], c.minimum (i), 1.0e-3f) << c.what << ", point " << i;
        }
    }
}

TEST (SampleWaveform, EveryReadWindowLiesInsideTheSamplesInBothDirections)
{
    // Uneven lengths and ranges: the windows of k = trunc (samples per point)
    // samples must stay inside the exactly sized sample array (the sanitizer
    // run reports any read past it) and hold k whole samples of the ramp.
    for (const int count : { 1601, 1999, 4801, 12345 })
    {
        const auto samples = ramp (count);
        for (const auto reversed : { false, true })
        {
            // The ranges include two that start in the middle and ranges that do not split the
            // sample count evenly, so window edges fall at fractional positions.
            for (const auto& [start, end] : std::vector<std::pair<float, float>> { { 0.0f, 1.0f }, { 0.0f, 0.5f }, { 0.5f, 1.0f }, { 0.3f, 0.97f }, { 0.9f, 1.0f } })
            {
                SampleWaveform waveform;
                waveform.rangeStart = start;
                waveform.rangeEnd = end;
                waveform.reversed = reversed;
                waveform.setSamples (samples.data(), samples.size());
                // A range drawn as an interpolated single line has no windows to check.
                if (waveform.singleLine)
                    continue;
                // For 1999 samples over the full range, 1999 / 800 = 2.49, so k is 2 and every
                // window spans two neighbouring samples.
                const auto k = std::floor ((end - start) * static_cast<float> (count) / 800.0f);
                for (size_t i = 0; i < 800; ++i)
                {
                    ASSERT_LE (waveform.maxima[i], static_cast<float> (count - 1)) << count << (reversed ? " reversed " : " ") << start << ".." << end << " point " << i;
                    ASSERT_GE (waveform.minima[i], 0.0f);
                    // On a ramp, a window of k consecutive samples has a maximum exactly k - 1
                    // above its minimum.
                    ASSERT_EQ (waveform.maxima[i] - waveform.minima[i], k - 1.0f) << count << " point " << i;
                }
            }
        }
    }
}

TEST (SampleWaveform, WithoutSamplesItDrawsNothing)
{
    SampleWaveform waveform;
    waveform.setBounds (0, 0, 200, 100);
    for (const auto count : { uint64_t (0), uint64_t (10) })
    {
        // A null pointer leaves the waveform empty, even when a count of 10 is passed.
        waveform.setSamples (nullptr, count);
        EXPECT_EQ (waveform.sampleCount, 0u);
        EXPECT_TRUE (isBlank (ButtonPainting::paint (waveform), waveform.getLocalBounds()));
    }

    // A range from outside the gesture, even reversed or not finite, reads
    // only inside the samples.
    const auto samples = ramp (3000);
    // The start is set after the end, and then made NaN before the recompute; the waveform still
    // has to draw something from the 3000 samples.
    waveform.rangeStart = 0.9f;
    waveform.rangeEnd = 0.2f;
    waveform.setSamples (samples.data(), samples.size());
    waveform.rangeStart = std::nanf ("");
    waveform.computeMinMax();
    EXPECT_FALSE (isBlank (ButtonPainting::paint (waveform), waveform.getLocalBounds()));
}

// --- layout, read heads, cursors -----------------------------------------

TEST (SampleWindow, LaysOutOneRowPerShownChannelAndNeverPastTheWaveforms)
{
    SampleWindow window (nullptr);
    // Five channels still give only two rows, because no more rows are laid out than the two
    // waveforms shown.
    for (const auto& [channels, rows] : std::vector<std::pair<uint64_t, int>> { { 1, 1 }, { 2, 2 }, { 5, 2 } })
    {
        window.channelCount = channels;
        window.setBounds (0, 0, 300, 101);
        window.resized();
        // 101 / 2 = 50.5 px per row, so the second row starts at y 50 and both rows are 50 px tall
        // after truncation.
        const auto rowHeight = 101.0f / static_cast<float> (rows);
        for (int i = 0; i < rows; ++i)
            EXPECT_EQ (window.waveforms[static_cast<size_t> (i)]->getBounds(), juce::Rectangle<int> (0, static_cast<int> (static_cast<float> (i) * rowHeight), 300, static_cast<int> (rowHeight)))
                << channels << " channels, row " << i;
        // The read heads and the controls each cover the whole window, above the rows.
        EXPECT_EQ (window.readHeads->getBounds(), window.getLocalBounds());
        EXPECT_EQ (window.controlView->getBounds(), window.getLocalBounds());
    }
    window.channelCount = 0;
    // The size changes here, so the window lays out again with no channels, and the controls still
    // fill it.
    window.setBounds (0, 0, 200, 80);
    EXPECT_EQ (window.controlView->getBounds(), window.getLocalBounds());
}

TEST (SampleReadHeadsView, LinesCrossTheViewAndDotsSitInTheirChannelRow)
{
    for (const auto ratio : { 1.0f, 1.5f })
    {
        ScopedScale scale (ratio);
        SampleReadHeadsView heads;
        heads.setBounds (0, 0, 400, 200);
        // Line centres on pixel centres, so the pixels are wholly covered.
        heads.lines = { { 100.5f / 400.0f, 1.0f }, { 300.5f / 400.0f, 0.5f }, { std::nanf (""), 1.0f } };
        // Channel 1's row is 100..200: value 0.5 moves the dot 20 down.
        heads.dots = { { 1, 0.5f, 0.5f, 1.0f }, { 2, 0.1f, 0.0f, 1.0f }, { -1, 0.1f, 0.0f, 1.0f } };
        const auto image = ButtonPainting::paint (heads);
        EXPECT_TRUE (pixelIs (image, { 100, 10 }, UIColours::white, 2)) << ratio;
        EXPECT_TRUE (pixelIs (image, { 100, 190 }, UIColours::white, 2)) << ratio;
        EXPECT_TRUE (pixelIs (image, { 300, 10 }, UIColours::white.withAlpha (static_cast<juce::uint8> (128)), 2)) << ratio;
        EXPECT_TRUE (pixelIs (image, { 200, 170 }, UIColours::white, 2)) << ratio;
        // The row's middle at y 150 is more than one radius above the dot's centre, so nothing is
        // painted there.
        EXPECT_EQ (image.getPixelAt (200, 150).getAlpha(), 0) << ratio;
        // The dot's diameter is 10 line widths.
        const auto radius = 5.0f * scaledLineWidth();
        // Two pixels beyond the radius is transparent and two pixels inside it is nearly opaque,
        // which pins the diameter.
        EXPECT_EQ (image.getPixelAt (200, static_cast<int> (170.0f - radius - 2.0f)).getAlpha(), 0) << ratio;
        EXPECT_GT (image.getPixelAt (200, static_cast<int> (170.0f - radius + 2.0f)).getAlpha(), 200) << ratio;
        // Dots of channels that are not shown draw nothing.
        EXPECT_EQ (countNear (image, { 0, 0, 60, 200 }, UIColours::white, 60), 0) << ratio;

        // With no channels shown, the dot in channel 1 is not drawn either.
        heads.channelCount = 0;
        EXPECT_EQ (countNear (ButtonPainting::paint (heads), { 190, 160, 20, 20 }, UIColours::white, 60), 0) << ratio;
    }
}

TEST (SampleControlView, CursorsBracketTheirPositionsAndTheLoopRegionNarrowsByItsShape)
{
    for (const auto ratio : { 1.0f, 1.5f })
    {
        ScopedScale scale (ratio);
        SampleControlView controls (nullptr);
        controls.getCursor (0).position = 0.1f;
        controls.getCursor (1).position = 0.6f;
        controls.getCursor (2).position = 0.2f;
        controls.setBounds (0, 0, 400, 100);
        const auto f = 7.0f * scaledLineWidth();
        // The start cursors at 0.1 and 0.2 begin at x 40 and 80, and the end cursor at 0.6 ends at
        // x 240; each is f px wide.
        EXPECT_EQ (controls.getCursor (0).getBounds(), juce::Rectangle<int> (40, 0, static_cast<int> (f), 100)) << ratio;
        EXPECT_EQ (controls.getCursor (1).getBounds(), juce::Rectangle<int> (static_cast<int> (240.0f - f), 0, static_cast<int> (f), 100)) << ratio;
        EXPECT_EQ (controls.getCursor (2).getBounds(), juce::Rectangle<int> (80, 0, static_cast<int> (f), 100)) << ratio;
        // The first cursor lies on top.
        EXPECT_EQ (controls.getIndexOfChildComponent (&controls.getCursor (0)), 2);

        // Cursor uprights in their colours: start brackets at the position,
        // the end bracket ending there.
        controls.regionShown = true;
        controls.regionShape = 0.5f;
        auto image = ButtonPainting::paint (controls);
        // A cursor's upright is its outer column: the left column for kind 0, the right column
        // otherwise.
        const auto uprightOf = [&controls] (int index)
        {
            const auto& cursor = controls.getCursor (index);
            return juce::Point<float> (static_cast<float> (cursor.kind == 0 ? cursor.getX() : cursor.getRight() - 1), 50.0f);
        };
        EXPECT_TRUE (pixelIs (image, uprightOf (0), juce::Colour (0xffff6759), 4)) << ratio;
        EXPECT_TRUE (pixelIs (image, uprightOf (1), juce::Colour (0xffffcc00), 4)) << ratio;
        EXPECT_TRUE (pixelIs (image, uprightOf (2), juce::Colour (0xffffa600), 4)) << ratio;
        // Each fades towards its region.
        EXPECT_LT (image.getPixelAt (static_cast<int> (40.0f + f) - 1, 50).getAlpha(), 80) << ratio;

        // The loop region 80..240 at the bottom; its top edge narrowed by a
        // quarter of its width on each side: 120..200.
        const auto region = UIColours::accent.withAlpha (static_cast<juce::uint8> (0x33));
        // At x 110 the region is painted near the bottom but not near the top, and x 130 is
        // painted at the top; x 300 lies outside the region.
        EXPECT_TRUE (pixelIs (image, { 110, 98 }, region, 4)) << ratio;
        EXPECT_EQ (image.getPixelAt (110, 1).getAlpha(), 0) << ratio;
        EXPECT_TRUE (pixelIs (image, { 130, 1 }, region, 4)) << ratio;
        EXPECT_EQ (image.getPixelAt (300, 50).getAlpha(), 0) << ratio;

        // Shape 0 makes the region a rectangle, so x 110 is also painted at the top, and an active
        // zoom draws the anchor line at x 300 in orange.
        controls.regionShape = 0.0f;
        controls.zoomActive = true;
        controls.anchor = 300.5f / 400.0f;
        image = ButtonPainting::paint (controls);
        EXPECT_TRUE (pixelIs (image, { 110, 1 }, region, 4)) << ratio;
        EXPECT_TRUE (pixelIs (image, { 300, 50 }, UIColours::orange, 4)) << ratio;
    }
}

TEST (SampleControlView, PositionsPastTheEndsOrNotFiniteLayOutAtTheNearerEdge)
{
    SampleControlView controls (nullptr);
    controls.getCursor (0).position = std::nanf ("");
    controls.getCursor (1).position = 5.0f;
    controls.getCursor (2).position = -1.0e9f;
    controls.setBounds (0, 0, 400, 100);
    // A NaN position lays out at the left edge, 5 puts the cursor's right edge at the right edge,
    // and -1e9 lays out at the left edge.
    EXPECT_EQ (controls.getCursor (0).getX(), 0);
    EXPECT_EQ (controls.getCursor (1).getRight(), 400);
    EXPECT_EQ (controls.getCursor (2).getX(), 0);
}

TEST (SampleCursor, PressedCursorsTurnLightAndDragsClampToTheParent)
{
    // Records each reported move with the index of the cursor that moved, and counts the drag
    // starts and ends.
    struct Recorder : SampleControlViewDelegate
    {
        void firstCursorMoved (float p) override { moves.push_back ({ 0, p }); }
        void secondCursorMoved (float p) override { moves.push_back ({ 1, p }); }
        void thirdCursorMoved (float p) override { moves.push_back ({ 2, p }); }
        void cursorDragStarted() override { ++starts; }
        void cursorDragEnded() override { ++ends; }
        std::vector<std::pair<int, float>> moves;
        int starts = 0, ends = 0;
    } recorder;
    SampleControlView controls (&recorder);
    controls.setBounds (0, 0, 400, 100);

    auto& second = controls.getCursor (1);
    second.mouseDown (leftAt (second, { 2, 10 }, { 2, 10 }, false));
    // While pressed, the second cursor's upright (its right column, since it ends at its position)
    // is painted in the light colour.
    EXPECT_TRUE (pixelIs (ButtonPainting::paint (second), { static_cast<float> (second.getWidth() - 1), 50 }, UIColours::light, 4));
    for (const auto& [x, expected] : std::vector<std::pair<float, float>> { { 100.0f, 0.25f }, { -50.0f, 0.0f }, { 450.0f, 1.0f } })
    {
        // The parent x is converted to cursor-local coordinates; the reported position is x / 400
        // clamped to 0 to 1, so 100 gives 0.25, -50 gives 0, and 450 gives 1.
        second.mouseDrag (leftAt (second, { x - static_cast<float> (second.getX()), 10 }, { 2, 10 }, true));
        ASSERT_FALSE (recorder.moves.empty());
        EXPECT_EQ (recorder.moves.back(), (std::pair<int, float> (1, expected)));
        // The cursor follows at once.
        EXPECT_EQ (second.getRight(), static_cast<int> (400.0f * expected)) << x;
    }
    second.mouseUp (mouseEvent (second, { 2, 10 }, juce::ModifierKeys(), { 2, 10 }, true));
    EXPECT_FALSE (second.pressed);
    // The whole drag reports exactly one start and one end.
    EXPECT_EQ (recorder.starts, 1);
    EXPECT_EQ (recorder.ends, 1);

    // Only the left button drags.
    const auto count = recorder.moves.size();
    auto& first = controls.getCursor (0);
    // A right-button press and drag reports no move and starts no drag.
    first.mouseDown (mouseEvent (first, { 2, 10 }, juce::ModifierKeys::rightButtonModifier, { 2, 10 }));
    first.mouseDrag (mouseEvent (first, { 50, 10 }, juce::ModifierKeys::rightButtonModifier, { 2, 10 }, true));
    EXPECT_EQ (recorder.moves.size(), count);
    EXPECT_EQ (recorder.starts, 1);
}
