/*
 * Tests for the double filter display, which draws two filters' combined response with a draggable
 * handle per filter. `makeDouble` builds a container from two four-parameter groups, attaches it
 * to the processor's tree and ticks it so the view reads the values. The tests derive expected
 * pixels with `columnOf` and `rowOf`, check painting, and drive drags and right presses through
 * the view. They count host gestures and editor requests, and check that undo restores the values.
 * The last tests run the container builder with entries in mixed order, with missing members, or
 * with nothing but a display entry.
 */
#include "ButtonPainting.h"
#include "ContainerTestSupport.h"
#include "FilterTestSupport.h"

#include "ui/containers/ControlEditorRequest.h"
#include "ui/containers/OnOffContainer.h"
#include "ui/containers/builder/ContainerBuilder.h"
#include "ui/containers/kit/DoubleFilterContainer.h"
#include "ui/look/UIFonts.h"
#include "ui/look/UIScale.h"
#include "ui/look/kit/DoubleFilterView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>

using namespace ContainerTestSupport;
using namespace FilterTestSupport;
using ButtonPainting::pixelIs;
using ButtonPainting::ScopedScale;

namespace
{
// Takes four consecutive processor entries from `first` in the group's order; `lowCutoff` and
// `highCutoff` start the two filters' groups.
DoubleFilterView::Group groupAt (KitRig::Processor& processor, int first)
{
    return { processor.parameterAt (first), processor.parameterAt (first + 1), processor.parameterAt (first + 2), processor.parameterAt (first + 3) };
}

std::unique_ptr<DoubleFilterContainer> makeDouble (KitRig::Processor& processor, DoubleFilterView::Group first, DoubleFilterView::Group second)
{
    // Bounds are set and state attached before the first tick, so the view starts with sized,
    // populated values.
    auto filters = std::make_unique<DoubleFilterContainer> (first, second, "Filters");
    filters->setBounds (0, 0, 400, 240);
    filters->attachToState (processor.getParameterTree());
    tick (*filters);
    return filters;
}

std::unique_ptr<DoubleFilterContainer> makeDouble (KitRig::Processor& processor)
{
    // Filter 1 takes the low group and filter 2 the high group.
    return makeDouble (processor, groupAt (processor, lowCutoff), groupAt (processor, highCutoff));
}

float columnOf (const DoubleFilterView& view, double frequency)
{
    // The frequency axis starts at 12 Hz and spans 11 octaves, up to 24576 Hz. For example, 1000
    // Hz on 400 px is log2(83.3) ≈ 6.38 octaves, giving 6.38 × 400 / 11 ≈ 232.
    return static_cast<float> (std::log2 (frequency / 12.0) * view.getWidth() / 11.0);
}

float rowOf (const DoubleFilterView& view, float db)
{
    const auto h = static_cast<float> (view.getHeight());
    // The height spans -24 dB at the bottom to +24 dB at the top. On 240 px, 0 dB is row 120 and 6
    // dB is 240 - 5 × 30 = 90.
    return h - h / 48.0f * (24.0f + db);
}
} // namespace

TEST (DoubleFilterContainer, ShadesTheAccentForTheTwoFilters)
{
    auto processor = makeRig();
    auto filters = makeDouble (*processor);
    auto& view = filters->getView();
    struct Case
    {
        juce::uint32 accent, darker, lighter;
    };
    // Filter 2's shade is darker than the accent and filter 1's is lighter; alpha is kept, as the
    // 0x80 case shows. White cannot get lighter, so its lighter shade stays white.
    for (const auto& c : std::vector<Case> { { 0xff00b8f8, 0xff0099ce, 0xff2ac3f9 }, { 0x80ff0000, 0x80d40000, 0x80ff2a2a }, { 0xffffffff, 0xffd4d4d4, 0xffffffff } })
    {
        filters->setAccentColour (juce::Colour (c.accent));
        EXPECT_EQ (view.colour, juce::Colour (c.accent));
        EXPECT_EQ (view.handleColour2, juce::Colour (c.darker)) << std::hex << c.accent;
        EXPECT_EQ (view.handleColour1, juce::Colour (c.lighter)) << std::hex << c.accent;
        // The on/off buttons take the same shades as the handles: the darker for filter 2 and the
        // lighter for filter 1.
        EXPECT_EQ (filters->onOffButton (2)->accentColour, juce::Colour (c.darker));
        EXPECT_EQ (filters->onOffButton (1)->accentColour, juce::Colour (c.lighter));
    }
}

TEST (DoubleFilterContainer, PaintsTheCombinedResponseHandlesButtonsAndLabelsAtBothScales)
{
    auto processor = makeRig();
    for (const auto ratio : { 1.0f, 1.5f })
    {
        ScopedScale scale (ratio);
        auto filters = makeDouble (*processor);
        // Bounds are scaled with the ratio and ticked again, so layout and handle sizes are
        // checked in scaled units.
        filters->setBounds (0, 0, static_cast<int> (400 * ratio), static_cast<int> (240 * ratio));
        tick (*filters);
        auto& view = filters->getView();
        const auto image = ButtonPainting::paint (view);

        const auto a = getScaledFont().getHeight();
        const auto w = 2.5f * a;
        const auto s = scaledDoubleSpacing();
        const auto width = static_cast<float> (view.getWidth());
        // Filter 2's button and label sit at the top left, inset by the spacing, and filter 1's
        // mirror them at the top right. Each button is 2.5 font heights wide and one high; each
        // label is twice that size.
        EXPECT_EQ (view.onOffButton2->getBounds(), juce::Rectangle<float> (s, s, w, a).toNearestInt()) << ratio;
        EXPECT_EQ (view.label2.getBounds(), juce::Rectangle<float> (s, s + a, 2 * w, 2 * a).toNearestInt()) << ratio;
        EXPECT_EQ (view.onOffButton1->getBounds(), juce::Rectangle<float> (width - w - s, s, w, a).toNearestInt()) << ratio;
        EXPECT_EQ (view.label1.getBounds(), juce::Rectangle<float> (width - 2 * w - s, s + a, 2 * w, 2 * a).toNearestInt()) << ratio;
        EXPECT_FLOAT_EQ (view.label1.getFont().getHeight(), 0.8f * a);
        // Labels show the frequency with no decimals and the gain with two, on separate lines.
        EXPECT_EQ (view.label1.getText(), "1000 Hz\n0.00 dB");
        EXPECT_EQ (view.label2.getText(), "100 Hz\n0.00 dB");
        EXPECT_EQ (view.label1.findColour (juce::Label::textColourId), juce::Colours::white);
        EXPECT_EQ (filters->onOffButton (1)->look.onText, "LP");
        EXPECT_EQ (filters->onOffButton (2)->look.onText, "HP");

        // The low-pass at 1 kHz times the high-pass at 100 Hz, as the engine
        // designs them.
        for (const auto x : { 20, view.getWidth() / 3, view.getWidth() / 2, view.getWidth() * 3 / 4 })
        {
            const auto f = frequencyAtColumn (x, view.getWidth());
            // Multiplying the two filters' gains adds their dB levels; the sum is clamped to the
            // ±24 dB window the view can draw before comparison.
            const auto design = std::clamp (designLevel (0, 1000.0f, 0.0f, 0.0f, f) + designLevel (1, 100.0f, 0.0f, 0.0f, f), -24.0, 24.0);
            // The drawn path's height at each column is turned back into dB and must match the
            // design within 0.1 dB.
            EXPECT_NEAR (levelOfRow (yAtColumn (view.responsePath, x), static_cast<float> (view.getHeight())), design, 0.1) << x;
        }

        // Each handle sits on its frequency and resonance, in its shade.
        const juce::Point<float> handle1 (columnOf (view, 1000.0), rowOf (view, 0.0f));
        const juce::Point<float> handle2 (columnOf (view, 100.0), rowOf (view, 0.0f));
        EXPECT_EQ (view.handlePosition (1), handle1.toInt());
        EXPECT_TRUE (pixelIs (image, handle1, view.handleColour1, 12)) << ratio;
        EXPECT_TRUE (pixelIs (image, handle2, view.handleColour2, 12)) << ratio;
        // The handle is six line widths across, and the line width is never taken as less than 1.
        EXPECT_NEAR (view.handlePath1.getBounds().getWidth(), 6.0f * std::max (1.0f, scaledLineWidth()), 0.01f);
    }
}

TEST (DoubleFilterContainer, BothFiltersOffDrawAFlatFaintResponseWithoutHandles)
{
    auto processor = makeRig();
    processor->setPlain (lowOn, 0.0f);
    processor->setPlain (highOn, 0.0f);
    auto filters = makeDouble (*processor);
    auto& view = filters->getView();
    EXPECT_FALSE (view.isOn (1));
    EXPECT_FALSE (view.isOn (2));
    const auto image = ButtonPainting::paint (view);
    const auto h = static_cast<float> (view.getHeight());
    for (const auto x : { 0, 50, view.getWidth() - 1 })
        EXPECT_FLOAT_EQ (yAtColumn (view.responsePath, x), h / 2.0f) << x;
    EXPECT_TRUE (view.handlePath1.isEmpty());
    EXPECT_TRUE (view.handlePath2.isEmpty());
    EXPECT_EQ (view.label1.findColour (juce::Label::textColourId), juce::Colour (0xff808080));
    EXPECT_EQ (view.label2.findColour (juce::Label::textColourId), juce::Colour (0xff808080));
    // The flat line is faint: about 0x66 alpha, sampled just below the middle row.
    EXPECT_NEAR (image.getPixelAt (view.getWidth() / 2, static_cast<int> (h / 2.0f) + 3).getAlpha(), 0x66, 8);

    // And a press writes nothing.
    HostReport report (*processor);
    // With both filters off, even a drag across the view writes nothing.
    dragFromTo (view, { 50.0f, 50.0f }, { 150.0f, 100.0f });
    EXPECT_EQ (report.changes, 0);
}

TEST (DoubleFilterContainer, ADragMovesTheNearerHandleInOneGestureEachAndOneUndoStep)
{
    auto processor = makeRig();
    auto filters = makeDouble (*processor);
    auto& view = filters->getView();
    processor->getUndoManager().clearUndoHistory();
    HostReport report (*processor);

    // From next to the low-pass's handle to half way across, a quarter down.
    const auto w = static_cast<float> (view.getWidth());
    const auto h = static_cast<float> (view.getHeight());
    // The press lands 3 px right and 2 px down from handle 1, close enough to pick it up.
    const auto start = view.handlePosition (1).toFloat() + juce::Point<float> (3.0f, 2.0f);
    const juce::Point<float> end (std::round (w / 2.0f), std::round (h / 4.0f));
    dragFromTo (view, start, end);
    // The drag maps x to 20 × 1000^(x/w) Hz, so half the width gives 20 × √1000 ≈ 632 Hz.
    EXPECT_NEAR (processor->plainValue (lowCutoff), 20.0f * std::pow (1000.0f, end.x / w), 1.0f);
    // Resonance runs from -12 at the bottom to 30 at the top: a quarter down gives -12 + 42 × 0.75
    // = 19.5.
    EXPECT_NEAR (processor->plainValue (lowResonance), -12.0f + 42.0f * (1.0f - end.y / h), 0.01f);
    EXPECT_NEAR (processor->plainValue (highCutoff), 100.0f, 0.1f);
    // Two gestures: one for the cutoff and one for the resonance.
    EXPECT_EQ (report.begins, 2);
    EXPECT_EQ (report.ends, 2);
    EXPECT_EQ (view.handlePosition (1), end.toInt());

    // One undo step restores both the cutoff and the resonance.
    ASSERT_TRUE (processor->getUndoManager().undo());
    EXPECT_NEAR (processor->plainValue (lowCutoff), 1000.0f, 0.5f);
    EXPECT_NEAR (processor->plainValue (lowResonance), 0.0f, 1.0e-4f);

    // Midway between two handles on one row the high-pass wins.
    tick (*filters);
    // After the undo both handles are at 0 dB on one row; a press exactly between them picks
    // filter 2, so `dragFilter1` stays false.
    const auto middle = (view.handlePosition (1) + view.handlePosition (2)) / 2;
    view.mouseDown (pressAt (view, middle.toFloat(), juce::ModifierKeys::leftButtonModifier));
    EXPECT_FALSE (view.dragFilter1);
    view.mouseUp (pressAt (view, middle.toFloat(), juce::ModifierKeys()));
}

TEST (DoubleFilterContainer, WithOnlyTheHighPassOnEveryDragMovesIt)
{
    auto processor = makeRig();
    processor->setPlain (lowOn, 0.0f);
    auto filters = makeDouble (*processor);
    auto& view = filters->getView();
    ButtonPainting::paint (view);
    // A filter that is off has no handle.
    EXPECT_TRUE (view.handlePath1.isEmpty());
    EXPECT_FALSE (view.handlePath2.isEmpty());

    // The press starts on filter 1's spot, yet the drag moves filter 2 toward the top left. Low
    // cutoff stays at 1000 Hz; the high-pass goes near 20 Hz with resonance near 30.
    dragFromTo (view, view.handlePosition (1).toFloat(), { 10.0f, 10.0f });
    EXPECT_NEAR (processor->plainValue (lowCutoff), 1000.0f, 0.5f);
    EXPECT_LT (processor->plainValue (highCutoff), 25.0f);
    EXPECT_GT (processor->plainValue (highResonance), 25.0f);
}

TEST (DoubleFilterContainer, EachDragWritesOnlyParametersThatExistAndAGainThroughItsOwnRange)
{
    auto processor = makeRig();
    // Filter 2 as a peak with a gain: the vertical axis is its gain, in
    // -24 .. 24 dB (through the resonance's -12 .. 30 it would land 7.5 dB
    // too high).
    auto filters = makeDouble (*processor);
    auto& view = filters->getView();
    // Type 4 is treated as a peak with gain, so vertical movement writes the gain parameter
    // instead of the resonance.
    view.filterType2 = 4;
    processor->setPlain (lowOn, 0.0f);
    tick (*filters);
    const auto h = static_cast<float> (view.getHeight());
    dragFromTo (view, { 10.0f, 10.0f }, { 100.0f, std::round (h / 4.0f) });
    // A quarter down is 0.75 of the way up, so the gain becomes -24 + 48 × 0.75 = 12 dB, while
    // resonance stays at 0.
    const auto up = 1.0f - std::round (h / 4.0f) / h;
    EXPECT_NEAR (processor->plainValue (highGain), -24.0f + 48.0f * up, 0.01f);
    EXPECT_NEAR (processor->plainValue (highResonance), 0.0f, 1.0e-4f);

    // Filter 2 with no resonance, gain or on/off parameter (a peak
    // without a gain falls back to its resonance, which is missing too):
    // only its frequency is written, and no on/off button is made.
    auto partial = makeDouble (*processor, groupAt (*processor, lowCutoff), { processor->parameterAt (highCutoff), nullptr, nullptr, nullptr });
    auto& partialView = partial->getView();
    // With no on/off parameter no button is made, and with no resonance no binding is made.
    EXPECT_EQ (partialView.onOffButton2, nullptr);
    EXPECT_EQ (partialView.bindings[DoubleFilterView::resonance2], nullptr);
    partialView.filterType2 = 4;
    HostReport report (*processor);
    dragFromTo (partialView, partialView.handlePosition (2).toFloat(), { 20.0f, 20.0f });
    // Only the frequency gets a gesture; the peak type still has nothing to move vertically.
    EXPECT_EQ (report.begins, 1);
    // x = 20 px writes 20 × 1000^(20/w) Hz.
    EXPECT_NEAR (processor->plainValue (highCutoff), 20.0f * std::pow (1000.0f, 20.0f / static_cast<float> (partialView.getWidth())), 0.5f);
    ButtonPainting::paint (*partial);
}

TEST (DoubleFilterContainer, FrequenciesOffTheAxisPlaceHandlesAtFiniteEdges)
{
    // Ranges that reach zero, below zero and past the axis' 24576 Hz.
    KitRig::Processor processor ({ KitRig::parameter (0, "LowCutoff", 0.0f, 30000.0f, 0.0f, ParameterUnit::Frequency),
                                   KitRig::parameter (1, "LowRes", -12.0f, 30.0f, 0.0f, ParameterUnit::Decibels),
                                   KitRig::parameter (2, "HighCutoff", -100.0f, 30000.0f, -50.0f, ParameterUnit::Frequency),
                                   KitRig::parameter (3, "HighRes", -12.0f, 30.0f, 0.0f, ParameterUnit::Decibels) });
    // Neither group has gain or on/off parameters, and both default frequencies are at or below
    // zero.
    auto filters = makeDouble (processor, { processor.parameterAt (0), processor.parameterAt (1), nullptr, nullptr }, { processor.parameterAt (2), processor.parameterAt (3), nullptr, nullptr });
    auto& view = filters->getView();
    ButtonPainting::paint (view);
    // Frequencies of 0 Hz and -50 Hz put both handles at the left edge rather than at a non-finite
    // column.
    EXPECT_EQ (view.handlePosition (1).x, 0);
    EXPECT_EQ (view.handlePosition (2).x, 0);
    EXPECT_TRUE (view.handlePath1.getBounds().isFinite());
    EXPECT_TRUE (view.handlePath2.getBounds().isFinite());

    // 24 kHz: the handle near the right edge, the curve held at 21940 Hz.
    processor.setPlain (0, 24000.0f);
    tick (*filters);
    ButtonPainting::paint (view);
    // 24000 Hz is log2(2000) ≈ 10.97 octaves above 12 Hz, within a few pixels of the right edge.
    EXPECT_NEAR (view.handlePosition (1).x, columnOf (view, 24000.0), 1.0f);
    EXPECT_GE (view.handlePosition (1).x, view.getWidth() - 3);
    // The response for the low filter is computed as at 21940.2985 Hz, and the high filter's -50
    // Hz as at 12 Hz, the axis' left end.
    DoubleFilterView::Settings limited { 21940.2985f, 0.0f, 0.0f };
    DoubleFilterView::Settings second { 12.0f, 0.0f, 0.0f };
    EXPECT_NEAR (levelOfRow (yAtColumn (view.responsePath, 200), static_cast<float> (view.getHeight())), view.levelAtColumn (limited, second, 200), 0.01f);
    // The label shows the held 21940 Hz, not the parameter's 24000.
    EXPECT_EQ (view.label1.getText(), "21940 Hz\n0.00 dB");
}

TEST (DoubleFilterContainer, HostChangesAndLiveValuesShowOnTheNextTick)
{
    auto processor = makeRig();
    auto filters = makeDouble (*processor);
    auto& view = filters->getView();
    ButtonPainting::paint (view);
    EXPECT_FALSE (view.handlePath1.isEmpty());

    // Host writes from another thread reach the parameters, but the view keeps its old values
    // until a tick.
    std::thread host ([&]
                      {
        processor->setPlain (lowOn, 0.0f);
        processor->setPlain (highResonance, 6.0f); });
    host.join();
    EXPECT_TRUE (view.isOn (1));
    tick (*filters);
    EXPECT_FALSE (view.isOn (1));
    EXPECT_FALSE (filters->onOffButton (1)->isShownOn());
    ButtonPainting::paint (view);
    EXPECT_TRUE (view.handlePath1.isEmpty());
    EXPECT_EQ (view.label2.getText(), "100 Hz\n6.00 dB");
    // The resonance of 6 dB moves handle 2 up to row `rowOf(6)`.
    EXPECT_EQ (view.handlePosition (2).y, static_cast<int> (rowOf (view, 6.0f)));

    // Live values draw the filters as they sound, behind.
    std::array<std::atomic<float>, 6> live { { { 60.0f }, { 0.0f }, { 0.0f }, { 40.0f }, { 0.0f }, { 0.0f } } };
    // Slots 0..2 belong to filter 1 and 3..5 to filter 2; the view reads them through these
    // pointers on each tick.
    for (size_t i = 0; i < live.size(); ++i)
        view.liveValues[i] = &live[i];
    tick (*filters);
    ButtonPainting::paint (view);
    EXPECT_FALSE (view.livePath.isEmpty());
    // Live values change only the live path; the label still shows parameter values.
    EXPECT_EQ (view.label2.getText(), "100 Hz\n6.00 dB");
    live[0] = 70.0f;
    tick (*filters);
    // After a tick with the first live value set to 70, the live path is left empty.
    EXPECT_TRUE (view.livePath.isEmpty());
}

TEST (DoubleFilterContainer, RightClickAsksForTheSecondFrequencyFirst)
{
    auto processor = makeRig();
    auto filters = makeDouble (*processor);
    RecordingDelegate editor;
    filters->delegate = &editor;
    // One right press produces one request for two parameters: filter 2's cutoff first, then
    // filter 1's.
    filters->mouseDown (pressAt (*filters, { 50.0f, 50.0f }, juce::ModifierKeys::rightButtonModifier));
    ASSERT_EQ (editor.received.size(), 1u);
    ASSERT_EQ (editor.received[0].size(), 2u);
    EXPECT_EQ (editor.received[0][0].parameter, processor->parameterAt (highCutoff));
    EXPECT_EQ (editor.received[0][1].parameter, processor->parameterAt (lowCutoff));
    EXPECT_EQ (editor.received[0][0].name, "HIGH CUTOFF");
}

TEST (DoubleFilterContainer, BuilderSortsTheGroupsWhateverTheOrder)
{
    auto processor = makeRig();
    ContainerBuilder builder;
    const auto entry = [&processor] (int index)
    { return processor->entry (index); };
    const auto expected1 = groupAt (*processor, lowCutoff);
    const auto expected2 = groupAt (*processor, highCutoff);

    // Kinds interleaved any way, a display entry among them.
    for (const auto& order : std::vector<std::vector<int>> { { 0, 1, 2, 3, 4, 5, 6, 7 },
                                                             { 3, 0, 2, 1, 7, 4, 6, 5 },
                                                             { 0, 4, 1, 5, 8, 2, 6, 3, 7 } })
    {
        std::vector<ParameterBase*> others;
        // `order[0]` goes in as the primary entry and the rest as the others.
        for (size_t i = 1; i < order.size(); ++i)
            others.push_back (entry (order[i]));
        auto built = builder.build (entry (order[0]), "Filters", ContainerBuilder::doubleFilter, others, {}, {});
        auto* filters = dynamic_cast<DoubleFilterContainer*> (built.get());
        ASSERT_NE (filters, nullptr);
        for (size_t slot = 0; slot < 4; ++slot)
        {
            // Slots 0..3 hold filter 1's group and 4..7 filter 2's, whatever order the entries
            // came in.
            EXPECT_EQ (filters->getView().parameters[slot], expected1[slot]) << slot;
            EXPECT_EQ (filters->getView().parameters[slot + 4], expected2[slot]) << slot;
        }
    }
}

TEST (DoubleFilterContainer, BuilderLeavesMissingMembersNullAndTheLastOfAKindWins)
{
    auto processor = makeRig();
    ContainerBuilder builder;
    // No gains, a third frequency and a null entry: filter 2 gets the last
    // frequency, both gains stay null.
    auto built = builder.build (processor->entry (lowCutoff),
                                "Filters",
                                ContainerBuilder::doubleFilter,
                                { nullptr, processor->entry (highCutoff), processor->entry (lowResonance), processor->entry (lowOn), processor->entry (highOn), processor->entry (lowCutoff) },
                                {},
                                {});
    auto* filters = dynamic_cast<DoubleFilterContainer*> (built.get());
    ASSERT_NE (filters, nullptr);
    const auto& view = filters->getView();
    EXPECT_EQ (view.parameters[DoubleFilterView::frequency1], processor->parameterAt (lowCutoff));
    EXPECT_EQ (view.parameters[DoubleFilterView::frequency2], processor->parameterAt (lowCutoff));
    EXPECT_EQ (view.parameters[DoubleFilterView::resonance1], processor->parameterAt (lowResonance));
    EXPECT_EQ (view.parameters[DoubleFilterView::resonance2], nullptr);
    EXPECT_EQ (view.parameters[DoubleFilterView::gain1], nullptr);
    EXPECT_EQ (view.parameters[DoubleFilterView::gain2], nullptr);
    EXPECT_EQ (view.bindings[DoubleFilterView::gain1], nullptr);
    // The container still asks for timer ticks with parameters missing.
    EXPECT_TRUE (filters->needsTimerRefresh);

    filters->attachToState (processor->getParameterTree());
    // Slots 2 and 5, the gain live values, stay null without gain parameters.
    EXPECT_EQ (filters->getView().liveValues[2], nullptr);
    EXPECT_EQ (filters->getView().liveValues[5], nullptr);

    // Nothing but a display entry: an empty display that draws and takes
    // presses without writing.
    auto empty = builder.build (processor->entry (display), "Filters", ContainerBuilder::doubleFilter, {}, {}, {});
    ASSERT_NE (empty, nullptr);
    HostReport report (*processor);
    // Both zero and normal bounds are attached, ticked, painted and dragged; the host must report
    // no changes.
    for (const auto& bounds : { juce::Rectangle<int>(), juce::Rectangle<int> (0, 0, 300, 160) })
    {
        empty->setBounds (bounds);
        empty->attachToState (processor->getParameterTree());
        tick (*empty);
        ButtonPainting::paint (*empty);
        auto& emptyView = dynamic_cast<DoubleFilterContainer&> (*empty).getView();
        dragFromTo (emptyView, { 5.0f, 5.0f }, { 80.0f, 40.0f });
    }
    EXPECT_EQ (report.changes, 0);
}
