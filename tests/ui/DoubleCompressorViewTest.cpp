/*
 * Tests for the double compressor's curve view and its container. A rig supplies a processor with
 * upper and lower threshold parameters and a level display. `makeDouble` wires these into a
 * container, attaches it to the rig's state and ticks it once. The tests paint the view and look
 * for the accent colour at points on the expected curve. They also drive drags and right presses
 * through the view and container and count the host gestures, changes and editor requests that
 * result.
 */
#include "KitCompressorPainting.h"
#include "KitCompressorRig.h"

#include "ui/containers/ContainerLayout.h"
#include "ui/containers/kit/DoubleCompressorViewContainer.h"
#include "ui/look/UIColours.h"
#include "ui/look/kit/DoubleCompressorWindow.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>

using namespace ContainerTestSupport;
using namespace KitCompressorPainting;
using ButtonPainting::ScopedScale;
using KitCompressorRig::Rig;

namespace
{
// The display index defaults to the rig's level entry. The closing tick copies the parameter
// values into the view, so a fresh container already shows the rig's -20 / -40 dB thresholds.
std::unique_ptr<DoubleCompressorViewContainer> makeDouble (Rig& rig, int display = KitCompressorRig::level)
{
    auto container = std::make_unique<DoubleCompressorViewContainer> (KitCompressorRig::displayAt (rig.processor, display),
                                                                      rig.processor.parameterAt (KitCompressorRig::upperThreshold),
                                                                      rig.processor.parameterAt (KitCompressorRig::lowerThreshold),
                                                                      "Double");
    // The container is 260 × 300; tests that need exact pixel maths resize the view itself
    // afterwards.
    container->setBounds (0, 0, 260, 300);
    container->attachToState (rig.tree);
    tick (*container);
    return container;
}

// Writes plain (unnormalised) values through the processor, the same route a host takes, so each
// case starts from known thresholds.
void setThresholds (Rig& rig, float upper, float lower)
{
    rig.processor.setPlain (KitCompressorRig::upperThreshold, upper);
    rig.processor.setPlain (KitCompressorRig::lowerThreshold, lower);
}

// The x of every point along the curve, in order.
std::vector<float> xsAlong (const juce::Path& curve)
{
    // The flattening iterator breaks curves into straight segments. Taking each segment's end x
    // gives the points in drawing order, which the monotonic check below compares pairwise.
    std::vector<float> xs;
    for (juce::PathFlatteningIterator i (curve); i.next();)
        xs.push_back (i.x2);
    return xs;
}
} // namespace

TEST (DoubleCompressorWindow, DrawsASteepLowerSegmentA1To1MiddleAndAFlatterUpperSegmentAtBothScales)
{
    // The whole check runs at scale 1 and 1.5, so the curve's geometry must follow the UI scale
    // and not fixed pixels.
    for (const auto ratio : { 1.0f, 1.5f })
    {
        ScopedScale scale (ratio);
        DoubleCompressorWindow view;
        view.setBounds (0, 0, static_cast<int> (240.0f * ratio), static_cast<int> (240.0f * ratio));
        view.upperThreshold = -20.0f;
        view.lowerThreshold = -40.0f;
        view.level = -60.0f;
        // Reading the square as -60..0 dB on both axes, with 0 dB at the top: at x 0.25 the input
        // is -45 dB and the output is -40 + 2 × (-5) = -50 dB, which gives y = 50/60 = 0.8333. At
        // x 0.9 the input is -6 dB and the output is -20 + 0.5 × 14 = -13 dB, so y = 0.2167.
        auto image = ButtonPainting::paint (view);
        // Slope 2 below -40 dB, 1:1 up to -20 dB, slope 0.5 above (knees of
        // 4 dB round the bends only).
        for (const auto& p : { juce::Point<float> (0.25f, 0.8333f), { 0.5f, 0.5f }, { 0.9f, 0.2167f }, { 0.97f, 0.1833f } })
            EXPECT_TRUE (lineNear (image, at (image, p.x, p.y), UIColours::accent)) << p.toString() << ", scale " << ratio;
        // (0.9, 0.1) lies on the 1:1 diagonal above the upper threshold, where the flatter segment
        // must not reach, within a 1 px search radius.
        EXPECT_FALSE (lineNear (image, at (image, 0.9f, 0.1f), UIColours::accent, 1)) << ratio;
        // (0.25, 0.75) is the 1:1 diagonal below the lower threshold; the steep segment replaces
        // it there.
        EXPECT_FALSE (lineNear (image, at (image, 0.25f, 0.75f), UIColours::accent, 1)) << ratio;

        // Without the lower segment the curve is 1:1 up to the upper knee.
        view.lowerSegmentOn = false;
        image = ButtonPainting::paint (view);
        // After painting with the segment off, the view reports a lower slope of 1, so the
        // diagonal continues down to the bottom-left corner.
        EXPECT_EQ (view.lowerSlope, 1.0f);
        EXPECT_TRUE (lineNear (image, at (image, 0.25f, 0.75f), UIColours::accent)) << ratio;
        EXPECT_FALSE (lineNear (image, at (image, 0.25f, 0.8333f), UIColours::accent, 1)) << ratio;
    }
}

TEST (DoubleCompressorWindow, KneesThatOverlapMeetAtTheirMidpointAndTheCurveNeverTurnsBack)
{
    struct Case
    {
        float upper, lower, knee;
    };
    // The cases cover equal thresholds, thresholds 4 dB apart with 4 dB knees, wide 12 dB knees,
    // thresholds at both ends of the scale, and a zero knee with sharp corners.
    const Case cases[] = { { -30.0f, -30.0f, 4.0f }, { -28.0f, -32.0f, 4.0f }, { -20.0f, -40.0f, 12.0f }, { 0.0f, -60.0f, 4.0f }, { -20.0f, -40.0f, 0.0f } };
    for (const auto& c : cases)
    {
        DoubleCompressorWindow view;
        view.setBounds (0, 0, 300, 300);
        view.upperThreshold = c.upper;
        view.lowerThreshold = c.lower;
        view.knee = c.knee;
        const auto xs = xsAlong (view.createCurve (false));
        ASSERT_FALSE (xs.empty());
        // (A knee at a corner of the scale reaches past the view's edge.)
        const auto inside = [] (float x)
        { return x >= 0.0f && x <= 300.0f; };
        // Consecutive points may not step left by more than 1e-3 px. Points outside 0..300 are
        // skipped, because a knee centred on 0 dB or -60 dB extends beyond the edge.
        for (size_t i = 1; i < xs.size(); ++i)
            if (inside (xs[i]) && inside (xs[i - 1]))
                ASSERT_GE (xs[i], xs[i - 1] - 1.0e-3f) << c.upper << " / " << c.lower << " / " << c.knee << " at point " << i;
    }

    // Equal thresholds: the knees meet in the middle of the view.
    DoubleCompressorWindow view;
    view.setBounds (0, 0, 300, 300);
    // -30 dB is halfway along a 60 dB scale, so on a 300 px view both knees meet at (150, 150).
    view.upperThreshold = view.lowerThreshold = -30.0f;
    const auto image = ButtonPainting::paint (view);
    EXPECT_TRUE (lineNear (image, { 150.0f, 150.0f }, UIColours::accent));
}

TEST (DoubleCompressorWindow, ShadesTheLevelUnderTheCurveAndDimsItsLines)
{
    DoubleCompressorWindow view;
    view.setBounds (0, 0, 400, 400);
    view.upperThreshold = -20.0f;
    view.lowerThreshold = -40.0f;
    bool meterOn = true;
    // The view reads the meter switch through this pointer on every paint, so changing `meterOn`
    // below takes effect without touching the view.
    view.showMeter = &meterOn;

    // -30 dB shades the left half.
    view.level = -30.0f;
    auto image = ButtonPainting::paint (view);
    // At x = 160 of 400 the input is -36 dB, below the -30 dB level, so the strip near the bottom
    // is shaded at alpha 0x33. At x = 240 (-24 dB) it is past the level and stays clear.
    EXPECT_NEAR (alphaAt (image, { 160.0f, 396.0f }), 0x33, 2);
    EXPECT_EQ (alphaAt (image, { 240.0f, 396.0f }), 0);
    // (100, 100) lies above the curve, whose output at -45 dB in is -50 dB, about y = 333; the
    // shading stays under the curve.
    EXPECT_EQ (alphaAt (image, { 100.0f, 100.0f }), 0);

    meterOn = false;
    image = ButtonPainting::paint (view);
    EXPECT_EQ (alphaAt (image, { 160.0f, 396.0f }), 0);

    // A level that is not a number shades nothing.
    meterOn = true;
    view.level = std::numeric_limits<float>::quiet_NaN();
    image = ButtonPainting::paint (view);
    // Even the far-left column stays clear, so a NaN level is never treated as a shaded range.
    EXPECT_EQ (alphaAt (image, { 20.0f, 396.0f }), 0);

    // Dimmed: the curve at half alpha, the outline at 0x66.
    view.level = -60.0f;
    view.dimmed = true;
    image = ButtonPainting::paint (view);
    int strongest = 0;
    // The band y = 396 - x .. 403 - x follows the 1:1 middle segment (y = 400 - x) between -37.5
    // and -22.5 dB. The strongest accent pixel there must be about half opacity.
    for (int x = 150; x < 250; ++x)
        for (int y = 396 - x; y < 404 - x; ++y)
            if (sameHue (image.getPixelAt (x, y), UIColours::accent, 8))
                strongest = std::max (strongest, static_cast<int> (image.getPixelAt (x, y).getAlpha()));
    EXPECT_GT (strongest, 0x60);
    EXPECT_LE (strongest, 0x88);
    // The outline at the top edge is dimmed to at most 0x66 but is still drawn.
    EXPECT_LE (image.getPixelAt (200, 0).getAlpha(), 0x66);
    EXPECT_GT (image.getPixelAt (200, 0).getAlpha(), 0x20);
}

TEST (DoubleCompressorWindow, AVerticalDragMovesBothThresholdsAndTheLowerNeverPassesTheUpper)
{
    Rig rig;
    auto container = makeDouble (rig);
    auto& view = container->getView();
    // The view is resized to 300 px high, so 30 px of vertical movement is 6 dB.
    view.setBounds (0, 0, 300, 300);
    const auto upper = [&rig]
    { return rig.processor.plainValue (KitCompressorRig::upperThreshold); };
    const auto lower = [&rig]
    { return rig.processor.plainValue (KitCompressorRig::lowerThreshold); };

    struct Case
    {
        float pressY, releaseY;
        float upperAfter, lowerAfter;
    };
    // A tenth of the height is 6 dB. Down by 30 dB the upper threshold
    // passes the old lower one and takes it along; both stop at the ends.
    const Case cases[] = { { 150.0f, 120.0f, -14.0f, -34.0f }, { 100.0f, 250.0f, -50.0f, -60.0f }, { 150.0f, -500.0f, 0.0f, 0.0f }, { 150.0f, 900.0f, -60.0f, -60.0f } };
    for (const auto& c : cases)
    {
        // Every case starts from -20 / -40 with an empty undo history, so the single undo below
        // must restore both values.
        setThresholds (rig, -20.0f, -40.0f);
        rig.processor.getUndoManager().clearUndoHistory();
        HostReport report (rig.processor);
        dragFromTo (view, { 150.0f, c.pressY }, { 160.0f, c.releaseY });
        EXPECT_NEAR (upper(), c.upperAfter, 0.05f) << c.pressY << " -> " << c.releaseY;
        EXPECT_NEAR (lower(), c.lowerAfter, 0.05f) << c.pressY << " -> " << c.releaseY;
        EXPECT_LE (lower(), upper());
        // One begin and one end per threshold: each drag opens and closes a gesture on both
        // parameters.
        EXPECT_EQ (report.begins, 2);
        EXPECT_EQ (report.ends, 2);
        EXPECT_FALSE (view.drag.isDragging());

        // One undo step reverts both thresholds together.
        ASSERT_TRUE (rig.processor.getUndoManager().undo());
        EXPECT_NEAR (upper(), -20.0f, 0.01f);
        EXPECT_NEAR (lower(), -40.0f, 0.01f);
    }

    // A right press belongs to the container and writes nothing.
    HostReport report (rig.processor);
    const auto right = juce::ModifierKeys::rightButtonModifier;
    // A right press followed by a drag and a release moves neither threshold; the host sees zero
    // changes.
    view.mouseDown (mouseEvent (view, { 150.0f, 150.0f }, right, { 150.0f, 150.0f }));
    view.mouseDrag (mouseEvent (view, { 150.0f, 10.0f }, right, { 150.0f, 150.0f }, true));
    view.mouseUp (mouseEvent (view, { 150.0f, 10.0f }, juce::ModifierKeys(), { 150.0f, 150.0f }, true));
    EXPECT_EQ (report.changes, 0);
}

TEST (DoubleCompressorViewContainer, ThresholdsAndLevelShowOnTheNextTickAndARightClickAsksForBothThresholds)
{
    Rig rig;
    auto container = makeDouble (rig);
    auto& view = container->getView();
    EXPECT_TRUE (container->needsTimerRefresh);
    EXPECT_EQ (view.getBounds(), areaBelowTitle (*container));
    // The view's meter switch points at the container's own flag, not at a copy.
    EXPECT_EQ (view.showMeter, &container->meterOn);
    EXPECT_EQ (view.upperThreshold, -20.0f);
    EXPECT_EQ (view.lowerThreshold, -40.0f);

    // A write from another thread reaches the parameter but not the view; the view still holds -20
    // until the next tick.
    std::thread host ([&rig]
                      { rig.processor.setPlain (KitCompressorRig::upperThreshold, -6.0f); });
    host.join();
    // The live level comes from the kernel's UI value at the level display, not from a parameter.
    rig.kernel.setUiValue (KitCompressorRig::level, 0, -18.0f);
    EXPECT_EQ (view.upperThreshold, -20.0f);
    tick (*container);
    EXPECT_NEAR (view.upperThreshold, -6.0f, 1.0e-4f);
    EXPECT_EQ (view.level, -18.0f);
    // A tick that changed a value asks for a repaint; the next tick, with nothing new, clears the
    // request.
    EXPECT_TRUE (view.needsRepaint);
    tick (*container);
    EXPECT_FALSE (view.needsRepaint);

    // Dimming reaches the view; the accent colours it.
    container->setDimmed (true);
    EXPECT_TRUE (view.dimmed);
    EXPECT_TRUE (container->needsRepaint);
    container->setAccentColour (UIColours::green);
    EXPECT_EQ (view.colour, UIColours::green);

    RecordingDelegate editor;
    container->delegate = &editor;
    // The view's own right press adds no request. The container's press makes the one request,
    // listing upper then lower threshold.
    view.mouseDown (mouseEvent (view, { 20.0f, 20.0f }, juce::ModifierKeys::rightButtonModifier, { 20.0f, 20.0f }));
    container->mouseDown (mouseEvent (*container, { 30.0f, 60.0f }, juce::ModifierKeys::rightButtonModifier, { 30.0f, 60.0f }));
    ASSERT_EQ (editor.received.size(), 1u);
    ASSERT_EQ (editor.received[0].size(), 2u);
    EXPECT_EQ (editor.received[0][0].name, "UPPER THRESHOLD");
    EXPECT_EQ (editor.received[0][0].parameter, rig.processor.parameterAt (KitCompressorRig::upperThreshold));
    EXPECT_EQ (editor.received[0][1].name, "LOWER THRESHOLD");
}

TEST (DoubleCompressorViewContainer, MissingParametersAndLiveValuesDrawTheDefaultsAndWriteNothing)
{
    Rig rig;
    HostReport report (rig.processor);
    // A container with no parameters, no display and an empty title is still attached, ticked,
    // painted and dragged, and must write nothing.
    DoubleCompressorViewContainer container (nullptr, nullptr, nullptr, "");
    container.attachToState (rig.tree);
    RecordingDelegate editor;
    container.delegate = &editor;
    auto& view = container.getView();
    EXPECT_EQ (view.levelLive, nullptr);

    // Zero-sized, tiny and normal bounds are each laid out, ticked, painted and dragged in turn.
    for (const auto& bounds : { juce::Rectangle<int> (0, 0, 0, 0), juce::Rectangle<int> (0, 0, 30, 10), juce::Rectangle<int> (0, 0, 200, 240) })
    {
        container.setBounds (bounds);
        tick (container);
        ButtonPainting::paint (container);
        dragFromTo (view, { 5.0f, 5.0f }, { 5.0f, 80.0f });
    }
    container.mouseDown (mouseEvent (container, { 5.0f, 5.0f }, juce::ModifierKeys::rightButtonModifier, { 5.0f, 5.0f }));
    EXPECT_TRUE (editor.received.empty());
    EXPECT_EQ (report.changes, 0);
    // With no parameters the view keeps its defaults: upper threshold 0 dB, slopes 0.5 and 2, knee
    // 4 dB.
    EXPECT_EQ (view.upperThreshold, 0.0f);
    EXPECT_EQ (view.upperSlope, 0.5f);
    EXPECT_EQ (view.lowerSlope, 2.0f);
    EXPECT_EQ (view.knee, 4.0f);

    // Thresholds and knees far outside the scale stay drawable.
    for (const auto value : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1.0e30f })
    {
        // NaN, infinity and -1e30 are fed to every threshold, the knee and the upper slope at
        // once; the curve's bounds must stay finite and painting must complete.
        view.upperThreshold = view.lowerThreshold = view.knee = view.upperSlope = value;
        EXPECT_TRUE (view.createCurve (true).getBounds().isFinite()) << value;
        ButtonPainting::paint (view);
    }
}
