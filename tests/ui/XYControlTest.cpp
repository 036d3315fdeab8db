/*
 * Drives the XY pad containers through a KitRig processor whose five entries cover both axes, a
 * time-stop switch, a hold switch and a display entry. Each test builds a pad with makePad and
 * presses, drags and releases its view with synthetic mouse events. Results are read back from the
 * processor's plain values, the view's atomic proportions and painted images. HostReport counts
 * the gesture begins, ends and value changes the host sees, and RecordingDelegate collects the
 * editor requests a right click sends. The last test checks that ContainerBuilder maps the pad
 * type codes to the right containers and bindings.
 */
#include "ButtonPainting.h"
#include "ContainerTestSupport.h"
#include "KitRig.h"

#include "ui/containers/builder/ContainerBuilder.h"
#include "ui/containers/kit/TimeStopXYControlContainer.h"
#include "ui/containers/kit/XYControlContainer.h"
#include "ui/containers/kit/XYMidiContainer.h"
#include "ui/look/UIScale.h"
#include "ui/look/kit/XYControlView.h"

#include "ParameterUI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

using namespace ContainerTestSupport;
using ButtonPainting::pixelIs;
using ButtonPainting::ScopedScale;

namespace
{
// A horizontal parameter over -1 .. 1 and a vertical one over 0 .. 100, so
// that range starts, ends and middles are told apart; a time-stop switch,
// a hold switch and a display entry.
enum Index
{
    padX = 0,
    padY = 1,
    stop = 2,
    holdIndex = 3,
    meter = 4
};

// Indices are passed explicitly and match the Index values. Each axis defaults to the middle of
// its range, 0 and 50, which the undo and spring-back checks expect to see again.
std::vector<KitRig::Entry> padEntries()
{
    return { KitRig::parameter (padX, "PadX", -1.0f, 1.0f, 0.0f),
             KitRig::parameter (padY, "PadY", 0.0f, 100.0f, 50.0f),
             KitRig::parameter (stop, "TimeStop", 0.0f, 1.0f, 0.0f, ParameterUnit::OffOn),
             KitRig::parameter (holdIndex, "PadHold", 0.0f, 1.0f, 0.0f, ParameterUnit::OffOn),
             KitRig::display (meter, "PadMeter") };
}

using Pad = XYControlContainer<XYControlView>;

// Extra arguments go between the y parameter and the name, which is where the time-stop and hold
// containers take their third parameter. The closing tick leaves the new pad with no repaint
// pending, which the host-change test checks straight after creation.
template <typename Container, typename... Extra>
std::unique_ptr<Container> makePad (KitRig::Processor& processor, Extra... extra)
{
    auto pad = std::make_unique<Container> (processor.parameterAt (padX), processor.parameterAt (padY), extra..., "Pad");
    pad->setBounds (0, 0, 240, 200);
    pad->attachToState (processor.getParameterTree());
    tick (*pad);
    return pad;
}

// Turns pad proportions into view pixels with y flipped, so y 1 is the top edge. On a view 200
// wide and 160 high, (0.25, 0.75) lands at (50, 40).
juce::Point<float> at (juce::Component& view, float x, float y)
{
    return { x * static_cast<float> (view.getWidth()), (1.0f - y) * static_cast<float> (view.getHeight()) };
}

void press (juce::Component& view, juce::Point<float> where, juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier)
{
    view.mouseDown (pressAt (view, where, buttons));
}

void release (juce::Component& view, juce::Point<float> where, juce::ModifierKeys buttons = {})
{
    view.mouseUp (mouseEvent (view, where, buttons, where, true));
}
} // namespace

TEST (XYControlView, ProportionsFollowTheBindingLinearlyAndIgnoreOtherIds)
{
    XYControlView view;
    view.xBinding = std::make_unique<ParameterBinding> (-1.0f, 1.0f, "PadX");
    view.yBinding = std::make_unique<ParameterBinding> (0.0f, 100.0f, "PadY");

    view.setParameterValue ("PadX", 0.5f);
    view.setParameterValue ("PadY", 25.0f);
    view.setParameterValue ("Other", 99.0f);
    // 0.5 in -1 .. 1 is (0.5 + 1) / 2 = 0.75 of the way, and 25 in 0 .. 100 is 0.25. The value for
    // "Other" matches neither binding and changes nothing.
    EXPECT_FLOAT_EQ (view.xProportion.load(), 0.75f);
    EXPECT_FLOAT_EQ (view.yProportion.load(), 0.25f);

    // Not clamped (the drawing clamps), and left alone without a usable
    // range or value.
    view.setParameterValue ("PadY", 150.0f);
    EXPECT_FLOAT_EQ (view.yProportion.load(), 1.5f);
    EXPECT_EQ (view.shownY(), 1.0f);
    // A range that starts and ends at 3 has no width. So an in-range value, an out-of-range value
    // and a NaN all leave the passed-in proportion unchanged.
    const ParameterBinding flat (3.0f, 3.0f, "Flat");
    for (const auto value : { 3.0f, 7.0f, std::numeric_limits<float>::quiet_NaN() })
    {
        float proportion = 0.4f;
        view.proportionFromValue (value, &proportion, &flat);
        EXPECT_EQ (proportion, 0.4f) << value;
    }
    // shownX turns an infinite proportion into 0 rather than clamping it to 1.
    view.xProportion = std::numeric_limits<float>::infinity();
    EXPECT_EQ (view.shownX(), 0.0f);
}

TEST (XYControlContainer, PaintsFillsAndAHandleThatStaysInsideWhileDraggingAtBothScales)
{
    KitRig::Processor processor (padEntries());
    // Each pass builds a fresh pad under ScopedScale and resizes it by the ratio, so the sizes
    // derived from scaledLineWidth are checked at both 1 and 1.5.
    for (const auto ratio : { 1.0f, 1.5f })
    {
        ScopedScale scale (ratio);
        auto pad = makePad<Pad> (processor);
        pad->setBounds (0, 0, static_cast<int> (240.0f * ratio), static_cast<int> (200.0f * ratio));
        auto& view = pad->getView();
        // The view sits below the container's top margin plus its current title height.
        EXPECT_EQ (view.getBounds().getY(), static_cast<int> (pad->topMargin() + pad->currentTitleHeight));

        // Not dragging: only the outline.
        auto image = ButtonPainting::paint (view);
        EXPECT_TRUE (pixelIs (image, { 40.0f, 40.0f }, juce::Colours::transparentBlack, 0)) << ratio;
        // The left edge carries the outline, which is mostly opaque and is white once its alpha is
        // ignored.
        EXPECT_GT (image.getPixelAt (0, 40).getAlpha(), 0x80) << ratio;
        EXPECT_EQ (image.getPixelAt (0, 40).withAlpha (1.0f), juce::Colours::white) << ratio;

        // Pressed at the top-left corner: x 0, y 1; the fills are the accent
        // at alpha 0 and white at 0.7; the handle's centre is r from both
        // edges.
        press (view, { 0.0f, 0.0f });
        EXPECT_EQ (view.xProportion.load(), 0.0f);
        EXPECT_EQ (view.yProportion.load(), 1.0f);
        image = ButtonPainting::paint (view);
        const auto w = static_cast<float> (view.getWidth());
        const auto h = static_cast<float> (view.getHeight());
        // 179 is 0.7 of 255, rounded, and the middle of the view shows the white fill at that
        // alpha.
        EXPECT_TRUE (pixelIs (image, { w / 2.0f, h / 2.0f }, juce::Colours::white.withAlpha (static_cast<juce::uint8> (179)), 2)) << ratio;
        // The handle is 12 scaled line widths across. With the point at the corner, its centre
        // sits at (r, r), so the handle touches the top and left edges.
        const auto d = 12.0f * scaledLineWidth();
        const auto r = d / 2.0f;
        EXPECT_TRUE (pixelIs (image, { r, r }, juce::Colour (0xff00b8f8), 40)) << ratio;
        // Opaque up to its edge, the white fill beyond it.
        EXPECT_EQ (image.getPixelAt (static_cast<int> (r), static_cast<int> (d) - 2).getAlpha(), 0xff) << ratio;
        EXPECT_TRUE (pixelIs (image, { r, d + 2.0f }, juce::Colours::white.withAlpha (static_cast<juce::uint8> (179)), 2)) << ratio;

        // Hovering grows the handle to 14 line widths.
        view.mouseEnter (pressAt (view, { 1.0f, 1.0f }, {}));
        EXPECT_FLOAT_EQ (view.handleDiameter(), 14.0f * scaledLineWidth());
        // The exit returns the handle to 12 line widths. Without it, the dimmed image below would
        // differ from the one painted before the hover.
        view.mouseExit (pressAt (view, { 1.0f, 1.0f }, {}));

        // Dimming leaves the pad's drawing as it is.
        pad->setDimmed (true);
        EXPECT_TRUE (ButtonPainting::sameImages (image, ButtonPainting::paint (view))) << ratio;
        pad->setDimmed (false);
        // Releasing ends the drag gesture the press began, before the pad is destroyed.
        release (view, { 0.0f, 0.0f });
    }
}

TEST (XYControlContainer, ADragWritesBothParametersAndTheReleaseSpringsBackInOneUndoStep)
{
    KitRig::Processor processor (padEntries());
    auto pad = makePad<Pad> (processor);
    auto& view = pad->getView();
    // Clearing the history makes the single undo below cover only this test's gesture.
    processor.getUndoManager().clearUndoHistory();
    HostReport report (processor);

    // At (0.25, 0.75), x is -1 + 0.25 × 2 = -0.5 and y is 75. The drag to (0.75, 0.5) moves them
    // to 0.5 and 50.
    press (view, at (view, 0.25f, 0.75f));
    view.mouseDrag (mouseEvent (view, at (view, 0.75f, 0.5f), juce::ModifierKeys::leftButtonModifier, at (view, 0.25f, 0.75f), true));
    EXPECT_NEAR (processor.plainValue (padX), 0.5f, 0.01f);
    EXPECT_NEAR (processor.plainValue (padY), 50.0f, 0.5f);
    // Dragging past the pad clamps to its edges.
    view.mouseDrag (mouseEvent (view, { -300.0f, 900.0f }, juce::ModifierKeys::leftButtonModifier, {}, true));
    EXPECT_EQ (view.xProportion.load(), 0.0f);
    EXPECT_EQ (view.yProportion.load(), 0.0f);
    EXPECT_FLOAT_EQ (processor.plainValue (padX), -1.0f);

    // Released: both return to their range starts.
    processor.setPlain (padX, 0.3f);
    release (view, { -300.0f, 900.0f });
    EXPECT_FLOAT_EQ (processor.plainValue (padX), -1.0f);
    EXPECT_FLOAT_EQ (processor.plainValue (padY), 0.0f);
    EXPECT_FALSE (view.dragging);
    // There is one begin and one end per parameter: the press opened a gesture on each axis and
    // the release closed both.
    EXPECT_EQ (report.begins, 2);
    EXPECT_EQ (report.ends, 2);

    // A single undo takes both axes back to their defaults of 0 and 50. So the press, the drags
    // and the spring-back were recorded as one step.
    ASSERT_TRUE (processor.getUndoManager().undo());
    EXPECT_NEAR (processor.plainValue (padX), 0.0f, 1.0e-4f);
    EXPECT_NEAR (processor.plainValue (padY), 50.0f, 1.0e-3f);

    // Latched, the released point stays.
    view.latched = true;
    // The drag ends at the top-right corner, x 1 and y 100, and those values remain after the
    // release.
    dragFromTo (view, at (view, 0.5f, 0.5f), at (view, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ (processor.plainValue (padX), 1.0f);
    EXPECT_FLOAT_EQ (processor.plainValue (padY), 100.0f);

    // A right press, drag and release change nothing.
    report.changes = 0;
    const auto right = juce::ModifierKeys::rightButtonModifier;
    press (view, at (view, 0.1f, 0.1f), right);
    view.mouseDrag (mouseEvent (view, at (view, 0.2f, 0.2f), right, at (view, 0.1f, 0.1f), true));
    release (view, at (view, 0.2f, 0.2f), right);
    EXPECT_FALSE (view.dragging);
    EXPECT_EQ (report.changes, 0);
    // xProportion still holds 1 from the latched drag, so the right-button events moved nothing.
    EXPECT_EQ (view.xProportion.load(), 1.0f);
}

TEST (XYControlContainer, HostChangesMoveThePointOnTheNextTickAndARightClickAsksForBothAxes)
{
    KitRig::Processor processor (padEntries());
    // This is set before the pad exists, so the value reaches the view only through attachToState.
    processor.setPlain (padX, 0.5f);
    auto pad = makePad<Pad> (processor);
    auto& view = pad->getView();
    // Read at attachment: 0.5 of -1 .. 1 is three quarters.
    EXPECT_FLOAT_EQ (view.xProportion.load(), 0.75f);
    EXPECT_FLOAT_EQ (view.yProportion.load(), 0.5f);
    EXPECT_FALSE (view.needsRepaint.load());

    // Host writes from another thread update the view's proportions at once and only flag a
    // repaint, and the tick on this thread clears the flag. -0.5 is 0.25 of -1 .. 1, and 20 is 0.2
    // of 0 .. 100.
    std::thread automation ([&]
                            { processor.setPlain (padY, 20.0f);
                              processor.setPlain (padX, -0.5f); });
    automation.join();
    EXPECT_TRUE (view.needsRepaint.load());
    EXPECT_FLOAT_EQ (view.xProportion.load(), 0.25f);
    EXPECT_FLOAT_EQ (view.yProportion.load(), 0.2f);
    tick (*pad);
    EXPECT_FALSE (view.needsRepaint.load());

    RecordingDelegate editor;
    pad->delegate = &editor;
    HostReport report (processor);
    const auto right = juce::ModifierKeys::rightButtonModifier;
    // Two right presses, one on the view and one on the container, plus a left press produce
    // exactly one request. It lists x and then y, each with its parameter and name, and none of
    // the presses writes a value.
    press (view, { 10.0f, 10.0f }, right);
    pad->mouseDown (pressAt (*pad, { 20.0f, 40.0f }, right));
    pad->mouseDown (pressAt (*pad, { 20.0f, 40.0f }, juce::ModifierKeys::leftButtonModifier));
    ASSERT_EQ (editor.received.size(), 1u);
    ASSERT_EQ (editor.received[0].size(), 2u);
    EXPECT_EQ (editor.received[0][0].parameter, processor.parameterAt (padX));
    EXPECT_EQ (editor.received[0][0].name, "PAD X");
    EXPECT_EQ (editor.received[0][1].parameter, processor.parameterAt (padY));
    EXPECT_EQ (report.changes, 0);
}

TEST (XYControlContainer, MissingParametersAndEmptyBoundsDrawAndWriteNothing)
{
    KitRig::Processor processor (padEntries());
    HostReport report (processor);

    // This pad has no parameters and no name. The loop ticks, paints and drags it at zero, tiny
    // and normal sizes, and nothing may be written or requested.
    Pad empty (nullptr, nullptr, "");
    empty.attachToState (processor.getParameterTree());
    RecordingDelegate editor;
    empty.delegate = &editor;
    for (const auto& bounds : { juce::Rectangle<int> (0, 0, 0, 0), juce::Rectangle<int> (0, 0, 8, 8), juce::Rectangle<int> (0, 0, 200, 150) })
    {
        empty.setBounds (bounds);
        tick (empty);
        ButtonPainting::paint (empty);
        dragFromTo (empty.getView(), { 1.0f, 1.0f }, { 50.0f, 1.0f });
    }
    empty.mouseDown (pressAt (empty, { 10.0f, 10.0f }, juce::ModifierKeys::rightButtonModifier));
    EXPECT_TRUE (editor.received.empty());

    // A zero-sized pad over real parameters: a press writes nothing.
    auto pad = makePad<Pad> (processor);
    // Zeroing only the view leaves the container over real parameters. The final zero change count
    // shows that the drag on it wrote nothing.
    pad->getView().setBounds (0, 0, 0, 0);
    dragFromTo (pad->getView(), { 0.0f, 0.0f }, { 5.0f, 5.0f });
    // A display entry in place of a parameter binds nothing.
    Pad wrongKind (processor.parameterAt (padX), dynamic_cast<Parameter*> (processor.entry (meter)), "");
    wrongKind.attachToState (processor.getParameterTree());
    EXPECT_EQ (wrongKind.getView().yHostParameter, nullptr);
    EXPECT_EQ (report.changes, 0);
}

TEST (TimeStopXYControlView, CurveExponentAndTimeTextAcrossThePad)
{
    // The three left points lie on 5 − 8x and reach 1 in the middle, and the right edge gives 1 /
    // 2.2.
    for (const auto& [x, exponent] : std::vector<std::pair<float, float>> { { 0.5f, 1.0f }, { 0.0f, 5.0f }, { 1.0f, 1.0f / 2.2f }, { 0.25f, 3.0f } })
        EXPECT_NEAR (TimeStopXYControlView::curveExponent (x), exponent, 1.0e-5f) << x;
    // The times run linearly from 50 to 2000 ms, so 0.5 gives 50 + 0.5 × 1950 = 1025. 0.0001 gives
    // 50.195, which is shown in whole milliseconds as 50ms.
    for (const auto& [y, text] : std::vector<std::pair<float, const char*>> { { 0.0f, "50ms" }, { 1.0f, "2000ms" }, { 0.5f, "1025ms" }, { 0.0001f, "50ms" } })
        EXPECT_EQ (TimeStopXYControlView::timeText (y), text) << y;

    // The icon: a band that fills its design box's ring on the left, and
    // leaves the middle free.
    const auto icon = TimeStopXYControlView::spiralIcon();
    // The ring is sampled 40 units either side of the point (49.8, 52.07), and the bounds checks
    // keep the icon inside a 100-unit box.
    EXPECT_TRUE (icon.contains (49.8f - 40.0f, 52.07f));
    EXPECT_TRUE (icon.contains (49.8f + 40.0f, 52.07f));
    EXPECT_FALSE (icon.contains (49.8f, 52.07f));
    const auto box = icon.getBounds();
    EXPECT_GT (box.getX(), 0.0f);
    EXPECT_LT (box.getRight(), 100.0f);
    EXPECT_GT (box.getY(), 3.0f);
}

TEST (TimeStopXYControlContainer, HoldingThePadStopsTimeShowsMillisecondsAndReleasingClearsThePoint)
{
    KitRig::Processor processor (padEntries());
    for (const auto ratio : { 1.0f, 1.5f })
    {
        ScopedScale scale (ratio);
        auto pad = makePad<TimeStopXYControlContainer> (processor, processor.parameterAt (stop));
        pad->setBounds (0, 0, static_cast<int> (240.0f * ratio), static_cast<int> (200.0f * ratio));
        auto& view = pad->getView();
        const auto w = static_cast<float> (view.getWidth());
        const auto h = static_cast<float> (view.getHeight());
        EXPECT_FALSE (view.showHandle);
        // The upper label starts at the left edge and is 0.32 of the width wide and 0.1 of the
        // height tall. Its top sits 0.2 h plus a 0.015 w inset above the bottom.
        EXPECT_EQ (view.upperLabel.getBounds(), juce::Rectangle<int> (0, static_cast<int> (h - 0.2f * h - 0.015f * w), static_cast<int> (0.32f * w), static_cast<int> (0.1f * h)));
        EXPECT_FLOAT_EQ (view.lowerLabel.getFont().getHeight(), 0.08f * h);

        // Idle: a square of side h / 3.6 in the middle, no text.
        auto image = ButtonPainting::paint (view);
        EXPECT_EQ (view.upperLabel.getText(), "");
        // Half the idle square's side is h / 7.2, so two pixels inside its top edge is white. One
        // pixel inside h / 6.8 above the centre lies outside the square.
        EXPECT_TRUE (pixelIs (image, { w / 2.0f, h / 2.0f - h / 7.2f + 2.0f }, juce::Colours::white));
        EXPECT_FALSE (pixelIs (image, { w / 2.0f, h / 2.0f - h / 6.8f + 1.0f }, juce::Colours::white));
        // The icon's band, left and right of the square, in the accent.
        EXPECT_TRUE (pixelIs (image, { (w - h) / 2.0f + 0.098f * h, 0.5207f * h }, juce::Colour (0xff00b8f8)));
        EXPECT_TRUE (pixelIs (image, { (w - h) / 2.0f + 0.898f * h, 0.5207f * h }, juce::Colour (0xff00b8f8)));

        // Pressed at the bottom: time stops (1), the square grows, the text
        // reads 50ms; at the top 2000ms.
        HostReport report (processor);
        press (view, at (view, 0.5f, 0.0f));
        EXPECT_FLOAT_EQ (processor.plainValue (stop), 1.0f);
        image = ButtonPainting::paint (view);
        EXPECT_EQ (view.upperLabel.getText(), "50ms");
        // The pressed square reaches past h / 6.8, where the idle one left the pixel unlit.
        EXPECT_TRUE (pixelIs (image, { w / 2.0f, h / 2.0f - h / 6.8f + 1.5f }, juce::Colours::white, 30));
        // Dragging to the view's top-left pixel sets y to 1, the top of the time range.
        view.mouseDrag (mouseEvent (view, { 0.0f, 0.0f }, juce::ModifierKeys::leftButtonModifier, {}, true));
        ButtonPainting::paint (view);
        EXPECT_EQ (view.upperLabel.getText(), "2000ms");
        EXPECT_FLOAT_EQ (processor.plainValue (padY), 100.0f);
        // The curve box in the bottom-left corner (stroked while stopped).
        EXPECT_TRUE (pixelIs (ButtonPainting::paint (view), { 0.015f * w + 0.16f * w, h - 0.015f * w - 0.05f * h }, juce::Colours::white, 40));

        // Released: time runs (0), the point clears, x and y keep their
        // values.
        release (view, { 0.0f, 0.0f });
        EXPECT_FLOAT_EQ (processor.plainValue (stop), 0.0f);
        // Unlike the plain pad, the release zeroes only the shown point, and padY keeps the 100
        // the drag wrote.
        EXPECT_EQ (view.xProportion.load(), 0.0f);
        EXPECT_EQ (view.yProportion.load(), 0.0f);
        EXPECT_FLOAT_EQ (processor.plainValue (padY), 100.0f);
        // There are three gestures, one per parameter: both axes and the time-stop switch.
        EXPECT_EQ (report.begins, 3);
        EXPECT_EQ (report.ends, 3);
        ButtonPainting::paint (view);
        EXPECT_EQ (view.upperLabel.getText(), "");

        // The third parameter's host changes ask for a repaint.
        tick (*pad);
        // The tick first clears any pending repaint, so the flag seen next comes from this write
        // alone. stop is then set back to 0 so that the next pass, on the same processor, starts
        // with time running.
        processor.setPlain (stop, 1.0f);
        EXPECT_TRUE (view.needsRepaint.load());
        processor.setPlain (stop, 0.0f);
    }
}

TEST (XYMidiContainer, HoldLatchesThePadAndUnlatchingReturnsItToTheMiddle)
{
    KitRig::Processor processor (padEntries());
    // padX is moved off its default so the check below can show that opening the pad leaves it
    // untouched.
    processor.setPlain (padX, 0.5f);
    auto pad = makePad<XYMidiContainer> (processor, processor.parameterAt (holdIndex));
    auto& view = pad->getView();
    ASSERT_NE (pad->getHoldButton(), nullptr);
    // This pad draws its marker even when idle, and draws no fills.
    EXPECT_FALSE (view.markerOnlyWhileDragging);
    EXPECT_FALSE (view.showFills);
    // Opening with hold off takes that over and writes nothing.
    EXPECT_FALSE (view.latched.load());
    EXPECT_FLOAT_EQ (processor.plainValue (padX), 0.5f);

    // Hold off: a release returns to the middle of both ranges.
    HostReport report (processor);
    // With hold off, the release writes the middle of both ranges, 0 and 50, wherever the drag
    // reached.
    dragFromTo (view, at (view, 0.2f, 0.2f), at (view, 0.9f, 0.9f));
    EXPECT_NEAR (processor.plainValue (padX), 0.0f, 1.0e-5f);
    EXPECT_NEAR (processor.plainValue (padY), 50.0f, 1.0e-4f);
    EXPECT_EQ (view.xProportion.load(), 0.5f);

    // Hold on (the button): the point stays; hold off again returns it to
    // the middle and writes both parameters at once.
    clickOn (pad->getHoldButton()->getButton());
    EXPECT_FLOAT_EQ (processor.plainValue (holdIndex), 1.0f);
    EXPECT_TRUE (view.latched.load());
    dragFromTo (view, at (view, 0.2f, 0.2f), at (view, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ (processor.plainValue (padX), 1.0f);
    // Clearing the history first lets the undo below show that unlatching wrote both axes as one
    // step, since a single undo brings padX back to 1.
    processor.getUndoManager().clearUndoHistory();
    // Switching hold off from this thread unlatches the pad and returns the point to the middle at
    // once, with no tick needed.
    processor.setPlain (holdIndex, 0.0f);
    EXPECT_FALSE (view.latched.load());
    EXPECT_EQ (view.xProportion.load(), 0.5f);
    EXPECT_NEAR (processor.plainValue (padX), 0.0f, 1.0e-5f);
    EXPECT_NEAR (processor.plainValue (padY), 50.0f, 1.0e-4f);
    ASSERT_TRUE (processor.getUndoManager().undo());
    EXPECT_FLOAT_EQ (processor.plainValue (padX), 1.0f);
}

TEST (XYMidiContainer, HoldFromAnotherThreadLatchesAtOnceAndUnlatchesOnTheNextTick)
{
    KitRig::Processor processor (padEntries());
    auto pad = makePad<XYMidiContainer> (processor, processor.parameterAt (holdIndex));
    auto& view = pad->getView();

    // A hold write on another thread sets latched immediately.
    std::thread on ([&]
                    { processor.setPlain (holdIndex, 1.0f); });
    on.join();
    EXPECT_TRUE (view.latched.load());
    tick (*pad);
    dragFromTo (view, at (view, 0.5f, 0.5f), at (view, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ (processor.plainValue (padX), 1.0f);

    // Automation switching hold off writes nothing on its own thread.
    HostReport report (processor);
    // When hold is switched off on another thread, only the hold write itself reaches the host and
    // padX stays at 1. The next tick on this thread does the unlatching and writes the middle
    // values.
    std::thread off ([&]
                     { processor.setPlain (holdIndex, 0.0f); });
    off.join();
    EXPECT_EQ (report.changes, 1);
    EXPECT_FLOAT_EQ (processor.plainValue (padX), 1.0f);
    tick (*pad);
    EXPECT_FALSE (view.latched.load());
    EXPECT_NEAR (processor.plainValue (padX), 0.0f, 1.0e-5f);
    EXPECT_NEAR (processor.plainValue (padY), 50.0f, 1.0e-4f);
}

TEST (XYMidiContainer, TheHoldButtonSitsInTheBottomRightCornerAndAnswersItsOwnRightClicks)
{
    KitRig::Processor processor (padEntries());
    auto pad = makePad<XYMidiContainer> (processor, processor.parameterAt (holdIndex));
    pad->setBounds (0, 0, 300, 250);
    // w and h are the view area left over after the container's margins and title.
    const auto w = 300.0f - pad->leftMargin() - pad->rightMargin();
    const auto h = 250.0f - pad->currentTitleHeight - pad->topMargin() - pad->bottomMargin();
    auto& hold = *pad->getHoldButton();
    // The button takes 0.1 w by 0.15 h in the bottom-right corner of that area, offset by the left
    // margin and by the top margin plus the title.
    EXPECT_EQ (hold.getBounds(), juce::Rectangle<int> (static_cast<int> (w + pad->leftMargin() - 0.1f * w), static_cast<int> (h + pad->topMargin() + pad->currentTitleHeight - 0.15f * h), static_cast<int> (0.1f * w), static_cast<int> (0.15f * h)));
    EXPECT_EQ (hold.look.onText, "HOLD");
    EXPECT_EQ (hold.look.offText, "HOLD");
    EXPECT_FALSE (hold.getTitleLabel().isVisible());

    // The accent colour and dimming set on the pad reach both the hold button and the view.
    pad->setAccentColour (juce::Colour (0xff54bd61));
    pad->setDimmed (true);
    EXPECT_EQ (hold.accentColour, juce::Colour (0xff54bd61));
    EXPECT_TRUE (hold.dimmed);
    EXPECT_EQ (pad->getView().colour, juce::Colour (0xff54bd61));

    RecordingDelegate editor;
    pad->delegate = &editor;
    hold.delegate = &editor;
    // A right press over the hold button, passed to the pad in pad coordinates, leaves the
    // delegate with no request at all.
    pad->mouseDown (mouseEvent (hold.getButton(), { 2.0f, 2.0f }, juce::ModifierKeys::rightButtonModifier, { 2.0f, 2.0f }).getEventRelativeTo (pad.get()));
    EXPECT_TRUE (editor.received.empty());

    // Without a hold parameter the pad stays latched.
    auto plain = makePad<XYMidiContainer> (processor, static_cast<Parameter*> (nullptr));
    EXPECT_EQ (plain->getHoldButton(), nullptr);
    EXPECT_TRUE (plain->needsTimerRefresh);
    // Hold is off, yet without a hold parameter the pad stays latched and keeps the dragged
    // corner.
    processor.setPlain (holdIndex, 0.0f);
    dragFromTo (plain->getView(), at (plain->getView(), 0.5f, 0.5f), at (plain->getView(), 1.0f, 1.0f));
    EXPECT_FLOAT_EQ (processor.plainValue (padX), 1.0f);
    EXPECT_TRUE (plain->getView().latched.load());
}

TEST (ContainerBuilder, BuildsTheXYPadsFromTheirCodesAndNothingWithoutTheirExtraParameters)
{
    KitRig::Processor processor (padEntries());
    ContainerBuilder builder;
    auto* x = processor.entry (padX);
    auto* y = processor.entry (padY);
    auto* third = processor.entry (stop);
    auto* display = processor.entry (meter);
    // Every build uses padX as the main entry and "Pad" as the name, with empty labels and an
    // empty last list. others carries the extras.
    const auto build = [&] (int code, std::vector<ParameterBase*> others)
    { return builder.build (x, "Pad", code, std::move (others), {}, {}); };

    auto plain = build (ContainerBuilder::xyControl, { y });
    auto* pad = dynamic_cast<XYControlContainer<XYControlView>*> (plain.get());
    ASSERT_NE (pad, nullptr);
    EXPECT_EQ (pad->getView().xParameter, processor.parameterAt (padX));
    EXPECT_EQ (pad->getView().yBinding->parameterID, "PadY");
    EXPECT_EQ (pad->getView().yBinding->rangeEnd, 100.0f);
    EXPECT_TRUE (pad->needsTimerRefresh);

    // The time-stop pad takes y and the third entry, which becomes its time parameter and its
    // binding.
    auto timeStop = build (ContainerBuilder::timeStopXYControl, { y, third });
    auto* stopPad = dynamic_cast<TimeStopXYControlContainer*> (timeStop.get());
    ASSERT_NE (stopPad, nullptr);
    EXPECT_EQ (stopPad->getView().timeParameter, processor.parameterAt (stop));
    EXPECT_EQ (stopPad->getView().timeBinding->parameterID, "TimeStop");

    auto midi = build (ContainerBuilder::xyMidi, { y, processor.entry (holdIndex) });
    ASSERT_NE (dynamic_cast<XYMidiContainer*> (midi.get()), nullptr);
    EXPECT_NE (dynamic_cast<XYMidiContainer*> (midi.get())->getHoldButton(), nullptr);
    auto midiWithoutHold = build (ContainerBuilder::xyMidi, { y });
    ASSERT_NE (dynamic_cast<XYMidiContainer*> (midiWithoutHold.get()), nullptr);
    EXPECT_EQ (dynamic_cast<XYMidiContainer*> (midiWithoutHold.get())->getHoldButton(), nullptr);
    EXPECT_TRUE (midiWithoutHold->needsTimerRefresh);

    // Missing extra parameters build nothing and throw nothing.
    for (const auto& [code, others] : std::vector<std::pair<int, std::vector<ParameterBase*>>> {
             { ContainerBuilder::xyControl, {} },
             { ContainerBuilder::timeStopXYControl, {} },
             { ContainerBuilder::timeStopXYControl, { y } },
             { ContainerBuilder::xyMidi, {} } })
        EXPECT_EQ (build (code, others), nullptr) << code << " with " << others.size();

    // A display entry where a parameter belongs gives a null binding.
    auto wrongKind = build (ContainerBuilder::xyControl, { display });
    ASSERT_NE (wrongKind, nullptr);
    EXPECT_EQ (dynamic_cast<XYControlContainer<XYControlView>*> (wrongKind.get())->getView().yParameter, nullptr);
    auto wrongHold = build (ContainerBuilder::xyMidi, { y, display });
    ASSERT_NE (wrongHold, nullptr);
    EXPECT_EQ (dynamic_cast<XYMidiContainer*> (wrongHold.get())->getHoldButton(), nullptr);
}
