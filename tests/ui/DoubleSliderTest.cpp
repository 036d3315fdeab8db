#include "ButtonPainting.h"
#include "ContainerTestSupport.h"

#include "ui/containers/ControlEditorRequest.h"
#include "ui/containers/kit/DoubleSliderContainer.h"
#include "ui/look/UIFonts.h"
#include "ui/look/UIScale.h"
#include "ui/look/kit/DoubleSliderView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <thread>

using namespace ContainerTestSupport;
using ButtonPainting::pixelIs;
using ButtonPainting::ScopedScale;

namespace
{
// Stand-ins for a low and a high frequency: two positive ranges, one
// continuous (1 .. 1000) and one whole-valued (4 .. 16).
constexpr const char* lowId = "SequencerSmoothSize";
constexpr const char* highId = "SequencerLength";

std::unique_ptr<DoubleSliderContainer> makeRange (VorlenFXProcessor& processor, std::vector<uint32_t> colours = {})
{
    auto range = std::make_unique<DoubleSliderContainer> (parameterNamed (processor, lowId), parameterNamed (processor, highId), "Range", std::move (colours));
    range->setBounds (0, 0, 300, 60);
    range->attachToState (processor.getParameterTree());
    tick (*range);
    return range;
}

// Places the thumbs at proportions of their semitone ranges.
void placeThumbs (VorlenFXProcessor& processor, DoubleSliderContainer& range, float low, float high)
{
    setPlainValue (processor, lowId, std::pow (1000.0f, low));
    setPlainValue (processor, highId, 4.0f * std::pow (4.0f, high));
    tick (range);
}

juce::Point<float> at (DoubleSliderView& view, float proportion)
{
    return { proportion * static_cast<float> (view.getWidth()), static_cast<float> (view.getHeight()) / 2.0f };
}
} // namespace

TEST (DoubleSliderView, FrequenciesLieOnASemitoneScale)
{
    const ParameterBinding audible (20.0f, 20000.0f, "Frequency");
    EXPECT_NEAR (DoubleSliderView::frequencyAtProportion (0.5f, audible), 632.456f, 0.5f);
    EXPECT_NEAR (DoubleSliderView::frequencyAtProportion (0.0f, audible), 20.0f, 0.01f);
    EXPECT_NEAR (DoubleSliderView::frequencyAtProportion (1.0f, audible), 20000.0f, 5.0f);

    float proportion = -7.0f;
    DoubleSliderView::proportionFromFrequency (632.456f, &proportion, &audible);
    EXPECT_NEAR (proportion, 0.5f, 1.0e-4f);
    DoubleSliderView::proportionFromFrequency (0.0f, &proportion, &audible);
    EXPECT_LT (proportion, -10.0f);

    // Without a usable range or value the proportion is left alone.
    const ParameterBinding flat (100.0f, 100.0f, "Flat");
    for (const auto& [frequency, binding] : std::vector<std::pair<float, const ParameterBinding*>> {
             { 500.0f, &flat },
             { 500.0f, nullptr },
             { std::numeric_limits<float>::quiet_NaN(), &audible },
             { std::numeric_limits<float>::infinity(), &audible } })
    {
        proportion = 0.25f;
        DoubleSliderView::proportionFromFrequency (frequency, &proportion, binding);
        EXPECT_EQ (proportion, 0.25f) << frequency;
    }
    DoubleSliderView::proportionFromFrequency (500.0f, nullptr, &audible);
}

TEST (DoubleSliderContainer, PaintsThreeRegionsTwoThumbsAndWholeHertzAtBothScales)
{
    VorlenFXProcessor processor;
    for (const auto ratio : { 1.0f, 1.5f })
    {
        ScopedScale scale (ratio);
        auto range = makeRange (processor);
        range->setBounds (0, 0, static_cast<int> (300.0f * ratio), static_cast<int> (60.0f * ratio));
        placeThumbs (processor, *range, 1.0f / 3.0f, 0.5f);

        auto& view = range->getView();
        const auto title = range->currentTitleHeight;
        EXPECT_EQ (view.getBounds(),
                   juce::Rectangle<int> (static_cast<int> (range->leftMargin()),
                                         static_cast<int> (range->topMargin() + title),
                                         static_cast<int> (static_cast<float> (range->getWidth()) - range->leftMargin() - range->rightMargin()),
                                         static_cast<int> (static_cast<float> (range->getHeight()) - title - range->topMargin() - range->bottomMargin())))
            << ratio;
        // (The stand-in's host range keeps about three decimals.)
        EXPECT_NEAR (view.shownLow(), 1.0f / 3.0f, 2.0e-3f);
        EXPECT_NEAR (view.shownHigh(), 0.5f, 1.0e-4f);

        const auto image = ButtonPainting::paint (view);
        const auto w = static_cast<float> (view.getWidth());
        const auto h = static_cast<float> (view.getHeight());
        const auto row = 0.1f * h;
        EXPECT_TRUE (pixelIs (image, { w / 6.0f, row }, juce::Colour (0xff54bd61))) << ratio;
        EXPECT_TRUE (pixelIs (image, { w * 5.0f / 12.0f, row }, juce::Colour (0xff00b8f8))) << ratio;
        EXPECT_TRUE (pixelIs (image, { w * 0.75f, row }, juce::Colour (0xffff6759))) << ratio;
        // White thumbs, 4 wide, over the middle 70% of the height.
        for (const auto thumb : { w / 3.0f, w / 2.0f })
        {
            EXPECT_TRUE (pixelIs (image, { thumb, h / 2.0f }, juce::Colours::white)) << ratio;
            EXPECT_TRUE (pixelIs (image, { thumb, 0.2f * h }, juce::Colours::white)) << ratio;
            EXPECT_FALSE (pixelIs (image, { thumb, 0.1f * h }, juce::Colours::white)) << ratio;
            EXPECT_FALSE (pixelIs (image, { thumb + 3.0f, h / 2.0f }, juce::Colours::white)) << ratio;
        }
        EXPECT_EQ (view.lowLabel.getText(), "10 Hz");
        EXPECT_EQ (view.highLabel.getText(), "8 Hz");
        EXPECT_EQ (view.lowLabel.getFont().getHeight(), getScaledFont().getHeight());

        // Dimmed: the middle region fades, the outer ones keep their colour.
        range->setDimmed (true);
        const auto dimmedImage = ButtonPainting::paint (view);
        EXPECT_EQ (dimmedImage.getPixelAt (static_cast<int> (w * 5.0f / 12.0f), static_cast<int> (row)).getAlpha(), 0x4c) << ratio;
        EXPECT_EQ (dimmedImage.getPixelAt (static_cast<int> (w / 6.0f), static_cast<int> (row)).getAlpha(), 0xff) << ratio;
    }
}

TEST (DoubleSliderContainer, DraggingAThumbWritesItsFrequencyInOneGestureAndUndoStep)
{
    VorlenFXProcessor processor;
    auto range = makeRange (processor);
    placeThumbs (processor, *range, 0.2f, 0.8f);
    auto& view = range->getView();
    processor.getUndoManager().clearUndoHistory();
    HostReport report (processor);

    // A press near the low thumb takes it alone; the drag writes its
    // frequency: half way up 1 .. 1000 on the semitone scale is 31.6.
    dragFromTo (view, at (view, 0.22f), at (view, 0.5f));
    EXPECT_NEAR (plainValue (processor, lowId), std::sqrt (1000.0f), 0.05f);
    EXPECT_NEAR (plainValue (processor, highId), 4.0f * std::pow (4.0f, 0.8f), 0.5f);
    EXPECT_EQ (report.begins, 1);
    EXPECT_EQ (report.ends, 1);
    EXPECT_EQ (view.dragMode, DoubleSliderView::dragNone);
    tick (*range);
    EXPECT_EQ (view.lowLabel.getText(), "");
    ButtonPainting::paint (view);
    EXPECT_EQ (view.lowLabel.getText(), "32 Hz");

    ASSERT_TRUE (processor.getUndoManager().undo());
    EXPECT_NEAR (plainValue (processor, lowId), std::pow (1000.0f, 0.2f), 0.05f);
    tick (*range);
    EXPECT_NEAR (view.shownLow(), 0.2f, 2.0e-3f);
}

TEST (DoubleSliderContainer, APressWellBetweenTheThumbsMovesBothAndDragsStayOnTheTrack)
{
    VorlenFXProcessor processor;
    auto range = makeRange (processor);
    placeThumbs (processor, *range, 0.2f, 0.5f);
    auto& view = range->getView();
    HostReport report (processor);

    // 0.35 lies 0.15 from each thumb: both move by the drag, one gesture
    // each (to within a pixel, and the high one to a whole value).
    dragFromTo (view, at (view, 0.35f), at (view, 0.45f));
    tick (*range);
    EXPECT_NEAR (view.shownLow(), 0.3f, 0.01f);
    EXPECT_NEAR (plainValue (processor, lowId), std::pow (1000.0f, 0.3f), 0.2f);
    EXPECT_EQ (plainValue (processor, highId), std::round (4.0f * std::pow (4.0f, 0.6f)));
    EXPECT_NEAR (view.shownHigh(), std::log (plainValue (processor, highId) / 4.0f) / std::log (4.0f), 1.0e-4f);
    EXPECT_EQ (report.begins, 2);
    EXPECT_EQ (report.ends, 2);

    // Dragging the high thumb far past the end holds it at the end and at
    // the range's top, also when the value does not change.
    placeThumbs (processor, *range, 0.2f, 1.0f);
    dragFromTo (view, at (view, 0.99f), at (view, 3.0f));
    EXPECT_EQ (view.highProportion.load(), 1.0f);
    EXPECT_EQ (plainValue (processor, highId), 16.0f);
    // And the low thumb past the start, at the range's bottom.
    dragFromTo (view, at (view, 0.21f), { -500.0f, 10.0f });
    EXPECT_EQ (view.lowProportion.load(), 0.0f);
    EXPECT_NEAR (plainValue (processor, lowId), 1.0f, 1.0e-4f);

    // A press near a thumb inside the range takes that thumb alone; a press
    // midway between two close thumbs takes the high one.
    placeThumbs (processor, *range, 0.4f, 0.5f);
    view.mouseDown (pressAt (view, at (view, 0.48f), juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (view.dragMode, DoubleSliderView::dragHigh);
    view.mouseUp (pressAt (view, at (view, 0.48f), juce::ModifierKeys()));
    // (Positions exact in binary, on a 200-pixel bar: x 100 is 0.5.)
    view.setBounds (0, 0, 200, 40);
    view.lowProportion = 0.46875f;
    view.highProportion = 0.53125f;
    view.mouseDown (pressAt (view, { 100.0f, 20.0f }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (view.dragMode, DoubleSliderView::dragHigh);
    view.mouseUp (pressAt (view, { 100.0f, 20.0f }, juce::ModifierKeys()));
}

TEST (DoubleSliderContainer, HostChangesShowOnTheNextTickAndARightClickAsksForBothValues)
{
    VorlenFXProcessor processor;
    auto range = makeRange (processor);
    auto& view = range->getView();
    placeThumbs (processor, *range, 0.2f, 0.5f);
    EXPECT_FALSE (view.needsRepaint.load());

    std::thread host ([&]
                      { setPlainValue (processor, highId, 16.0f); });
    host.join();
    EXPECT_TRUE (view.needsRepaint.load());
    tick (*range);
    EXPECT_FALSE (view.needsRepaint.load());
    EXPECT_EQ (view.shownHigh(), 1.0f);
    const auto image = ButtonPainting::paint (view);
    EXPECT_TRUE (pixelIs (image, { static_cast<float> (view.getWidth()) - 1.0f, static_cast<float> (view.getHeight()) / 2.0f }, juce::Colours::white, 60));

    // A right press writes nothing and opens the value editor, low first.
    RecordingDelegate editor;
    range->delegate = &editor;
    HostReport report (processor);
    const auto right = juce::ModifierKeys::rightButtonModifier;
    view.mouseDown (pressAt (view, at (view, 0.9f), right));
    range->mouseDown (pressAt (*range, { 150.0f, 40.0f }, right));
    view.mouseUp (pressAt (view, at (view, 0.9f), right));
    EXPECT_EQ (report.changes, 0);
    ASSERT_EQ (editor.received.size(), 1u);
    ASSERT_EQ (editor.received[0].size(), 2u);
    EXPECT_EQ (editor.received[0][0].parameter, parameterNamed (processor, lowId));
    EXPECT_EQ (editor.received[0][1].parameter, parameterNamed (processor, highId));
    EXPECT_EQ (editor.received[0][0].name, "SEQUENCER SMOOTH SIZE");
}

TEST (DoubleSliderContainer, BadInputKeepsDefaultsDrawsInsideAndWritesNothing)
{
    VorlenFXProcessor processor;
    HostReport report (processor);

    // Fewer than three colours: the rest keep the view's own.
    auto range = makeRange (processor, { 0xffffffff });
    EXPECT_EQ (range->getView().regionColours[0], juce::Colours::white);
    EXPECT_EQ (range->getView().regionColours[1], juce::Colour (0xff00b8f8));
    EXPECT_EQ (range->getView().regionColours[2], juce::Colour (0xffff6759));

    // Non-finite or out-of-range positions draw clamped.
    auto& view = range->getView();
    view.lowProportion = std::numeric_limits<float>::quiet_NaN();
    view.highProportion = 7.0f;
    EXPECT_EQ (view.shownLow(), 0.0f);
    EXPECT_EQ (view.shownHigh(), 1.0f);
    ButtonPainting::paint (view);

    // No parameters at all, and zero-sized bounds.
    DoubleSliderContainer empty (nullptr, nullptr, "", {});
    empty.attachToState (processor.getParameterTree());
    RecordingDelegate editor;
    empty.delegate = &editor;
    for (const auto& bounds : { juce::Rectangle<int> (0, 0, 0, 0), juce::Rectangle<int> (0, 0, 100, 5), juce::Rectangle<int> (0, 0, 200, 60) })
    {
        empty.setBounds (bounds);
        tick (empty);
        EXPECT_GE (empty.getView().getWidth(), 0);
        EXPECT_GE (empty.getView().getHeight(), 0);
        ButtonPainting::paint (empty);
        dragFromTo (empty.getView(), { 1.0f, 1.0f }, { 50.0f, 1.0f });
    }
    empty.mouseDown (pressAt (empty, { 10.0f, 10.0f }, juce::ModifierKeys::rightButtonModifier));
    EXPECT_TRUE (editor.received.empty());
    EXPECT_EQ (empty.getView().lowLabel.getText(), "");

    // Not attached: the thumbs alone follow the drag, and stay on the track.
    DoubleSliderContainer detached (parameterNamed (processor, lowId), parameterNamed (processor, highId), "", {});
    detached.setBounds (0, 0, 200, 60);
    detached.getView().highProportion = 0.9f;
    dragFromTo (detached.getView(), { 180.0f, 10.0f }, { 900.0f, 10.0f });
    EXPECT_EQ (detached.getView().highProportion.load(), 1.0f);
    dragFromTo (detached.getView(), { 2.0f, 10.0f }, { -900.0f, 10.0f });
    EXPECT_EQ (detached.getView().lowProportion.load(), 0.0f);

    // A zero-width slider over real parameters writes nothing.
    range->setBounds (0, 0, 0, 60);
    dragFromTo (view, { 0.0f, 10.0f }, { 30.0f, 10.0f });
    EXPECT_EQ (report.changes, 0);
}
