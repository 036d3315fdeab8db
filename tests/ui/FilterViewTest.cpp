/*
 * Tests that a filter view draws its response curve to match the engine's filter designs, holds
 * out-of-range and non-finite values at the axis limits, and closes its filled path by filter
 * type. They also test the container around it over the rig's low cutoff and resonance parameters:
 * painting, labels, dragging, host and live updates, right-click editing and building. Container
 * tests usually follow one order: change a value (by host, drag or live pointer), tick, paint,
 * then read the label, the response or live path, or pixels. Two tests show that a press or a
 * dimming is drawn on the next paint without a tick.
 */
#include "ButtonPainting.h"
#include "ContainerTestSupport.h"
#include "FilterTestSupport.h"

#include "ui/containers/ContainerLayout.h"
#include "ui/containers/ControlEditorRequest.h"
#include "ui/containers/builder/ContainerBuilder.h"
#include "ui/containers/kit/FilterContainer.h"
#include "ui/look/UIFonts.h"
#include "ui/look/UIScale.h"
#include "ui/look/kit/FilterView.h"

#include "VectorPrimitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

using namespace ContainerTestSupport;
using namespace FilterTestSupport;
using ButtonPainting::pixelIs;
using ButtonPainting::ScopedScale;

namespace
{
// 352 pixels over 11 octaves from 12 Hz: column 224 lies on 1536 Hz.
constexpr int viewWidth = 352;
constexpr int viewHeight = 200;
constexpr int columnOf1536 = 224;

// Builds a standalone view of fixed size, so each column maps to a frequency through
// frequencyAtColumn (x, viewWidth). Type 0 is the low-pass, as the first test shows.
std::unique_ptr<FilterView> makeView (int type = 0)
{
    auto view = std::make_unique<FilterView>();
    view->filterType = type;
    view->setBounds (0, 0, viewWidth, viewHeight);
    return view;
}

// Binds a container to the rig's low cutoff and resonance, attaches it to the parameter tree, and
// ticks once. Tests can then read the view's values straight away.
std::unique_ptr<FilterContainer> makeFilter (KitRig::Processor& processor)
{
    auto filter = std::make_unique<FilterContainer> (processor.parameterAt (lowCutoff), processor.parameterAt (lowResonance), "Filter");
    filter->setBounds (0, 0, 300, 200);
    filter->attachToState (processor.getParameterTree());
    tick (*filter);
    return filter;
}

// Reads the path's y at column x and turns it back into decibels against the view's height. This
// lets curves be compared with designLevel in dB.
float drawnLevel (const FilterView& view, const juce::Path& path, int x)
{
    return levelOfRow (yAtColumn (path, x), static_cast<float> (view.getHeight()));
}
} // namespace

TEST (FilterView, DrawnResponseFollowsTheEngineDesignsWithinATenthOfADecibel)
{
    struct Case
    {
        int type;
        float resonance;
    };
    // Type and resonance pairs covering several filter types, with positive, negative and zero
    // resonance.
    for (const auto& [type, resonance] : std::vector<Case> { { 0, 6.0f }, { 0, -3.0f }, { 1, 3.0f }, { 2, 0.0f }, { 3, 0.0f }, { 5, 6.0f }, { 6, -6.0f }, { 7, 0.0f } })
    {
        auto view = makeView (type);
        const auto path = view->buildResponsePath (1536.0f, resonance);
        // Columns near both ends and 10 pixels either side of the 1536 Hz cutoff column, where the
        // curve bends most.
        for (const auto x : { 40, 150, columnOf1536 - 10, columnOf1536 + 10, 300, 340 })
        {
            const auto design = designLevel (type, 1536.0f, resonance, 0.0f, frequencyAtColumn (x, viewWidth));
            // Design levels above +24 dB or below -60 dB are skipped, so only points inside this
            // range are compared with the drawing.
            if (design > 24.0 || design < -60.0)
                continue;
            EXPECT_NEAR (drawnLevel (*view, path, x), design, 0.1) << "type " << type << " at column " << x;
            // Checks the numeric query as well as the drawn path, so the two must agree within 0.1
            // dB.
            EXPECT_NEAR (view->levelAtColumn (1536.0f, resonance, x), design, 0.1) << "type " << type << " at column " << x;
        }
    }

    // A low-pass peaks at its resonance on its cutoff (|H| = Q there), and
    // two stages double every level.
    auto lowPass = makeView (0);
    EXPECT_NEAR (drawnLevel (*lowPass, lowPass->buildResponsePath (1536.0f, 6.0f), columnOf1536), 6.0f, 0.1f);
    // With two stages each dB level doubles: the 6 dB peak becomes 12 dB, and column 300 must show
    // twice its one-stage design level.
    lowPass->stages = 2;
    EXPECT_NEAR (drawnLevel (*lowPass, lowPass->buildResponsePath (1536.0f, 6.0f), columnOf1536), 12.0f, 0.1f);
    EXPECT_NEAR (drawnLevel (*lowPass, lowPass->buildResponsePath (1536.0f, 6.0f), 300), 2.0 * designLevel (0, 1536.0f, 6.0f, 0.0f, frequencyAtColumn (300, viewWidth)), 0.1);
}

TEST (FilterView, ValuesOutsideTheAxesAreDrawnAndLabelledAtTheirLimits)
{
    // A processor whose ranges reach past what the view shows.
    KitRig::Processor processor ({ KitRig::parameter (0, "Cutoff", 1.0f, 30000.0f, 1000.0f, ParameterUnit::Frequency),
                                   KitRig::parameter (1, "Resonance", -40.0f, 40.0f, 0.0f, ParameterUnit::Decibels) });
    // The processor's ranges (1 .. 30000 Hz, -40 .. 40 dB) reach past what the view shows, so
    // clamping can be seen.
    FilterContainer filter (processor.parameterAt (0), processor.parameterAt (1), "Filter");
    filter.setBounds (0, 0, 400, 240);
    filter.attachToState (processor.getParameterTree());
    auto& view = filter.getView();

    struct Case
    {
        float frequency, resonance;
        const char* label;
        float drawnFrequency, drawnResonance;
    };
    // Each case gives the value written, the expected label, and the values the curve is drawn at.
    // 25000 Hz is drawn and named as 21940 Hz, 5 Hz as 12 Hz, and 30 or -35 dB as ±24 dB.
    for (const auto& c : std::vector<Case> { { 25000.0f, 0.0f, "F: 21940Hz / Q: 0.00dB", 21940.2985f, 0.0f },
                                             { 5.0f, 3.0f, "F: 12Hz / Q: 3.00dB", 12.0f, 3.0f },
                                             { 1000.0f, 30.0f, "F: 1000Hz / Q: 24.00dB", 1000.0f, 24.0f },
                                             { 1000.0f, -35.0f, "F: 1000Hz / Q: -24.00dB", 1000.0f, -24.0f } })
    {
        processor.setPlain (0, c.frequency);
        processor.setPlain (1, c.resonance);
        // The tick carries the new parameter values to the view, and the paint then updates the
        // label and the response path.
        tick (filter);
        ButtonPainting::paint (view);
        EXPECT_EQ (view.label.getText(), c.label);
        // The curve built from the clamped values must match the painted one within 0.01 pixel at
        // the left, middle and right columns.
        const auto expected = view.buildResponsePath (c.drawnFrequency, c.drawnResonance);
        for (const auto x : { 10, view.getWidth() / 2, view.getWidth() - 1 })
            EXPECT_NEAR (yAtColumn (view.responsePath, x), yAtColumn (expected, x), 0.01f) << c.label;
    }
    // 30 dB is drawn as Q = 10^(24/20): the low-pass peaks at +24 dB (the
    // top edge) on its cutoff.
    EXPECT_NEAR (view.levelAtColumn (1536.0f, 30.0f, 0), view.levelAtColumn (1536.0f, 24.0f, 0), 1.0e-6f);
}

TEST (FilterView, LevelsStayFiniteWhereTheResponseVanishes)
{
    // Many stages of a steep low-pass underflow to a magnitude of zero at
    // the top of the axis: the curve then rests on a finite floor instead
    // of minus infinity. Broken values draw at the axes' limits.
    auto view = makeView (0);
    // With 400 stages the magnitude underflows to zero near the top of the axis. The last column
    // must then sit exactly on silenceFloorDb.
    view->stages = 400;
    const auto steep = view->buildResponsePath (40.0f, 0.0f);
    EXPECT_FLOAT_EQ (drawnLevel (*view, steep, viewWidth - 1), FilterResponse::silenceFloorDb);
    EXPECT_TRUE (std::isfinite (steep.getBounds().getBottom()));

    view->stages = 1;
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    // NaN and infinite cutoffs and resonances, and zero or negative cutoffs, must still give a
    // path with finite top and bottom.
    for (const auto& [frequency, resonance] : std::vector<std::pair<float, float>> { { nan, 0.0f }, { inf, -inf }, { -5.0f, nan }, { 0.0f, inf } })
    {
        const auto bounds = view->buildResponsePath (frequency, resonance).getBounds();
        EXPECT_TRUE (std::isfinite (bounds.getY()) && std::isfinite (bounds.getBottom())) << frequency << " " << resonance;
    }
    // levelOf maps both a zero and a NaN magnitude to the floor, rather than -inf or NaN.
    EXPECT_EQ (FilterResponse::levelOf (0.0), FilterResponse::silenceFloorDb);
    EXPECT_EQ (FilterResponse::levelOf (std::numeric_limits<double>::quiet_NaN()), FilterResponse::silenceFloorDb);
}

TEST (FilterView, ALowPassFillsToTheBottomAndOtherTypesCloseThroughTheMiddle)
{
    for (const auto type : { 0, 1, 2, 6 })
    {
        auto view = makeView (type);
        std::vector<juce::Point<float>> vertices;
        const auto path = view->buildResponsePath (500.0f, 0.0f);
        // Gathers every vertex except close-path markers, so the count reflects only the points
        // the outline passes through.
        juce::Path::Iterator vertex (path);
        while (vertex.next())
            if (vertex.elementType != juce::Path::Iterator::closePath)
                vertices.emplace_back (vertex.x1, vertex.y1);
        // One vertex per column (352), plus a start and an end at the bottom for the low-pass.
        // Other types have a third extra vertex at mid height on the right edge, which closes the
        // fill through the middle.
        ASSERT_EQ (vertices.size(), size_t (viewWidth + (type == 0 ? 2 : 3))) << type;
        // Every type starts at the bottom-left corner (0, 200).
        EXPECT_EQ (vertices.front(), juce::Point<float> (0.0f, viewHeight));
        EXPECT_EQ (vertices.back(), juce::Point<float> (viewWidth, viewHeight));
        // For non-low-pass types the second-to-last vertex is (352, 100), on the right edge at
        // half height.
        if (type != 0)
            EXPECT_EQ (vertices[vertices.size() - 2], juce::Point<float> (viewWidth, viewHeight / 2.0f)) << type;
        else
            EXPECT_EQ (vertices[vertices.size() - 2].x, viewWidth - 1.0f);
    }
}

TEST (FilterContainer, PaintsTheResponseItsValuesAndOutlineAtBothScales)
{
    auto processor = makeRig();
    // Runs at scales 1.0 and 1.5; bounds grow with the ratio so the layout scales with it.
    for (const auto ratio : { 1.0f, 1.5f })
    {
        ScopedScale scale (ratio);
        auto filter = makeFilter (*processor);
        filter->setBounds (0, 0, static_cast<int> (300 * ratio), static_cast<int> (200 * ratio));
        tick (*filter);
        auto& view = filter->getView();
        // The view fills the container's area below the title.
        EXPECT_EQ (view.getBounds(), areaBelowTitle (*filter)) << ratio;

        const auto image = ButtonPainting::paint (view);
        const auto w = static_cast<float> (view.getWidth());
        const auto h = static_cast<float> (view.getHeight());
        const auto fontHeight = getScaledFont().getHeight();
        EXPECT_EQ (view.label.getText(), "F: 1000Hz / Q: 0.00dB");
        // The label sits a third of a font height from the top, spans the full width, is one font
        // height tall, and uses 0.8 of the scaled font.
        EXPECT_EQ (view.label.getBounds(), juce::Rectangle<int> (0, static_cast<int> (fontHeight / 3.0f), view.getWidth(), static_cast<int> (fontHeight)));
        EXPECT_FLOAT_EQ (view.label.getFont().getHeight(), 0.8f * fontHeight);

        // The outline, the filled area under the pass band (opaque at mid
        // height, 0x66 at the bottom) and nothing above the stop band.
        EXPECT_TRUE (pixelIs (image, { 0.0f, h * 0.75f }, juce::Colours::white, 40)) << ratio;
        EXPECT_TRUE (pixelIs (image, { w * 0.2f, h / 2.0f + 2.0f }, UIColours::accent, 12)) << ratio;
        EXPECT_NEAR (image.getPixelAt (static_cast<int> (w * 0.2f), static_cast<int> (h) - 2).getAlpha(), 0x66, 8) << ratio;
        // At 0.9 width and 0.6 height the curve is in its stop band, so nothing is drawn there.
        EXPECT_EQ (image.getPixelAt (static_cast<int> (w * 0.9f), static_cast<int> (h * 0.6f)).getAlpha(), 0) << ratio;

        // Dimmed, the fill fades to 0x66 at mid height.
        filter->setDimmed (true);
        tick (*filter);
        const auto dimmedImage = ButtonPainting::paint (view);
        // Once dimmed, the point that was opaque at mid height has alpha near 0x66.
        EXPECT_NEAR (dimmedImage.getPixelAt (static_cast<int> (w * 0.2f), static_cast<int> (h / 2.0f + 2.0f)).getAlpha(), 0x66, 8) << ratio;
    }
}

TEST (FilterContainer, DraggingWritesCutoffAndResonanceInOneGestureEachAndOneUndoStep)
{
    auto processor = makeRig();
    auto filter = makeFilter (*processor);
    auto& view = filter->getView();
    processor->getUndoManager().clearUndoHistory();
    HostReport report (*processor);

    // Half way across is the middle of 20 .. 20000 Hz on a note scale; three
    // quarters up is three quarters of -12 .. 30 dB.
    const auto w = static_cast<float> (view.getWidth());
    const auto h = static_cast<float> (view.getHeight());
    // The drag starts at (5, 5) and ends at half the width and a quarter of the height, rounded to
    // whole pixels.
    dragFromTo (view, { 5.0f, 5.0f }, { std::round (w / 2.0f), std::round (h / 4.0f) });
    const auto across = std::round (w / 2.0f) / w;
    const auto up = 1.0f - std::round (h / 4.0f) / h;
    // Cutoff is 20 Hz times 1000 to the fraction across. For example, across 0.5 gives 20 *
    // sqrt(1000) ≈ 632 Hz. Resonance maps 0 .. 1 up onto -12 .. 30 dB, so up 0.75 gives -12 + 31.5
    // = 19.5 dB.
    EXPECT_NEAR (processor->plainValue (lowCutoff), 20.0f * std::pow (1000.0f, across), 1.0f);
    EXPECT_NEAR (processor->plainValue (lowResonance), -12.0f + 42.0f * up, 0.01f);
    // Exactly two begins and two ends: one gesture for each parameter.
    EXPECT_EQ (report.begins, 2);
    EXPECT_EQ (report.ends, 2);
    // The point stays where it was released.
    EXPECT_FALSE (view.dragging);
    // After release the shown point keeps the dragged height rather than moving back.
    EXPECT_FLOAT_EQ (view.shownY(), up);

    // A single undo restores both values to 1000 Hz and 0 dB, so the two gestures form one undo
    // step.
    ASSERT_TRUE (processor->getUndoManager().undo());
    EXPECT_NEAR (processor->plainValue (lowCutoff), 1000.0f, 0.5f);
    EXPECT_NEAR (processor->plainValue (lowResonance), 0.0f, 1.0e-4f);

    // A drag past the edges holds both at their range ends; a right-button
    // drag writes nothing.
    dragFromTo (view, { 5.0f, 5.0f }, { -100.0f, 5000.0f });
    EXPECT_NEAR (processor->plainValue (lowCutoff), 20.0f, 0.01f);
    EXPECT_NEAR (processor->plainValue (lowResonance), -12.0f, 1.0e-4f);
    // The change count is saved so the right-button drag that follows can be shown to add none.
    const auto changes = report.changes;
    const auto right = juce::ModifierKeys::rightButtonModifier;
    view.mouseDown (pressAt (view, { 100.0f, 10.0f }, right));
    view.mouseDrag (mouseEvent (view, { 150.0f, 10.0f }, right, { 100.0f, 10.0f }, true));
    view.mouseUp (pressAt (view, { 150.0f, 10.0f }, juce::ModifierKeys()));
    EXPECT_EQ (report.changes, changes);
}

TEST (FilterContainer, HostChangesAndLiveValuesShowOnTheNextTick)
{
    auto processor = makeRig();
    auto filter = makeFilter (*processor);
    auto& view = filter->getView();
    ButtonPainting::paint (view);
    // With no live value pointers set, the live path stays empty.
    EXPECT_TRUE (view.livePath.isEmpty());

    // The resonance is written from another thread to check the atomic repaint flag.
    std::thread host ([&]
                      { processor->setPlain (lowResonance, 12.0f); });
    host.join();
    EXPECT_TRUE (view.needsRepaint.load());
    // shownY reflects the host value before any tick: (12 - -12) / 42 = 24/42.
    EXPECT_NEAR (view.shownY(), 24.0f / 42.0f, 1.0e-4f);
    tick (*filter);
    ButtonPainting::paint (view);
    EXPECT_EQ (view.label.getText(), "F: 1000Hz / Q: 12.00dB");

    // Live values (the cutoff as a note) draw a second curve behind, in the
    // accent at half brightness, until the view is dimmed.
    std::atomic<float> liveNote { 93.0f }, liveResonance { 0.0f };
    view.xLiveValue = &liveNote;
    view.yLiveValue = &liveResonance;
    tick (*filter);
    const auto image = ButtonPainting::paint (view);
    EXPECT_FALSE (view.livePath.isEmpty());
    // The live curve must equal a response built at the note's frequency with the live resonance.
    EXPECT_FLOAT_EQ (yAtColumn (view.livePath, 100), yAtColumn (view.buildResponsePath (noteToFrequency (93.0f), 0.0f), 100));
    // Between 1 kHz and the live cutoff (about 3.5 kHz) only the live curve
    // is drawn near the bottom.
    const auto between = static_cast<int> (std::log2 (2200.0 / 12.0) / 11.0 * view.getWidth());
    const auto live = image.getPixelAt (between, view.getHeight() - 3);
    EXPECT_GT (live.getAlpha(), 0);
    // The pixel must be painted, with blue below 0xf8 as the half-brightness live colour requires.
    EXPECT_LT (live.getBlue(), 0xf8);
    filter->setDimmed (true);
    tick (*filter);
    ButtonPainting::paint (view);
    EXPECT_TRUE (view.livePath.isEmpty());
}

TEST (FilterContainer, ThePaintAfterAPressOrADimmingShowsItWithoutWaitingForATick)
{
    auto processor = makeRig();
    auto filter = makeFilter (*processor);
    auto& view = filter->getView();
    ButtonPainting::paint (view);

    // A press repaints at once: that paint already draws and names the
    // values the press wrote.
    const auto where = juce::Point<float> (0.0f, std::round (static_cast<float> (view.getHeight()) / 2.0f));
    view.mouseDown (pressAt (view, where, juce::ModifierKeys::leftButtonModifier));
    // This paint follows the press with no tick, yet the label and curve must already show what
    // the press wrote.
    ButtonPainting::paint (view);
    const auto cutoff = processor->plainValue (lowCutoff);
    const auto resonance = processor->plainValue (lowResonance);
    EXPECT_NEAR (cutoff, 20.0f, 0.01f);
    EXPECT_EQ (view.label.getText(), FilterView::labelText (cutoff, resonance));
    EXPECT_FLOAT_EQ (yAtColumn (view.responsePath, 100), yAtColumn (view.buildResponsePath (cutoff, resonance), 100));
    view.mouseUp (pressAt (view, where, juce::ModifierKeys()));

    // Dimming reaches the view through its container's repaint alone: the
    // live curve leaves with it and comes back, at the live values, after.
    std::atomic<float> liveNote { 93.0f }, liveResonance { 0.0f };
    view.xLiveValue = &liveNote;
    view.yLiveValue = &liveResonance;
    tick (*filter);
    ButtonPainting::paint (view);
    ASSERT_FALSE (view.livePath.isEmpty());
    // Dimming and undimming are followed only by paints. The live path must clear, then come back
    // at the live values.
    filter->setDimmed (true);
    ButtonPainting::paint (view);
    EXPECT_TRUE (view.livePath.isEmpty());
    filter->setDimmed (false);
    ButtonPainting::paint (view);
    EXPECT_FLOAT_EQ (yAtColumn (view.livePath, 100), yAtColumn (view.buildResponsePath (noteToFrequency (93.0f), 0.0f), 100));
}

TEST (FilterContainer, RightClickAsksForCutoffThenResonance)
{
    auto processor = makeRig();
    auto filter = makeFilter (*processor);
    RecordingDelegate editor;
    filter->delegate = &editor;
    HostReport report (*processor);
    // A right-click on the container sends one request holding two entries, cutoff first and
    // resonance second.
    filter->mouseDown (pressAt (*filter, { 100.0f, 100.0f }, juce::ModifierKeys::rightButtonModifier));
    ASSERT_EQ (editor.received.size(), 1u);
    ASSERT_EQ (editor.received[0].size(), 2u);
    EXPECT_EQ (editor.received[0][0].parameter, processor->parameterAt (lowCutoff));
    EXPECT_EQ (editor.received[0][1].parameter, processor->parameterAt (lowResonance));
    // The cutoff entry's name reaches the editor in upper case.
    EXPECT_EQ (editor.received[0][0].name, "LOW CUTOFF");
    // Asking for an edit writes nothing to the host.
    EXPECT_EQ (report.changes, 0);
}

TEST (FilterContainer, BuilderMakesCode11AndMissingOrWrongParametersAreSafe)
{
    auto processor = makeRig();
    ContainerBuilder builder;
    // The filter code needs the resonance entry as its one extra. The built view is then bound to
    // both parameters and needs timer refresh.
    auto built = builder.build (processor->entry (lowCutoff), "Filter", ContainerBuilder::filter, { processor->entry (lowResonance) }, {}, {});
    auto* filter = dynamic_cast<FilterContainer*> (built.get());
    ASSERT_NE (filter, nullptr);
    EXPECT_EQ (filter->getView().xParameter, processor->parameterAt (lowCutoff));
    EXPECT_EQ (filter->getView().yParameter, processor->parameterAt (lowResonance));
    EXPECT_TRUE (filter->needsTimerRefresh);

    // Without the extra resonance entry, the builder returns nullptr instead of a container.
    EXPECT_EQ (builder.build (processor->entry (lowCutoff), "Filter", ContainerBuilder::filter, {}, {}, {}), nullptr);

    // A display entry where a parameter belongs: no typed parameter, and
    // the pad draws and drags without writing.
    auto wrong = builder.build (processor->entry (display), "Filter", ContainerBuilder::filter, { processor->entry (display) }, {}, {});
    auto* odd = dynamic_cast<FilterContainer*> (wrong.get());
    ASSERT_NE (odd, nullptr);
    EXPECT_EQ (odd->getView().xParameter, nullptr);
    HostReport report (*processor);
    // Both empty and normal bounds are attached, ticked, painted and dragged. None of this may
    // write to the host.
    for (const auto& bounds : { juce::Rectangle<int>(), juce::Rectangle<int> (0, 0, 200, 120) })
    {
        odd->setBounds (bounds);
        odd->attachToState (processor->getParameterTree());
        tick (*odd);
        ButtonPainting::paint (*odd);
        dragFromTo (odd->getView(), { 10.0f, 10.0f }, { 60.0f, 50.0f });
    }
    EXPECT_EQ (report.changes, 0);
}
