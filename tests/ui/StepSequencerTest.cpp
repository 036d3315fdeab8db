/*
 * Tests a row of step controls in which each step binds one parameter, draws its value as a bar,
 * toggles between the range ends on a click, takes its value from a vertical drag and fades a
 * flash over ticks. Every test starts from a processor built by entries(): sixteen 0 .. 10
 * parameters followed by one display entry. makeRow passes the first parameter and the following
 * ones, so step i writes parameter i. It attaches the row to the parameter tree and ticks it once
 * before any check. The last tests cover short, empty and mismatched rows, which must leave the
 * host untouched, and the ContainerBuilder code that creates the row.
 */
#include "ButtonPainting.h"
#include "ContainerTestSupport.h"
#include "KitRig.h"

#include "ui/containers/builder/ContainerBuilder.h"
#include "ui/containers/kit/StepSequencerContainer.h"
#include "ui/look/UIScale.h"

#include <gtest/gtest.h>

#include <thread>

using namespace ContainerTestSupport;
using ButtonPainting::pixelIs;
using ButtonPainting::ScopedScale;

namespace
{
// The display entry sits straight after the last step parameter, at index 16.
constexpr int stepCount = 16;
constexpr int displayIndex = stepCount;

// Sixteen steps over 0 .. 10 (starting at 0) and a display entry.
std::vector<KitRig::Entry> entries()
{
    // Each name is 1-based ("Step1" for index 0), and the steps show it upper-cased ("STEP1");
    // every range is 0 .. 10 with default 0.
    std::vector<KitRig::Entry> table;
    for (int step = 0; step < stepCount; ++step)
        table.push_back (KitRig::parameter (step, "Step" + std::to_string (step + 1), 0.0f, 10.0f, 0.0f));
    table.push_back (KitRig::display (displayIndex, "StepMeter"));
    return table;
}

// Collects the parameters in the half-open range [from, to), so from == to gives an empty list.
std::vector<Parameter*> stepParameters (KitRig::Processor& processor, int from, int to)
{
    std::vector<Parameter*> parameters;
    for (int step = from; step < to; ++step)
        parameters.push_back (processor.parameterAt (step));
    return parameters;
}

// The steps count includes the first parameter, so makeRow (processor, 5) binds parameters 0 .. 4
// as five steps. The closing tick copies the processor's values into the steps before a test reads
// them.
std::unique_ptr<StepSequencerContainer> makeRow (KitRig::Processor& processor, int steps = stepCount)
{
    auto row = std::make_unique<StepSequencerContainer> (processor.parameterAt (0), stepParameters (processor, 1, steps), "Steps");
    row->setBounds (0, 0, 400, 120);
    row->attachToState (processor.getParameterTree());
    tick (*row);
    return row;
}

// Ends a hand-built gesture with a left-button release at `at`, with `from` as the point where the
// gesture started.
void release (juce::Component& step, juce::Point<float> at, juce::Point<float> from)
{
    step.mouseUp (mouseEvent (step, at, juce::ModifierKeys::leftButtonModifier, from, true));
}
} // namespace

// Step width is the row width minus both margins, divided by 16, and x is truncated after adding
// the left margin. At 1.5 the row is rebuilt under ScopedScale, so margins and title height are
// taken at that scale.
TEST (StepSequencerContainer, LaysOutSixteenUntitledStepsThatDrawTheirValueAsABarAtBothScales)
{
    KitRig::Processor processor (entries());
    for (const auto ratio : { 1.0f, 1.5f })
    {
        ScopedScale scale (ratio);
        auto row = makeRow (processor);
        row->setBounds (0, 0, static_cast<int> (400.0f * ratio), static_cast<int> (120.0f * ratio));
        ASSERT_EQ (row->getNumSteps(), stepCount);
        const auto stepWidth = (static_cast<float> (row->getWidth()) - row->leftMargin() - row->rightMargin()) / 16.0f;
        for (int i = 0; i < stepCount; ++i)
        {
            auto& step = row->getStep (i);
            EXPECT_TRUE (step.isVisible());
            EXPECT_EQ (step.getX(), static_cast<int> (static_cast<float> (i) * stepWidth + row->leftMargin())) << i;
            EXPECT_EQ (step.getY(), static_cast<int> (row->topMargin() + row->currentTitleHeight)) << i;
            EXPECT_EQ (step.getWidth(), static_cast<int> (stepWidth));
            EXPECT_FALSE (step.getTitleLabel().isVisible());
            EXPECT_EQ (step.getName(), "STEP" + std::to_string (i + 1));
        }

        // 7.5 of 0 .. 10: the bottom three quarters filled at alpha 0x66,
        // an outline in the colour.
        processor.setPlain (3, 7.5f);
        // At 7.5 of 10 the bar's top lies at 25 % of the height. The pixel at 50 % falls inside
        // the fill, the one at 20 % lies above the bar, and the left edge at 10 % hits only the
        // outline.
        auto& step = row->getStep (3);
        const auto image = ButtonPainting::paint (step);
        const auto w = static_cast<float> (step.getWidth());
        const auto h = static_cast<float> (step.getHeight());
        EXPECT_TRUE (pixelIs (image, { w / 2.0f, 0.5f * h }, juce::Colour (0xff00b8f8).withAlpha (static_cast<juce::uint8> (0x66)), 2)) << ratio;
        EXPECT_TRUE (pixelIs (image, { w / 2.0f, 0.2f * h }, juce::Colours::transparentBlack, 0)) << ratio;
        EXPECT_TRUE (pixelIs (image, { 0.0f, 0.1f * h }, juce::Colour (0xff00b8f8), 2)) << ratio;
    }
}

// The history is cleared first so that undo reverts only the second click (0 back to 10). Two
// begins and two ends show that each click is one gesture.
TEST (StepSequencerStep, AClickTogglesBetweenMinimumAndMaximumEachInOneUndoStep)
{
    KitRig::Processor processor (entries());
    auto row = makeRow (processor);
    auto& step = row->getStep (2);
    processor.getUndoManager().clearUndoHistory();
    HostReport report (processor);

    clickOn (step);
    EXPECT_FLOAT_EQ (processor.plainValue (2), 10.0f);
    clickOn (step);
    EXPECT_FLOAT_EQ (processor.plainValue (2), 0.0f);
    EXPECT_EQ (report.begins, 2);
    EXPECT_EQ (report.ends, 2);
    ASSERT_TRUE (processor.getUndoManager().undo());
    EXPECT_FLOAT_EQ (processor.plainValue (2), 10.0f);

    // A value between counts as above the minimum.
    processor.setPlain (2, 3.0f);
    clickOn (step);
    EXPECT_FLOAT_EQ (processor.plainValue (2), 0.0f);

    // A vertical move shorter than 0.5 % of the height is a click.
    const auto h = static_cast<float> (step.getHeight());
    // The move of 0.4 % of the height stays below the 0.5 % threshold, so dragged stays false and
    // the release toggles 0 to 10.
    const juce::Point<float> from (5.0f, h / 2.0f);
    const juce::Point<float> nudge (5.0f, h / 2.0f - 0.004f * h);
    step.mouseDown (pressAt (step, from, juce::ModifierKeys::leftButtonModifier));
    step.mouseDrag (mouseEvent (step, nudge, juce::ModifierKeys::leftButtonModifier, from, true));
    EXPECT_FALSE (step.dragged);
    release (step, nudge, from);
    EXPECT_FLOAT_EQ (processor.plainValue (2), 10.0f);
}

TEST (StepSequencerStep, AVerticalDragSetsTheValueAndClampsBeyondTheEnds)
{
    KitRig::Processor processor (entries());
    auto row = makeRow (processor);
    auto& step = row->getStep (5);
    const auto h = static_cast<float> (step.getHeight());
    HostReport report (processor);

    // The value follows the pointer's position rather than the distance moved: at 0.3 h it is (1 -
    // 0.3) x 10 = 7, not the 0.6 x 10 = 6 a relative drag would give.
    dragFromTo (step, { 4.0f, 0.9f * h }, { 4.0f, 0.3f * h });
    EXPECT_NEAR (processor.plainValue (5), 7.0f, 0.01f);
    EXPECT_EQ (report.begins, 1);
    EXPECT_EQ (report.ends, 1);
    // Above the top: the maximum; below the bottom: the minimum; a drag is
    // no click, so nothing toggles on release.
    dragFromTo (step, { 4.0f, 0.5f * h }, { 4.0f, -3.0f * h });
    EXPECT_FLOAT_EQ (processor.plainValue (5), 10.0f);
    // A start at mid-height and an end far below both lie outside the step, so the value clamps to
    // 0 and the release toggles nothing.
    dragFromTo (step, { 4.0f, 0.5f * h }, { 4.0f, 5.0f * h });
    EXPECT_FLOAT_EQ (processor.plainValue (5), 0.0f);
}

TEST (StepSequencerStep, FlashesWhiteFadingOverItsLengthInTicks)
{
    KitRig::Processor processor (entries());
    auto row = makeRow (processor);
    auto& step = row->getStep (0);
    // The flag is set by hand rather than by the engine. flashLength starts at 10 here, the L of
    // the comment below.
    step.flashing = true;

    // L = 10: 0.8 at the first tick, then 0.72, ... 0 at the eleventh, off
    // at the twelfth.
    std::vector<float> alphas;
    for (int i = 0; i < 12; ++i)
    {
        // Alpha on tick n is 0.8 x (1 - (n - 1) / 10): 0.8, then 0.72, and 0 on the eleventh. The
        // twelfth tick clears the flag and resets flashFrame to 0.
        tick (*row);
        alphas.push_back (step.flashAlpha);
    }
    EXPECT_FLOAT_EQ (alphas[0], 0.8f);
    EXPECT_FLOAT_EQ (alphas[1], 0.72f);
    EXPECT_NEAR (alphas[10], 0.0f, 1.0e-6f);
    EXPECT_FALSE (step.flashing);
    EXPECT_EQ (step.flashFrame, 0);
    EXPECT_EQ (alphas[11], 0.0f);

    // Shown as white over the bar.
    step.flashing = true;
    tick (*row);
    // After one tick the alpha is 0.8, drawn as white at 0.8 x 255 = 204.
    const auto image = ButtonPainting::paint (step);
    EXPECT_TRUE (pixelIs (image, { 5.0f, 5.0f }, juce::Colours::white.withAlpha (static_cast<juce::uint8> (204)), 2));

    // A flash without length ends at once.
    step.flashLength = 0.0f;
    step.flashing = true;
    tick (*row);
    EXPECT_FALSE (step.flashing);
    EXPECT_EQ (step.flashAlpha, 0.0f);
}

TEST (StepSequencerContainer, RightClicksOpenTheValueEditorForTheStepUnderTheMouseOnly)
{
    KitRig::Processor processor (entries());
    RecordingDelegate editor;
    auto row = std::make_unique<StepSequencerContainer> (processor.parameterAt (0), stepParameters (processor, 1, stepCount), "Steps");
    row->delegate = &editor;
    row->setBounds (0, 0, 400, 120);
    row->attachToState (processor.getParameterTree());
    // Both flags start opposite to what is expected, so the check proves the row reports itself
    // closed to clicks and its children open.
    bool self = true;
    bool children = false;
    row->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_TRUE (children);

    HostReport report (processor);
    auto& step = row->getStep (4);
    const auto right = juce::ModifierKeys::rightButtonModifier;
    // The right press and release on step 4 give exactly one request to the delegate, naming
    // parameter 4 as "STEP5". No host change follows.
    step.mouseDown (pressAt (step, { 3.0f, 3.0f }, right));
    step.mouseUp (pressAt (step, { 3.0f, 3.0f }, right));
    // The row's own handler (which every press on a step also reaches)
    // asks for nothing.
    row->mouseDown (mouseEvent (step, { 3.0f, 3.0f }, right, { 3.0f, 3.0f }).getEventRelativeTo (row.get()));
    ASSERT_EQ (editor.received.size(), 1u);
    ASSERT_EQ (editor.received[0].size(), 1u);
    EXPECT_EQ (editor.received[0][0].parameter, processor.parameterAt (4));
    EXPECT_EQ (editor.received[0][0].name, "STEP5");
    EXPECT_EQ (report.changes, 0);
}

TEST (StepSequencerContainer, HostChangesRepaintOnTheNextTickAndShortOrEmptyRowsStaySafe)
{
    KitRig::Processor processor (entries());
    // Fewer parameters than visible steps: only the ones that exist.
    auto row = makeRow (processor, 5);
    ASSERT_EQ (row->getNumSteps(), 5);
    EXPECT_TRUE (row->getStep (4).isVisible());
    EXPECT_LT (row->getStep (4).getRight(), row->getWidth() / 2);

    // The write comes from another thread and shows only after the next tick: 5 of 0 .. 10 is a
    // shown value of 0.5.
    std::thread host ([&]
                      { processor.setPlain (1, 5.0f); });
    host.join();
    tick (*row);
    EXPECT_NEAR (row->getStep (1).shownValue(), 0.5f, 1.0e-6f);

    // No steps shown, a display entry in place of a step, zero bounds.
    row->visibleSteps = 0;
    row->resized();
    EXPECT_FALSE (row->getStep (0).isVisible());
    HostReport report (processor);
    // This row has no own parameter and an entry cast from the display entry. Across zero and 100
    // x 50 bounds, ticking, painting, clicking step 0 and dragging step 1 must send nothing to the
    // host.
    StepSequencerContainer odd (nullptr, { dynamic_cast<Parameter*> (processor.entry (displayIndex)) }, "Odd");
    odd.attachToState (processor.getParameterTree());
    for (const auto& bounds : { juce::Rectangle<int> (0, 0, 0, 0), juce::Rectangle<int> (0, 0, 100, 50) })
    {
        odd.setBounds (bounds);
        tick (odd);
        ButtonPainting::paint (odd);
        clickOn (odd.getStep (0));
        dragFromTo (odd.getStep (1), { 1.0f, 1.0f }, { 1.0f, 30.0f });
    }
    EXPECT_EQ (report.changes, 0);
}

TEST (ContainerBuilder, BuildsTheStepSequencerWithOneStepPerParameter)
{
    KitRig::Processor processor (entries());
    ContainerBuilder builder;
    std::vector<ParameterBase*> others;
    for (int step = 1; step < stepCount; ++step)
        others.push_back (processor.entry (step));
    // The stepSequencer code with the first entry and the fifteen others yields sixteen steps.
    // needsTimerRefresh marks the row as one its owner must keep ticking.
    auto built = builder.build (processor.entry (0), "Steps", ContainerBuilder::stepSequencer, others, {}, {});
    auto* row = dynamic_cast<StepSequencerContainer*> (built.get());
    ASSERT_NE (row, nullptr);
    EXPECT_EQ (row->getNumSteps(), stepCount);
    EXPECT_TRUE (row->needsTimerRefresh);
    EXPECT_EQ (row->getStep (15).parameter, processor.entry (15));

    // Alone, or with a display entry: still a row, the odd step unbound.
    auto alone = builder.build (processor.entry (0), "Steps", ContainerBuilder::stepSequencer, {}, {}, {});
    ASSERT_NE (dynamic_cast<StepSequencerContainer*> (alone.get()), nullptr);
    EXPECT_EQ (dynamic_cast<StepSequencerContainer*> (alone.get())->getNumSteps(), 1);
    auto odd = builder.build (processor.entry (0), "Steps", ContainerBuilder::stepSequencer, { processor.entry (displayIndex) }, {}, {});
    EXPECT_EQ (dynamic_cast<StepSequencerContainer*> (odd.get())->getStep (1).parameter, nullptr);
}
