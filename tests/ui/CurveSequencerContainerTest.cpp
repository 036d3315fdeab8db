#include "ContainerTestSupport.h"
#include "CurveSequencerRig.h"
#include "HostPlayHead.h"
#include "TemporaryHome.h"
#include "UIScaleReset.h"

#include "ui/containers/CurveSequencerContainer.h"
#include "ui/look/CurveSequencerGrid.h"
#include "ui/look/CurveSequencerStep.h"
#include "ui/look/UIColours.h"
#include "ui/look/UIScale.h"

#include "VorlenSequencerDSPKernel.h"
#include "VorlenSequencerParameterList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>
#include <thread>

using namespace ContainerTestSupport;

namespace
{
const auto containerTestHome = useTemporaryHome();

using List = VorlenSequencerParameterList;

std::string valueId (int step)
{
    return juce::String::formatted ("Step%02dValue", step + 1).toStdString();
}

std::string curveId (int step)
{
    return juce::String::formatted ("Step%02dCurve", step + 1).toStdString();
}

// The container as the builder makes it for the product.
std::unique_ptr<CurveSequencerContainer> makeSequencer (VorlenFXProcessor& processor, bool withCurves = true)
{
    return makeProductSequencer (*processor.getParameterList(), "Sequencer", withCurves);
}

// What the host hears, in order: gesture starts and ends and value changes,
// by parameter identifier.
class HostLog : public juce::AudioProcessorListener
{
public:
    enum Kind
    {
        begin,
        change,
        end
    };

    struct Entry
    {
        Kind kind;
        juce::String identifier;
    };

    explicit HostLog (juce::AudioProcessor& watched)
        : processor (watched)
    {
        processor.addListener (this);
    }
    ~HostLog() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { add (change, index); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { add (begin, index); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { add (end, index); }

    int count (Kind kind, const std::string& identifier) const
    {
        return static_cast<int> (std::count_if (entries.begin(), entries.end(), [&] (const Entry& e)
                                                { return e.kind == kind && e.identifier == juce::String (identifier); }));
    }

    // Every change of a parameter lies inside one open gesture of it.
    testing::AssertionResult changesAreInsideGestures() const
    {
        std::map<juce::String, bool> open;
        for (const auto& e : entries)
        {
            if (e.kind == begin)
            {
                if (open[e.identifier])
                    return testing::AssertionFailure() << "second gesture opened for " << e.identifier;
                open[e.identifier] = true;
            }
            else if (e.kind == end)
            {
                if (! open[e.identifier])
                    return testing::AssertionFailure() << "gesture ended that was not open: " << e.identifier;
                open[e.identifier] = false;
            }
            else if (! open[e.identifier])
            {
                return testing::AssertionFailure() << "change outside a gesture: " << e.identifier;
            }
        }
        for (const auto& [identifier, isOpen] : open)
            if (isOpen)
                return testing::AssertionFailure() << "gesture left open: " << identifier;
        return testing::AssertionSuccess();
    }

    std::vector<Entry> entries;

private:
    void add (Kind kind, int index)
    {
        auto* parameter = dynamic_cast<juce::AudioProcessorParameterWithID*> (processor.getParameters()[index]);
        entries.push_back ({ kind, parameter != nullptr ? parameter->paramID : juce::String() });
    }

    juce::AudioProcessor& processor;
};

// The sequencer at the editor's reference scale in a cell of 540 x 260, with
// its title and margins, bound to the real processor, after the first tick.
class CurveSequencerContainerTest : public testing::Test
{
protected:
    CurveSequencerContainerTest()
        : sequencer (makeSequencer (processor))
    {
        UIScale::setReferenceHeight (330.0f, 1, false);
        UIScale::currentHeight = 330.0f;
        sequencer->setBounds (0, 0, 540, 260);
        sequencer->attachToState (processor.getParameterTree());
        tick (*sequencer);
    }

    ~CurveSequencerContainerTest() override { resetUIScale(); }

    CurveSequencerGrid& grid() { return sequencer->getGrid(); }
    CurveSequencerStep& step (int i) { return sequencer->getStep (i); }

    // A point on the grid, in the container's coordinates: the middle of a
    // step, at a height inside the value area (1 top, 0 bottom), or in the
    // footer strip.
    juce::Point<float> onStep (int stepIndex, float value)
    {
        const auto bounds = grid().getBounds().toFloat();
        const auto x = bounds.getX() + (static_cast<float> (stepIndex) + 0.5f) * bounds.getWidth() / static_cast<float> (grid().numSteps);
        return { x, bounds.getY() + (1.0f - value) * grid().valueAreaFraction * bounds.getHeight() };
    }

    juce::Point<float> inFooter (int stepIndex)
    {
        const auto bounds = grid().getBounds().toFloat();
        return { onStep (stepIndex, 0.0f).x, bounds.getBottom() - 0.5f * (1.0f - grid().valueAreaFraction) * bounds.getHeight() };
    }

    // Mouse events reach the grid as JUCE delivers them to it.
    void press (juce::Point<float> at) { grid().mouseDown (onGrid (at, at, juce::ModifierKeys::leftButtonModifier, false)); }
    void dragTo (juce::Point<float> at, juce::Point<float> from) { grid().mouseDrag (onGrid (at, from, juce::ModifierKeys::leftButtonModifier, true)); }
    void release (juce::Point<float> at, juce::Point<float> from) { grid().mouseUp (onGrid (at, from, juce::ModifierKeys::leftButtonModifier, true)); }

    juce::MouseEvent onGrid (juce::Point<float> at, juce::Point<float> from, juce::ModifierKeys modifiers, bool dragged)
    {
        const auto offset = grid().getPosition().toFloat();
        return mouseEvent (grid(), at - offset, modifiers, from - offset, dragged);
    }

    void rightClickAt (juce::Point<float> at)
    {
        sequencer->mouseDown (pressAt (*sequencer, at, juce::ModifierKeys::rightButtonModifier));
    }

    VorlenFXProcessor processor;
    std::unique_ptr<CurveSequencerContainer> sequencer;
};
} // namespace

TEST_F (CurveSequencerContainerTest, BindsSixteenStepsUnderTheGrid)
{
    EXPECT_EQ (sequencer->getNumSteps(), 16);
    EXPECT_FLOAT_EQ (sequencer->valueAreaFraction, 0.88f) << "32 parameters: the steps have curves";
    EXPECT_FLOAT_EQ (grid().valueAreaFraction, 0.88f);
    EXPECT_TRUE (sequencer->needsTimerRefresh);
    EXPECT_EQ (sequencer->getName(), "SEQUENCER");
    EXPECT_EQ (sequencer->getIndexOfChildComponent (&grid()), sequencer->getNumChildComponents() - 1) << "the grid lies on top";
    ASSERT_EQ (grid().steps.size(), 16u);

    for (int i = 0; i < 16; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (grid().steps[size_t (i)], &step (i));
        EXPECT_EQ (step (i).delegate, sequencer.get());
        EXPECT_EQ (step (i).valueBinding->parameterID, valueId (i));
        EXPECT_EQ (step (i).curveBinding->parameterID, curveId (i));
        EXPECT_EQ (step (i).valueHostParameter, processor.getParameterTree().getParameter (juce::String (valueId (i))));
        EXPECT_EQ (step (i).curveHostParameter, processor.getParameterTree().getParameter (juce::String (curveId (i))));
        EXPECT_FLOAT_EQ (step (i).valueAreaFraction, 0.88f);
        EXPECT_LT (sequencer->getIndexOfChildComponent (&step (i)), sequencer->getIndexOfChildComponent (&grid()));
        EXPECT_FALSE (step (i).dirty) << "the first tick took every step";
    }

    const auto without = makeSequencer (processor, false);
    EXPECT_FLOAT_EQ (without->valueAreaFraction, 1.0f) << "values alone: no footer strip";
    EXPECT_EQ (without->getStep (3).curveBinding, nullptr);
    EXPECT_FLOAT_EQ (without->getGrid().valueAreaFraction, 1.0f);
}

// The grid fills the area below the title inside the margins; the visible
// steps share its width, the others are hidden.
TEST_F (CurveSequencerContainerTest, LayoutAndSequenceLength)
{
    const auto s = scaledSpacing();
    const auto title = sequencer->currentTitleHeight;
    EXPECT_GT (title, 0.0f);
    const juce::Rectangle<int> expected (int (s), int (2 * s + title), int (540 - 2 * s), int (260 - title - 4 * s));
    EXPECT_EQ (grid().getBounds(), expected);
    EXPECT_EQ (step (1).getBounds(), juce::Rectangle<int> (int (std::floor (expected.getWidth() / 16.0f)) + expected.getX(), expected.getY(), int (std::ceil (expected.getWidth() / 16.0f)), expected.getHeight()));

    setPlainValue (processor, valueId (0), 0.3f);
    tick (*sequencer);
    EXPECT_FLOAT_EQ (step (15).nextValue, 0.3f) << "the last step leads to the first";

    sequencer->setStepCount (8);
    EXPECT_EQ (grid().numSteps, 8);
    EXPECT_FLOAT_EQ (step (7).nextValue, 0.3f) << "with 8 steps the eighth leads to the first";
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (step (i).isVisible(), i < 8) << i;
    EXPECT_GE (step (7).getRight(), expected.getRight());
    EXPECT_LE (step (7).getRight(), expected.getRight() + 1);
    EXPECT_EQ (step (4).getX(), expected.getX() + int (std::floor (4 * expected.getWidth() / 8.0f)));

    setPlainValue (processor, valueId (0), 0.6f);
    tick (*sequencer);
    EXPECT_FLOAT_EQ (step (7).nextValue, 0.6f);

    // A length beyond the steps, or none, never reaches outside them.
    for (const auto bad : { 0, -3, 40 })
    {
        sequencer->setStepCount (bad);
        sequencer->stepValueChanged (0, 0.5f);
        EXPECT_GE (sequencer->stepCount, 1);
        EXPECT_LE (sequencer->stepCount, 16);
    }
    sequencer->stepCount = -5;
    sequencer->resized();
    sequencer->stepValueChanged (0, 0.5f);
    sequencer->stepValueChanged (16, 0.5f);
    sequencer->stepValueChanged (-1, 0.5f);
}

// A host change of a step value or curve, on any thread, shows after the
// next tick: the step repaints, and the step before it ends where it now
// starts (or at the top for a curve that starts there).
TEST_F (CurveSequencerContainerTest, HostChangesShowAfterOneTick)
{
    std::thread host ([&]
                      {
        setPlainValue (processor, valueId (4), 0.25f);
        setPlainValue (processor, curveId (9), 3.0f); });
    host.join();

    EXPECT_TRUE (step (4).dirty);
    EXPECT_FLOAT_EQ (step (3).nextValue, 1.0f) << "not before the tick";
    tick (*sequencer);
    EXPECT_FALSE (step (4).dirty);
    EXPECT_FLOAT_EQ (step (4).value, 0.25f);
    EXPECT_FLOAT_EQ (step (3).nextValue, 0.25f);
    EXPECT_EQ (step (9).shape, 3);
    EXPECT_EQ (step (9).footer->shape, 3);
    EXPECT_FLOAT_EQ (step (8).nextValue, 1.0f) << "a curve from the top";

    setPlainValue (processor, valueId (9), 0.1f);
    tick (*sequencer);
    EXPECT_FLOAT_EQ (step (8).nextValue, 1.0f) << "whatever the value of a step that starts at the top";

    // The painted step shows the new value: held, its line at a quarter of
    // the value area, nothing above it.
    setPlainValue (processor, curveId (4), 0.0f);
    tick (*sequencer);
    sequencer->setReferenceLevels (1.0f, 0.0f);
    juce::Image image (juce::Image::ARGB, sequencer->getWidth(), sequencer->getHeight(), true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        sequencer->paintEntireComponent (g, true);
    }
    const auto column = step (4).getX() + step (4).getWidth() / 4;
    const auto line = onStep (4, 0.25f).y;
    EXPECT_EQ (image.getPixelAt (column, int (line) - 8).getGreen(), 0);
    EXPECT_GT (image.getPixelAt (column, int (line) + 8).getGreen(), 0) << "the fill below the line";
}

// A drag across four steps: each step's value reaches the host inside one
// gesture of its own, and the whole drag undoes as one step.
TEST_F (CurveSequencerContainerTest, ADragIsOneGesturePerParameterAndOneUndoStep)
{
    HostLog log (processor);
    const auto from = onStep (2, 0.25f);
    press (from);
    dragTo (onStep (3, 0.5f), from);
    dragTo (onStep (3, 0.55f), from);
    dragTo (onStep (4, 0.75f), from);
    dragTo (onStep (5, -0.1f), from);
    EXPECT_EQ (log.count (HostLog::end, valueId (2)), 0) << "gestures stay open until the release";
    release (onStep (5, -0.1f), from);

    EXPECT_TRUE (log.changesAreInsideGestures());
    for (int i = 2; i <= 5; ++i)
    {
        EXPECT_EQ (log.count (HostLog::begin, valueId (i)), 1) << i;
        EXPECT_EQ (log.count (HostLog::end, valueId (i)), 1) << i;
    }
    EXPECT_EQ (log.count (HostLog::change, valueId (3)), 2) << "step 4 was drawn twice";
    EXPECT_NEAR (plainValue (processor, valueId (2)), 0.25f, 0.01f);
    EXPECT_NEAR (plainValue (processor, valueId (4)), 0.75f, 0.01f);
    EXPECT_FLOAT_EQ (plainValue (processor, valueId (5)), 0.0f);

    ASSERT_TRUE (processor.getUndoManager().undo());
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ (plainValue (processor, valueId (i)), 1.0f) << "one undo takes back the whole drag, step " << i;
    tick (*sequencer);
    EXPECT_FLOAT_EQ (step (4).value, 1.0f) << "the steps show the undone values";
}

// A footer click cycles the curve in one gesture and one undo step; a drag
// from a footer copies the shape, every copy in one gesture, undone at once.
TEST_F (CurveSequencerContainerTest, FooterEditsAreOneGestureAndOneUndoStep)
{
    {
        HostLog log (processor);
        press (inFooter (6));
        release (inFooter (6), inFooter (6));
        EXPECT_FLOAT_EQ (plainValue (processor, curveId (6)), 2.0f);
        EXPECT_EQ (log.count (HostLog::begin, curveId (6)), 1);
        EXPECT_EQ (log.count (HostLog::change, curveId (6)), 1);
        EXPECT_TRUE (log.changesAreInsideGestures());
    }

    {
        HostLog log (processor);
        const auto from = inFooter (6);
        press (from);
        dragTo (inFooter (7), from);
        dragTo (inFooter (8), from);
        release (inFooter (8), from);
        EXPECT_FLOAT_EQ (plainValue (processor, curveId (7)), 2.0f);
        EXPECT_FLOAT_EQ (plainValue (processor, curveId (8)), 2.0f);
        EXPECT_EQ (log.count (HostLog::begin, curveId (7)), 1);
        EXPECT_EQ (log.count (HostLog::begin, curveId (8)), 1);
        EXPECT_TRUE (log.changesAreInsideGestures());
    }

    ASSERT_TRUE (processor.getUndoManager().undo());
    EXPECT_FLOAT_EQ (plainValue (processor, curveId (7)), 1.0f);
    EXPECT_FLOAT_EQ (plainValue (processor, curveId (8)), 1.0f);
    EXPECT_FLOAT_EQ (plainValue (processor, curveId (6)), 2.0f) << "the click is a step of its own";
    ASSERT_TRUE (processor.getUndoManager().undo());
    EXPECT_FLOAT_EQ (plainValue (processor, curveId (6)), 1.0f);
}

// A release never seen (the press's component went away, or a second button
// ended the press) still closes every gesture the press opened.
TEST_F (CurveSequencerContainerTest, NoGestureOutlivesItsPress)
{
    HostLog log (processor);
    const auto from = onStep (1, 0.4f);
    press (from);
    press (onStep (2, 0.6f)) /* a second press without a release */;
    grid().mouseUp (onGrid (onStep (2, 0.6f), from, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::rightButtonModifier), true));
    EXPECT_TRUE (log.changesAreInsideGestures());

    press (onStep (3, 0.2f));
    sequencer.reset();
    EXPECT_TRUE (log.changesAreInsideGestures()) << "the destroyed grid ends its gesture";
}

TEST_F (CurveSequencerContainerTest, DimmingTheTitleStepsAndGrid)
{
    sequencer->startFlash (2, 12.0f);
    tick (*sequencer);
    sequencer->setDimmed (true);
    EXPECT_EQ (titleColour (*sequencer), juce::Colours::white) << "the title follows on the tick";
    tick (*sequencer);
    EXPECT_EQ (titleColour (*sequencer), juce::Colour (0x66ffffff));
    EXPECT_TRUE (grid().dimmed);

    for (int i = 0; i < 16; ++i)
    {
        EXPECT_TRUE (step (i).dimmed) << i;
        EXPECT_TRUE (step (i).footer->dimmed) << i;
    }
    EXPECT_FALSE (step (2).flashing) << "no flash stays frozen over a dimmed step";
    EXPECT_FLOAT_EQ (step (2).flashAlpha, 0.0f);

    sequencer->startFlash (3, 12.0f);
    tick (*sequencer);
    EXPECT_FLOAT_EQ (step (3).flashAlpha, 0.0f) << "a dimmed step does not flash";

    sequencer->setDimmed (false);
    tick (*sequencer);
    EXPECT_EQ (titleColour (*sequencer), juce::Colours::white);
    EXPECT_FALSE (step (5).dimmed);
    EXPECT_FLOAT_EQ (step (3).flashAlpha, 0.8f) << "the waiting flash runs once lit again";
}

// A right click asks for the value editor of the step value or curve under
// the mouse, by identifier; without a delegate, or with the left button,
// nothing.
TEST_F (CurveSequencerContainerTest, RightClickRequestsTheValueOrCurveUnderTheMouse)
{
    rightClickAt (inFooter (5));

    RecordingDelegate delegate;
    sequencer->delegate = &delegate;
    sequencer->mouseDown (pressAt (*sequencer, onStep (5, 0.5f), juce::ModifierKeys::leftButtonModifier));
    EXPECT_TRUE (delegate.received.empty());

    const struct
    {
        juce::Point<float> at;
        std::string identifier;
    } cases[] = {
        { inFooter (5), curveId (5) },
        { onStep (5, 0.5f), valueId (5) },
        { onStep (5, 0.01f), valueId (5) },
        { onStep (0, 1.0f), valueId (0) },
        { { 0.0f, 0.0f }, valueId (0) },
        { { 539.0f, 259.0f }, curveId (15) },
    };

    for (const auto& c : cases)
    {
        delegate.received.clear();
        rightClickAt (c.at);
        ASSERT_EQ (delegate.received.size(), 1u) << c.identifier;
        ASSERT_EQ (delegate.received[0].size(), 1u);
        EXPECT_EQ (delegate.received[0][0].name, juce::String (c.identifier)) << "the identifier as it stands";
        EXPECT_EQ (delegate.received[0][0].parameter, parameterNamed (processor, c.identifier));
        EXPECT_FALSE (delegate.received[0][0].hasDisplayScale);
    }

    // Steps without curves have no footer: the bottom row is the value.
    auto without = makeSequencer (processor, false);
    without->setBounds (0, 0, 540, 260);
    without->delegate = &delegate;
    delegate.received.clear();
    const auto& bottomRow = without->getGrid().getBounds();
    without->mouseDown (pressAt (*without, { float (bottomRow.getX() + 100), float (bottomRow.getBottom() - 1) }, juce::ModifierKeys::rightButtonModifier));
    ASSERT_EQ (delegate.received.size(), 1u);
    EXPECT_EQ (delegate.received[0][0].name, juce::String (valueId (*without->getGrid().getStepIndexAt (100))));
}

// The product's editor flashes the step the engine has just started; the
// flash fades over max(12 / steps per beat, 1) ticks.
TEST_F (CurveSequencerContainerTest, FlashFollowsTheStepTheEnginePlays)
{
    HostPlayHead playHead;
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (48000.0, 512);
    auto& kernel = dynamic_cast<VorlenSequencerDSPKernel&> (processor.getKernel());
    sequencer->stepsPerBeat = 4.0f;

    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    int lastStep = -1;
    std::vector<int> flashed;

    // Two bars at 120 BPM: 16 steps of 6000 samples.
    for (int i = 0; i < 2 * 96000 / 512; ++i)
    {
        block.clear();
        processor.processBlock (block, midi);
        playHead.advance (512, 48000.0);

        // The editor's tick: a new step starts its flash, then the
        // container's refresh runs it.
        const auto current = kernel.getCurrentStep();
        const auto started = current >= 0 && current != lastStep;
        if (started)
        {
            sequencer->startFlash (current, std::max (12.0f / sequencer->stepsPerBeat, 1.0f));
            flashed.push_back (current);
        }
        lastStep = current;
        tick (*sequencer);

        if (started)
        {
            EXPECT_TRUE (step (current).flashing);
            EXPECT_FLOAT_EQ (step (current).flashAlpha, 0.8f) << "a new flash starts bright, step " << current;
        }

        // A flash of 3 ticks is over long before the next step starts.
        for (int j = 0; j < 16; ++j)
            if (j != current)
                ASSERT_FALSE (step (j).flashing) << "step " << j << " while " << current << " plays";
    }

    ASSERT_GE (flashed.size(), 32u);
    for (size_t i = 1; i < flashed.size(); ++i)
        EXPECT_EQ (flashed[i], (flashed[i - 1] + 1) % 16) << "steps flash in the order the engine plays them";
    processor.releaseResources();
    processor.setPlayHead (nullptr);
}

// A flash of 12 ticks: 0.8, 0.7333, ... 0 over 13 ticks, over on the 14th;
// lengths that are no number of ticks end at once; indices outside the
// steps flash nothing.
TEST_F (CurveSequencerContainerTest, FlashFadesOverItsLength)
{
    sequencer->startFlash (6, 12.0f);
    for (int k = 0; k <= 12; ++k)
    {
        tick (*sequencer);
        EXPECT_NEAR (step (6).flashAlpha, (12.0f - float (k)) * 0.8f / 12.0f, 1.0e-6f) << k;
        EXPECT_TRUE (step (6).flashing) << k;
    }
    tick (*sequencer);
    EXPECT_FALSE (step (6).flashing);
    EXPECT_FLOAT_EQ (step (6).flashAlpha, 0.0f);
    EXPECT_EQ (step (6).flashFrame, 0);

    for (const auto length : { 0.0f, -4.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        sequencer->startFlash (1, length);
        tick (*sequencer);
        EXPECT_FALSE (step (1).flashing) << length;
        EXPECT_FLOAT_EQ (step (1).flashAlpha, 0.0f) << length;
    }

    sequencer->startFlash (-1, 12.0f);
    sequencer->startFlash (16, 12.0f);
    tick (*sequencer);
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE (step (i).flashing) << i;
}

// With a playhead source the step under it shows it, the one it left shows
// none; without a source no step does.
TEST_F (CurveSequencerContainerTest, PlayheadMovesBetweenSteps)
{
    tick (*sequencer);
    for (int i = 0; i < 16; ++i)
        EXPECT_LT (step (i).playheadPosition, 0.0f) << i;

    std::atomic<float> source[2] { 3.25f, 0.5f };
    sequencer->playhead = source;
    tick (*sequencer);
    EXPECT_FLOAT_EQ (step (3).playheadPosition, 0.25f);
    EXPECT_FLOAT_EQ (step (3).playheadValue, 0.5f);
    EXPECT_EQ (sequencer->lastPlayheadStep, &step (3));

    // Both steps repaint on that tick, as every step marked dirty does.
    struct RecordingDelegate : CurveSequencerStepDelegate
    {
        void stepValueChanged (int32_t index, float) override { reported.push_back (index); }
        std::vector<int32_t> reported;
    } repainted;
    step (3).delegate = &repainted;
    step (4).delegate = &repainted;

    source[0] = 4.5f;
    source[1] = 0.7f;
    tick (*sequencer);
    EXPECT_FLOAT_EQ (step (4).playheadPosition, 0.5f);
    EXPECT_FLOAT_EQ (step (4).playheadValue, 0.7f);
    EXPECT_FLOAT_EQ (step (3).playheadPosition, -1.0f);
    EXPECT_EQ (repainted.reported, (std::vector<int32_t> { 3, 4 }));
    step (3).delegate = sequencer.get();
    step (4).delegate = sequencer.get();

    // Outside the steps, or not a number: the playhead stays where it was.
    for (const auto bad : { -0.5f, 16.0f, std::numeric_limits<float>::quiet_NaN(), 1.0e30f })
    {
        source[0] = bad;
        tick (*sequencer);
        EXPECT_FLOAT_EQ (step (4).playheadPosition, 0.5f) << bad;
    }

    // Dimmed, the playhead does not move.
    sequencer->setDimmed (true);
    source[0] = 7.0f;
    tick (*sequencer);
    EXPECT_LT (step (7).playheadPosition, 0.0f);
    sequencer->playhead = nullptr;
}

// Beat groups alternate the accent with its darker shade; the group is a
// beat of steps, at slow rates a bar or four.
TEST_F (CurveSequencerContainerTest, StepsAreColouredInBeatGroups)
{
    const juce::Colour accent (0xff00b8f8);
    const juce::Colour darker (0xff008dbe);
    sequencer->setAccentColour (accent);

    const struct
    {
        float stepsPerBeat;
        int group;
    } cases[] = { { 0.0625f, 1 }, { 0.125f, 2 }, { 0.25f, 1 }, { 0.5f, 2 }, { 1.0f, 1 }, { 2.0f, 2 }, { 3.0f, 3 }, { 4.0f, 4 }, { 6.0f, 6 }, { 8.0f, 8 }, { 0.01f, 16 }, { 0.0f, 16 }, { -2.0f, 16 }, { std::numeric_limits<float>::quiet_NaN(), 16 }, { 1.0e9f, 16 } };

    for (const auto& c : cases)
    {
        sequencer->stepsPerBeat = c.stepsPerBeat;
        sequencer->recolourSteps();
        for (int i = 0; i < 16; ++i)
        {
            const auto expected = (i / c.group) % 2 == 0 ? accent : darker;
            EXPECT_EQ (step (i).colour, expected) << c.stepsPerBeat << " steps per beat, step " << i;
            EXPECT_EQ (step (i).footer->colour, expected);
        }
    }

    // A new accent recolours the groups at once.
    sequencer->stepsPerBeat = 4.0f;
    sequencer->setAccentColour (juce::Colour (0xffff6759));
    EXPECT_EQ (step (0).colour, juce::Colour (0xffff6759));
    EXPECT_EQ (step (4).colour, juce::Colour (0xffc44f44));
}

TEST_F (CurveSequencerContainerTest, AxisLabelsAndReferenceLevelsReachTheViews)
{
    sequencer->setAxisLabels ({ { 1.0f, "20kHz", 0, 0.4f }, { 0.0f, "20Hz", 0, 0.4f } });
    EXPECT_EQ (grid().axisLabels.size(), 2u);
    EXPECT_EQ (grid().labels[0]->getText(), "20kHz");

    sequencer->setReferenceLevels (0.5f, 0.25f);
    EXPECT_FLOAT_EQ (grid().referenceLevel, 0.5f);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ (step (i).referenceLevel, 0.25f);
}

// A container given too few parameters, or none, shows its steps at their
// defaults and edits nothing.
TEST (CurveSequencerContainer, MissingParametersShowDefaultsAndEditNothing)
{
    VorlenFXProcessor processor;
    HostReport report (processor);

    for (auto* first : { static_cast<Parameter*> (nullptr), parameterNamed (processor, "Step01Value") })
    {
        CurveSequencerContainer sparse (first, { parameterNamed (processor, "Step02Value"), nullptr }, "");
        sparse.setBounds (0, 0, 400, 200);
        sparse.attachToState (processor.getParameterTree());
        tick (sparse);
        EXPECT_FLOAT_EQ (sparse.valueAreaFraction, 1.0f);
        EXPECT_EQ (sparse.getStep (2).valueHostParameter, nullptr);
        EXPECT_EQ (sparse.getStep (15).valueBinding, nullptr);
        EXPECT_FLOAT_EQ (sparse.getStep (15).value, 0.5f);

        auto& grid = sparse.getGrid();
        dragFromTo (grid, { 300.0f, 50.0f }, { 390.0f, 150.0f });
        dragFromTo (grid, { 390.0f, 199.0f }, { 390.0f, 199.0f });
        EXPECT_FLOAT_EQ (sparse.getStep (15).value, 0.5f) << "an unbound step keeps its default";
        EXPECT_EQ (sparse.getStep (15).shape, 0);

        RecordingDelegate delegate;
        sparse.delegate = &delegate;
        sparse.mouseDown (pressAt (sparse, { 390.0f, 100.0f }, juce::ModifierKeys::rightButtonModifier));
        EXPECT_TRUE (delegate.received.empty()) << "no parameter, no value editor";
    }

    EXPECT_EQ (report.changes, 0);
    for (int i = 2; i < 16; ++i)
        EXPECT_FLOAT_EQ (plainValue (processor, valueId (i)), 1.0f);
}

// Host automation of the steps from a second thread while the message
// thread ticks, drags and clicks: race-free (this runs under ThreadSanitizer
// too), and the last host value wins.
TEST (CurveSequencerContainer, AutomationDuringTicksAndDragsEndsOnTheLastValue)
{
    VorlenFXProcessor processor;
    auto sequencer = makeSequencer (processor);
    sequencer->setBounds (0, 0, 540, 260);
    sequencer->attachToState (processor.getParameterTree());
    auto& grid = sequencer->getGrid();
    auto& tree = processor.getParameterTree();

    std::atomic<bool> editsDone { false };
    std::thread automation ([&]
                            {
        for (int i = 0; ! editsDone.load(); ++i)
        {
            tree.getParameter (juce::String (valueId (i % 16)))->setValueNotifyingHost (float (i % 11) / 10.0f);
            tree.getParameter (juce::String (curveId (i % 16)))->setValueNotifyingHost (float (i % 5) / 4.0f);
            std::this_thread::yield();
        }
        for (int step = 0; step < 16; ++step)
        {
            setPlainValue (processor, valueId (step), float (step) / 15.0f);
            setPlainValue (processor, curveId (step), float (step % 5));
        } });

    const auto footerY = float (grid.getHeight()) - 2.0f;
    for (int i = 0; i < 200; ++i)
    {
        tick (*sequencer);
        const auto x = float ((i * 37) % grid.getWidth());
        if (i % 3 == 0)
            dragFromTo (grid, { x, 10.0f }, { float (grid.getWidth()) - x, float (i % 100) });
        else if (i % 3 == 1)
            dragFromTo (grid, { x, footerY }, { x, footerY });
        else
            sequencer->startFlash (i % 16, 3.0f);

        juce::Image image (juce::Image::ARGB, 540, 260, true);
        juce::Graphics g (image);
        sequencer->paintEntireComponent (g, true);
    }
    editsDone = true;
    automation.join();
    tick (*sequencer);

    for (int step = 0; step < 16; ++step)
    {
        EXPECT_FLOAT_EQ (sequencer->getStep (step).value, float (step) / 15.0f) << step;
        EXPECT_EQ (sequencer->getStep (step).shape, step % 5) << step;
        EXPECT_EQ (sequencer->getStep (step).footer->shape, step % 5) << step;
        EXPECT_FLOAT_EQ (plainValue (processor, valueId (step)), float (step) / 15.0f) << step;
    }
    EXPECT_FLOAT_EQ (sequencer->getStep (12).nextValue, 1.0f) << "step 14's curve starts at the top";
    EXPECT_FLOAT_EQ (sequencer->getStep (15).nextValue, 0.0f) << "the last step leads to the first";
}
