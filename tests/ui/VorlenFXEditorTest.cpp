/*
 * Tests the effect's editor against a real processor. It checks the containers the editor finds
 * and how it sets them up, and how each effect changes the axis labels, reference levels, colours
 * and secondary panel. It also checks that clicks, drags, double clicks and the reset button write
 * parameters as undoable gestures. Each fixture test gets a fresh editor that has already ticked
 * once. Parameter writes reach the display only on a tick, so tests call tick() after writing.
 * PlayingHost runs processBlock with an advancing play head, ticking after every block, to follow
 * the engine's current step. The last tests cover preset loading, automation from another thread,
 * the signed-power display mapping and a reference image of the whole window.
 */
#include "ContactSheetCheck.h"
#include "ContainerTestSupport.h"
#include "HostPlayHead.h"
#include "TemporaryHome.h"
#include "UIScaleReset.h"

#include "ui/containers/CurveSequencerContainer.h"
#include "ui/containers/MutableContainer.h"
#include "ui/containers/PeakMeterContainer.h"
#include "ui/containers/RadioContainer.h"
#include "ui/containers/SimpleButtonContainer.h"
#include "ui/containers/SliderContainer.h"
#include "ui/editor/HeaderActions.h"
#include "ui/editor/PluginHeader.h"
#include "ui/look/CurveSequencerGrid.h"
#include "ui/look/CurveSequencerStep.h"

#include "VorlenFXEditor.h"
#include "VorlenFXProcessor.h"
#include "VorlenSequencerDSPKernel.h"
#include "VorlenSequencerParameterList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

using namespace ContainerTestSupport;
using List = VorlenSequencerParameterList;

namespace
{
// Made at program start and kept to its end, so every test here runs under the same temporary
// home.
const auto editorTestHome = useTemporaryHome();

// Positions in the EffectType parameter and in the selector's buttons, from 0. There are eleven,
// matching the selector's eleven buttons and the i % 11 in the automation test.
enum EffectIndex
{
    lowPass = 0,
    highPass,
    bandPass,
    volume,
    pan,
    pitch,
    frequencyShifter,
    ringModulator,
    warmth,
    crusher,
    delay
};

std::string stepValueId (int step)
{
    // Step 0 gives "Step01Value": 1-based and zero-padded to two digits.
    return juce::String::formatted ("Step%02dValue", step + 1).toStdString();
}

std::string stepCurveId (int step)
{
    return juce::String::formatted ("Step%02dCurve", step + 1).toStdString();
}

class VorlenFXEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // One tick right after construction brings the stored settings into the display before any
        // test body runs.
        editor = std::make_unique<VorlenFXEditor> (processor);
        editor->timerCallback();
    }

    void TearDown() override
    {
        // The editor goes first. The play head is then cleared because a PlayingHost, and the play
        // head it owns, is destroyed at the end of a test body, which would leave the processor
        // pointing at it. The UI scale is reset so later tests start from the default.
        editor.reset();
        processor.setPlayHead (nullptr);
        resetUIScale();
    }

    void tick (int count = 1)
    {
        // Calls the timer callback directly, as many times as asked, in place of the editor's
        // timer.
        for (int i = 0; i < count; ++i)
            editor->timerCallback();
    }

    void selectEffect (int effect)
    {
        // Writes the effect's plain index and then ticks, so the axis, panel and colours already
        // follow when this returns.
        setPlainValue (processor, "EffectType", (float) effect);
        tick();
    }

    CurveSequencerContainer& sequencer() { return *editor->getSequencer(); }
    CurveSequencerGrid& grid() { return sequencer().getGrid(); }
    CurveSequencerStep& step (int index) { return sequencer().getStep (index); }
    MutableContainer& panel() { return *editor->getSecondaryPanel(); }

    std::vector<juce::String> axisTexts()
    {
        // The grid's axis label texts, in the grid's order.
        std::vector<juce::String> texts;
        for (const auto& label : grid().axisLabels)
            texts.push_back (label.text);
        return texts;
    }

    std::vector<std::string> panelTitles()
    {
        std::vector<std::string> titles;
        // Names of the controls the panel shows for its current mode, in order.
        for (const auto& [control, weight] : panel().getVisibleControls())
            titles.push_back (control->getName());
        return titles;
    }

    VorlenFXProcessor processor;
    std::unique_ptr<VorlenFXEditor> editor;
};

// The transport of a host that plays the processor block by block, the
// editor ticking after every block as its timer would.
class PlayingHost
{
public:
    explicit PlayingHost (VorlenFXProcessor& processorToPlay)
        : processor (processorToPlay)
    {
        // Each block is 512 samples at 48 kHz, the same figures play() advances the play head by.
        processor.setPlayHead (&playHead);
        processor.prepareToPlay (48000.0, 512);
    }

    ~PlayingHost() { processor.releaseResources(); }

    // Each block is cleared, processed with empty MIDI and then followed by a 512-sample advance,
    // so the next block sees a later position. The tick after every block lets the editor see each
    // step change the engine makes.
    void play (int blocks, VorlenFXEditor& editor)
    {
        for (int i = 0; i < blocks; ++i)
        {
            block.clear();
            processor.processBlock (block, midi);
            playHead.advance (512, 48000.0);
            editor.timerCallback();
        }
    }

    VorlenFXProcessor& processor;
    HostPlayHead playHead;
    juce::AudioBuffer<float> block { 2, 512 };
    juce::MidiBuffer midi;
};
} // namespace

TEST_F (VorlenFXEditorTest, FindsTheProductsContainersAndSetsThemUp)
{
    ASSERT_NE (editor->getEffectSelector(), nullptr);
    ASSERT_NE (editor->getSequencer(), nullptr);
    ASSERT_NE (editor->getOutputMeter(), nullptr);
    ASSERT_NE (editor->getSecondaryPanel(), nullptr);
    ASSERT_NE (editor->getResetButton(), nullptr);

    auto& selector = *editor->getEffectSelector();
    EXPECT_TRUE (selector.horizontal);
    EXPECT_FALSE (selector.showTitle);
    ASSERT_EQ (selector.getNumButtons(), 11);
    // All eleven buttons lie in one row, so the first and last share a y.
    EXPECT_EQ (selector.getButton (0).getY(), selector.getButton (10).getY()) << "one row";

    auto& meter = editor->getOutputMeter()->getView();
    EXPECT_TRUE (meter.inverted);
    EXPECT_FALSE (meter.twoChannels || meter.bipolar || meter.scaled);
    EXPECT_TRUE (meter.narrow);

    // The panel shares the editor's mode map, and the reset button reports its clicks to the
    // editor.
    EXPECT_EQ (panel().modeMap, &editor->getModeMap());
    EXPECT_EQ (editor->getResetButton()->clickDelegate, editor.get());
    EXPECT_EQ (editor->getEffectName(), "Low Pass");
    EXPECT_EQ (panelTitles(), (std::vector<std::string> { "RESONANCE" }));

    // The stored sequencer settings reach the display on the first tick.
    EXPECT_EQ (sequencer().stepCount, 16);
    EXPECT_FLOAT_EQ (sequencer().stepsPerBeat, 4.0f) << "\"1/16\" by default";
    EXPECT_FLOAT_EQ (grid().scale, 1.0f);
    EXPECT_FALSE (grid().snap.load());
}

// Real presses on the effect selector's buttons write the effect, and the
// next tick shows its axis, panel and colour.
TEST_F (VorlenFXEditorTest, ClickingAnEffectChangesTheEffectTheAxisAndThePanel)
{
    auto& selector = *editor->getEffectSelector();
    const auto delayColour = VorlenFXEditor::effectColour ("Delay");

    // The click writes EffectType at once, but the effect name, axis, panel and colours change
    // only on the following tick.
    clickOn (selector.getButton (delay));
    EXPECT_FLOAT_EQ (plainValue (processor, "EffectType"), (float) delay);
    tick();
    EXPECT_EQ (editor->getEffectName(), "Delay");
    EXPECT_EQ (axisTexts(), (std::vector<juce::String> { "0ms", "10ms", "20ms", "30ms", "40ms", "50ms" }));
    EXPECT_EQ (panelTitles(), (std::vector<std::string> { "FEEDBACK", "PING PONG", "STEREO" }));
    EXPECT_EQ (panel().accentColour.getARGB(), delayColour);
    EXPECT_EQ (sequencer().accentColour.getARGB(), delayColour);
    EXPECT_EQ (editor->getContainer (List::DryWet)->accentColour.getARGB(), 0xff808080u) << "the mix section keeps its grey";
    EXPECT_EQ (selector.accentColour.getARGB(), 0xff00b8f8u) << "the selector keeps its per-button colours";

    clickOn (selector.getButton (frequencyShifter));
    tick();
    EXPECT_EQ (editor->getEffectName(), "Frequency Shifter");
    EXPECT_EQ (axisTexts(), (std::vector<juce::String> { "1kHz", "250Hz", "0Hz", "-250Hz", "-1kHz" }));
    EXPECT_EQ (panelTitles(), (std::vector<std::string> { "FINE", "STEREO" }));
    EXPECT_EQ (panel().accentColour.getARGB(), 0xffff9911u);

    // The frequency shifter click is one undo step, so a single undo returns to Delay.
    ASSERT_TRUE (processor.getUndoManager().undo());
    tick();
    EXPECT_EQ (editor->getEffectName(), "Delay") << "one click, one undo step";
}

// Every effect's axis, reference levels and colour, as the host selects it.
TEST_F (VorlenFXEditorTest, EachEffectShowsItsAxisLevelsAndColour)
{
    // Per effect: the number of axis labels, one label text that must be among them, the grid's
    // reference level, step 7's reference level and the accent colour.
    struct Case
    {
        EffectIndex effect;
        size_t labels;
        const char* named;
        float gridLevel;
        float stepLevel;
        uint32_t colour;
    };
    const Case cases[] = {
        { highPass, 5, "20kHz", 0.0f, 1.0f, 0xff0099ce },
        { bandPass, 5, "20kHz", 0.5f, 0.5f, 0xff0083b1 },
        { volume, 5, "0", 1.0f, 0.0f, 0xffffcc00 },
        { pan, 5, "100%L", 0.5f, 0.5f, 0xffffb900 },
        { pitch, 25, "+12 st", 0.5f, 0.5f, 0xffffa600 },
        { frequencyShifter, 5, "1kHz", 0.5f, 0.5f, 0xffff9911 },
        { ringModulator, 4, "10kHz", 0.0f, 0.0f, 0xffff8c23 },
        { warmth, 5, "0", 0.0f, 0.0f, 0xffff6759 },
        { crusher, 5, "0%", 1.0f, 0.0f, 0xffe75d50 },
        { delay, 6, "0ms", 0.0f, 0.0f, 0xff54bd61 },
        { lowPass, 5, "20kHz", 1.0f, 0.0f, 0xff00b8f8 },
    };
    // Pitch reads this parameter for its scale, and at 0 it uses mode 0 with 25 labels.
    setPlainValue (processor, "SecondaryParameterTwo", 0.0f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.effect);
        selectEffect (c.effect);
        ASSERT_EQ (grid().axisLabels.size(), c.labels);
        const auto& labels = grid().axisLabels;
        EXPECT_TRUE (std::any_of (labels.begin(), labels.end(), [&c] (const AxisLabel& l)
                                  { return l.text == c.named; }));
        EXPECT_FLOAT_EQ (grid().referenceLevel, c.gridLevel);
        EXPECT_FLOAT_EQ (step (7).referenceLevel, c.stepLevel);
        EXPECT_EQ (VorlenFXEditor::effectColour (effectTypeNames[(size_t) c.effect]), c.colour);
        EXPECT_EQ (sequencer().accentColour.getARGB(), c.colour);
        EXPECT_EQ (panel().getMode(), effectTypeNames[(size_t) c.effect]);
    }
    // A name outside the list falls back to the default accent colour.
    EXPECT_EQ (VorlenFXEditor::effectColour ("Unknown"), 0xff00b8f8u);
}

// A drag on a step writes that step's value, as one undo step with one
// gesture.
TEST_F (VorlenFXEditorTest, DraggingAStepChangesItsHostValueAsOneUndoStep)
{
    // Step 2 starts at the top, so a drag that ends lower must bring it below 0.5. The history is
    // cleared so that undo reverts only the drag.
    setPlainValue (processor, stepValueId (2), 1.0f);
    tick();
    processor.getUndoManager().clearUndoHistory();
    HostReport report (processor);

    const auto area = grid().getLocalBounds().toFloat();
    // 2.5 / 16 of the width is the middle of the third step (index 2). The drag ends at three
    // quarters of the value area, and valueAt gives the value expected there.
    const auto x = area.getX() + 2.5f * area.getWidth() / 16.0f;
    const auto y = area.getHeight() * grid().valueAreaFraction * 0.75f;
    const auto expected = grid().valueAt ((int32_t) y);
    ASSERT_TRUE (expected.has_value());
    dragFromTo (grid(), { x, 5.0f }, { x, y });

    EXPECT_NEAR (plainValue (processor, stepValueId (2)), step (2).plainValueOf (*expected), 1.0e-3f);
    EXPECT_LT (plainValue (processor, stepValueId (2)), 0.5f);
    EXPECT_FLOAT_EQ (plainValue (processor, stepValueId (1)), step (1).plainValueOf (step (1).value.load())) << "its neighbour is untouched";
    EXPECT_EQ (report.begins, 1);
    EXPECT_EQ (report.ends, 1);

    ASSERT_TRUE (processor.getUndoManager().undo());
    EXPECT_FLOAT_EQ (plainValue (processor, stepValueId (2)), 1.0f);
}

// A double click returns every knob and slider of the window to its
// parameter's default: the sequencer's settings, the mix and the effect's
// own controls.
TEST_F (VorlenFXEditorTest, ADoubleClickReturnsAKnobOrSliderToItsDefault)
{
    // A double click at the slider's centre with no modifiers.
    const auto doubleClick = [] (SliderContainer& control)
    {
        auto& slider = control.getSlider();
        const auto centre = slider.getLocalBounds().getCentre().toFloat();
        slider.mouseDoubleClick (mouseEvent (slider, centre, {}, centre));
    };
    const auto parameterOf = [this] (const std::string& id)
    { return processor.getParameterTree().getParameter (id); };

    for (const auto* id : { "SequencerLength", "SequencerStepsPerBeat", "SequencerAmount", "SequencerRandomness", "SequencerSmoothSize", "DryWet" })
    {
        SCOPED_TRACE (id);
        auto* parameter = parameterOf (id);
        ASSERT_NE (parameter, nullptr);
        // Each value is moved away from its default (0.9 when the default is below 0.5, else 0.1),
        // so a return to the default can be seen.
        parameter->setValueNotifyingHost (parameter->getDefaultValue() < 0.5f ? 0.9f : 0.1f);
        tick();

        // Finds the control by the list index that belongs to the parameter id.
        auto* control = dynamic_cast<SliderContainer*> (editor->getContainer (processor.getParameterList()->findParameter (id)->index));
        ASSERT_NE (control, nullptr);
        doubleClick (*control);
        EXPECT_NEAR (parameter->getValue(), parameter->getDefaultValue(), 1.0e-3f);
    }

    // With Low Pass selected, the panel's first visible control is the resonance slider, bound to
    // SecondaryParameterOne.
    selectEffect (lowPass);
    auto* resonance = parameterOf ("SecondaryParameterOne");
    ASSERT_NE (resonance, nullptr);
    resonance->setValueNotifyingHost (0.9f);
    tick();
    ASSERT_FALSE (panel().getVisibleControls().empty());
    auto* panelSlider = dynamic_cast<SliderContainer*> (panel().getVisibleControls().front().first);
    ASSERT_NE (panelSlider, nullptr);
    doubleClick (*panelSlider);
    EXPECT_NEAR (resonance->getValue(), resonance->getDefaultValue(), 1.0e-3f);
}

// Reset flattens all sixteen steps, also those beyond the length, to the
// effect's reference level: one undo step, one gesture per step.
TEST_F (VorlenFXEditorTest, ResetSetsEveryStepToTheReferenceLevelAsOneUndoStep)
{
    struct Case
    {
        EffectIndex effect;
        float level;
    };
    // The levels match the grid reference levels in the previous test: 1 for Low Pass, 0.5 for
    // Band Pass, 0 for High Pass.
    for (const auto& c : { Case { lowPass, 1.0f }, Case { bandPass, 0.5f }, Case { highPass, 0.0f } })
    {
        SCOPED_TRACE (c.effect);
        selectEffect (c.effect);
        // The length is set to 4 so the reset is seen to reach the twelve steps past it as well.
        setPlainValue (processor, "SequencerLength", 4.0f);
        for (int i = 0; i < 16; ++i)
            setPlainValue (processor, stepValueId (i), 0.3f);
        tick();
        HostReport report (processor);

        clickOn (editor->getResetButton()->getButton());
        for (int i = 0; i < 16; ++i)
            EXPECT_FLOAT_EQ (plainValue (processor, stepValueId (i)), c.level) << "step " << i;
        // One gesture per step (sixteen begins and ends), yet one undo brings all sixteen back to
        // 0.3.
        EXPECT_EQ (report.begins, 16);
        EXPECT_EQ (report.ends, 16);

        ASSERT_TRUE (processor.getUndoManager().undo());
        for (int i = 0; i < 16; ++i)
            EXPECT_FLOAT_EQ (plainValue (processor, stepValueId (i)), 0.3f) << "step " << i;
    }
}

// The step the engine starts flashes for max(12 / steps per beat, 1) ticks;
// a run that starts again flashes its first step even when the last run
// stopped on that very step.
TEST_F (VorlenFXEditorTest, TheStepFlashFollowsTheEngineAndFlashesAgainAfterARestart)
{
    PlayingHost host (processor);
    auto& kernel = dynamic_cast<VorlenSequencerDSPKernel&> (processor.getKernel());
    // Before any block has been played, the engine is on no step.
    EXPECT_EQ (kernel.getCurrentStep(), -1);

    // 1/16 (4 steps per beat) at 120 BPM: a step lasts 6000 samples.
    setPlainValue (processor, "SequencerStepsPerBeat", 7.0f);
    host.play (1, *editor);
    EXPECT_EQ (kernel.getCurrentStep(), 0);
    EXPECT_TRUE (step (0).flashing);
    EXPECT_FLOAT_EQ (step (0).flashLength, 3.0f);

    std::vector<int> flashed { 0 };
    // 4 x 6000 / 512 = 46 more blocks. Together with the first block they end at 47 x 512 = 24064
    // samples, just past 24000, where step 4 starts.
    for (int i = 0; i < 4 * 6000 / 512; ++i)
    {
        const auto before = kernel.getCurrentStep();
        host.play (1, *editor);
        const auto now = kernel.getCurrentStep();
        if (now != before)
        {
            EXPECT_TRUE (step (now).flashing) << "step " << now;
            flashed.push_back (now);
        }
    }
    EXPECT_EQ (flashed, (std::vector<int> { 0, 1, 2, 3, 4 }));

    // Stopped on step 4, the flash dies out; the host then starts again
    // at the same place.
    host.playHead.transport.playing = false;
    // Ten stopped blocks are ten ticks, more than the three the flash lasts.
    host.play (10, *editor);
    EXPECT_FALSE (step (4).flashing);
    host.playHead.transport.playing = true;
    // The play head did not move while stopped, so the run restarts on step 4. It must flash
    // although it was the last step shown.
    host.play (1, *editor);
    EXPECT_EQ (kernel.getCurrentStep(), 4);
    EXPECT_TRUE (step (4).flashing) << "the new run's first step flashes";

    // Back to the start.
    host.playHead.transport.ppqPosition = 0.0;
    host.play (1, *editor);
    EXPECT_EQ (kernel.getCurrentStep(), 0);
    EXPECT_TRUE (step (0).flashing);
}

// A flash lasts twelve ticks per beat, at least one: 192 ticks at "4 bars",
// 3 at "1/16", 1.5 at "1/32".
TEST_F (VorlenFXEditorTest, FlashLengthFollowsTheRate)
{
    // flashTicks is 12 / stepsPerBeat: 12 / 0.0625 = 192, 12 / 4 = 3 and 12 / 8 = 1.5.
    struct Case
    {
        float rateIndex;
        float stepsPerBeat;
        float flashTicks;
    };
    PlayingHost host (processor);
    for (const auto& c : { Case { 0.0f, 0.0625f, 192.0f }, Case { 7.0f, 4.0f, 3.0f }, Case { 9.0f, 8.0f, 1.5f } })
    {
        SCOPED_TRACE (c.rateIndex);
        setPlainValue (processor, "SequencerStepsPerBeat", c.rateIndex);
        // One stopped block lets the display pick up the new rate. A rewind and restart then make
        // the next block start a step whose flash length can be read.
        host.playHead.transport.playing = false;
        host.play (1, *editor);
        EXPECT_FLOAT_EQ (sequencer().stepsPerBeat, c.stepsPerBeat);
        host.playHead.transport.ppqPosition = 0.0;
        host.playHead.transport.playing = true;
        host.play (1, *editor);
        const auto current = dynamic_cast<VorlenSequencerDSPKernel&> (processor.getKernel()).getCurrentStep();
        ASSERT_GE (current, 0);
        EXPECT_FLOAT_EQ (step (current).flashLength, c.flashTicks);
    }
}

// At length 4 the fourth step leads back into the first: it shows the
// first step's value as its next value, or the top when the first step's
// curve starts there (curve 3).
TEST_F (VorlenFXEditorTest, AShortSequenceWrapsAroundToTheFirstStep)
{
    // Step 0 holds 0.25 with curve 0 and step 4 holds 0.75. At length 4 the fourth step's next
    // value comes from step 0, not step 4.
    setPlainValue (processor, stepValueId (0), 0.25f);
    setPlainValue (processor, stepValueId (4), 0.75f);
    setPlainValue (processor, stepCurveId (0), 0.0f);
    setPlainValue (processor, "SequencerLength", 4.0f);
    tick();
    EXPECT_EQ (sequencer().stepCount, 4);
    EXPECT_EQ (grid().numSteps, 4);
    EXPECT_FLOAT_EQ (step (3).nextValue, 0.25f);
    EXPECT_FALSE (step (4).isVisible());

    setPlainValue (processor, stepCurveId (0), 3.0f);
    tick();
    // Curve 3 on step 0 makes the fourth step lead to the top, 1.0.
    EXPECT_FLOAT_EQ (step (3).nextValue, 1.0f);

    setPlainValue (processor, "SequencerLength", 16.0f);
    tick();
    // At full length the fourth step leads to step 4 again, 0.75.
    EXPECT_FLOAT_EQ (step (3).nextValue, 0.75f);
}

// "SecondaryParameterTwo" picks the pitch scale: round (2 x value).
TEST_F (VorlenFXEditorTest, PitchGridModeFollowsTheSecondParameter)
{
    struct Case
    {
        float secondary;
        int mode;
        size_t lines;
    };
    selectEffect (pitch);
    // round (2 x 0.3) = 1, round (0.4) = 0, round (1.6) = 2 and 0 stays 0. Modes 1 and 2 show 15
    // lines, mode 0 shows 25.
    for (const auto& c : { Case { 0.3f, 1, 15 }, Case { 0.2f, 0, 25 }, Case { 0.8f, 2, 15 }, Case { 0.0f, 0, 25 } })
    {
        SCOPED_TRACE (c.secondary);
        setPlainValue (processor, "SecondaryParameterTwo", c.secondary);
        tick();
        EXPECT_EQ (editor->getGridMode(), c.mode);
        ASSERT_EQ (grid().axisLabels.size(), c.lines);
        const auto& expected = editor->getAxisLabelMap().at (c.mode);
        for (size_t i = 0; i < c.lines; ++i)
            EXPECT_FLOAT_EQ (grid().axisLabels[i].position, expected[i].position);
    }
    // Major: +12, 11, 9 ... semitones; only +12, 0 and -12 are named.
    const auto& major = editor->getAxisLabelMap().at (1);
    // The positions span -12 .. +12 semitones, so +11 sits at (11 + 12) / 24 = 23 / 24. Descending
    // +12, 11, 9, 7, 5, 4, 2, 0 puts "0 st" at index 7.
    EXPECT_FLOAT_EQ (major[1].position, 23.0f / 24.0f);
    EXPECT_EQ (major[7].text, "0 st");
    EXPECT_FLOAT_EQ (major[7].weight, 0.8f);
    EXPECT_EQ (major[0].emphasised, 1);
    EXPECT_TRUE (major[1].text.isEmpty());

    // The scale follows the effect too: switching to Pitch with 0.3 set.
    selectEffect (lowPass);
    setPlainValue (processor, "SecondaryParameterTwo", 0.3f);
    tick();
    selectEffect (pitch);
    EXPECT_EQ (grid().axisLabels.size(), 15u);
}

// Delay: Feedback, Ping Pong and Stereo; with Ping Pong off the Stereo knob
// is dimmed.
TEST_F (VorlenFXEditorTest, DelayPingPongOffDimsStereo)
{
    // Ping Pong is on before Delay is selected. The third visible control is Stereo, which must be
    // undimmed and then dim once Ping Pong is turned off.
    setPlainValue (processor, "SecondaryParameterTwo", 1.0f);
    selectEffect (delay);
    const auto& controls = panel().getVisibleControls();
    ASSERT_EQ (controls.size(), 3u);
    EXPECT_FALSE (controls[2].first->dimmed);

    setPlainValue (processor, "SecondaryParameterTwo", 0.0f);
    tick();
    EXPECT_TRUE (controls[2].first->dimmed);
    EXPECT_FALSE (controls[0].first->dimmed);
}

// The sequencer settings arrive through the parameters on the next tick.
TEST_F (VorlenFXEditorTest, SequencerSettingsReachTheDisplayOnTheNextTick)
{
    // Amount 40 gives a grid scale of 0.4, randomness 25 a step spread of 0.25, and rate index 3
    // half a step per beat.
    setPlainValue (processor, "SequencerAmount", 40.0f);
    setPlainValue (processor, "SequencerRandomness", 25.0f);
    setPlainValue (processor, "SequencerSnap", 1.0f);
    setPlainValue (processor, "SequencerStepsPerBeat", 3.0f);
    EXPECT_FLOAT_EQ (grid().scale, 1.0f) << "nothing changes before the tick";
    EXPECT_FALSE (grid().snap.load());

    tick();
    EXPECT_FLOAT_EQ (grid().scale, 0.4f);
    EXPECT_FLOAT_EQ (step (9).spread, 0.25f);
    EXPECT_TRUE (grid().snap.load());
    EXPECT_FLOAT_EQ (sequencer().stepsPerBeat, 0.5f);
}

// A factory preset loaded from the header shows in every control on the
// next tick.
TEST_F (VorlenFXEditorTest, LoadingAFactoryPresetUpdatesEveryControl)
{
    auto* manager = processor.getPresetManager();
    ASSERT_NE (manager, nullptr);

    // Factory presets are loaded one by one until one sets an effect other than the first and a
    // length other than 16. That preset stays loaded.
    Preset* chosen = nullptr;
    for (auto* preset : manager->getPresets())
    {
        if (preset->source != Preset::Source::factory)
            continue;
        editor->getHeaderActions().loadPreset (preset);
        if (plainValue (processor, "EffectType") != 0.0f && plainValue (processor, "SequencerLength") != 16.0f)
        {
            chosen = preset;
            break;
        }
    }
    ASSERT_NE (chosen, nullptr) << "a factory preset with another effect and length";
    tick();

    const auto effect = (int) plainValue (processor, "EffectType");
    EXPECT_EQ (editor->getEffectSelector()->selectedPosition(), effect);
    EXPECT_EQ (editor->getEffectName(), effectTypeNames[(size_t) effect]);
    EXPECT_EQ (panel().getMode(), effectTypeNames[(size_t) effect]);
    EXPECT_EQ (sequencer().stepCount, (int) plainValue (processor, "SequencerLength"));
    // The rate parameter's plain value indexes rateTable directly.
    EXPECT_FLOAT_EQ (sequencer().stepsPerBeat, VorlenFXEditor::rateTable[(size_t) plainValue (processor, "SequencerStepsPerBeat")]);
    EXPECT_FLOAT_EQ (grid().scale, plainValue (processor, "SequencerAmount") / 100.0f);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ (step (i).plainValueOf (step (i).value.load()), plainValue (processor, stepValueId (i))) << "step " << i;
    EXPECT_EQ (manager->getSelectedPreset(), chosen);
    EXPECT_TRUE (editor->getHeader().getPresetNameButton().getButtonText().endsWith (chosen->name));
}

// Automation written on another thread while the message thread ticks;
// the first tick after the last write shows the last values.
TEST_F (VorlenFXEditorTest, HostAutomationOnAnotherThreadReachesTheWindow)
{
    std::atomic<bool> done { false };
    // Writes from this thread race with the message thread's ticks. The final values are Pitch,
    // secondary 1 (mode round (2) = 2, 15 labels), length 6, rate index 9 (8 steps per beat) and
    // amount 60 (scale 0.6).
    std::thread automation ([this, &done]
                            {
                                for (int i = 0; i < 500; ++i)
                                {
                                    setPlainValue (processor, "EffectType", (float) (i % 11));
                                    setPlainValue (processor, "SecondaryParameterTwo", (float) (i % 3) * 0.5f);
                                    setPlainValue (processor, "SequencerLength", (float) (1 + i % 16));
                                    setPlainValue (processor, "SequencerStepsPerBeat", (float) (i % 10));
                                    setPlainValue (processor, "SequencerAmount", (float) (i % 100));
                                    setPlainValue (processor, "SequencerRandomness", (float) (i % 50));
                                    setPlainValue (processor, "SequencerSnap", (float) (i % 2));
                                    setPlainValue (processor, stepValueId (i % 16), (float) (i % 7) / 7.0f);
                                }
                                setPlainValue (processor, "EffectType", (float) pitch);
                                setPlainValue (processor, "SecondaryParameterTwo", 1.0f);
                                setPlainValue (processor, "SequencerLength", 6.0f);
                                setPlainValue (processor, "SequencerStepsPerBeat", 9.0f);
                                setPlainValue (processor, "SequencerAmount", 60.0f);
                                done = true; });
    while (! done)
        tick();
    automation.join();
    // This tick comes after the join, so it is the first to see every final write.
    tick();

    EXPECT_EQ (editor->getEffectName(), "Pitch");
    EXPECT_EQ (editor->getGridMode(), 2);
    EXPECT_EQ (grid().axisLabels.size(), 15u);
    EXPECT_EQ (sequencer().stepCount, 6);
    EXPECT_FLOAT_EQ (sequencer().stepsPerBeat, 8.0f);
    EXPECT_FLOAT_EQ (grid().scale, 0.6f);
    EXPECT_EQ (editor->getEffectSelector()->selectedPosition(), (int) pitch);
}

// The Fine controls' display: a signed cube of the centred value, and back.
TEST (VorlenFXEditorDisplay, SignedPowerMapsTheCentreToZeroAndRoundTrips)
{
    // The display is the half span times (2n - 1) cubed: 0.25 gives (-0.5)^3 x 500 = -62.5. The
    // reverse must return n within 1e-6.
    struct Case
    {
        float normalised;
        float hertz;
    };
    for (const auto& c : { Case { 0.0f, -500.0f }, Case { 0.25f, -62.5f }, Case { 0.5f, 0.0f }, Case { 0.75f, 62.5f }, Case { 1.0f, 500.0f } })
    {
        SCOPED_TRACE (c.normalised);
        float value = c.normalised;
        signedPowerToDisplay (-500.0f, 500.0f, &value, 1);
        EXPECT_NEAR (value, c.hertz, 1.0e-3f);
        signedPowerFromDisplay (-500.0f, 500.0f, &value, 1);
        EXPECT_NEAR (value, c.normalised, 1.0e-6f);
    }

    // No range, or no number: the centre rather than a NaN.
    float values[] = { 100.0f, std::numeric_limits<float>::quiet_NaN() };
    signedPowerFromDisplay (0.0f, 0.0f, values, 1);
    signedPowerFromDisplay (-500.0f, 500.0f, values + 1, 1);
    EXPECT_FLOAT_EQ (values[0], 0.5f);
    EXPECT_FLOAT_EQ (values[1], 0.5f);
}

// The whole window at its design size and at the largest scale.
TEST (ContactSheet, Editor)
{
    VorlenFXProcessor processor;
    const juce::Point<int> sizes[] = { { 860, 330 }, { 1290, 495 } };
    constexpr int gap = 20;
    // Both windows are stacked on one 1290-wide sheet with a 20-pixel gap: 330 + 495 + 20 = 845
    // high.
    juce::Image sheet (juce::Image::ARGB, 1290, 330 + 495 + gap, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colours::black);

    // The second shows the delay's green and its panel.
    int y = 0;
    for (auto size : sizes)
    {
        // Only the second window switches to Delay, before its editor is made, so its first tick
        // shows that effect.
        if (y > 0)
            setPlainValue (processor, "EffectType", (float) delay);
        VorlenFXEditor editor (processor);
        editor.setSize (size.x, size.y);
        // As a build without web addresses shows it, whatever this one has.
        editor.getHeader().linkAddress = editor.getHeader().helpAddress = editor.getHeader().updateAddress = {};
        // One tick brings the parameters into the display before the snapshot.
        editor.timerCallback();
        g.drawImageAt (editor.createComponentSnapshot (editor.getLocalBounds()), 0, y);
        y += size.y + gap;
    }
    EXPECT_TRUE (matchesReferenceSheet (sheet, "Editor"));
    // Puts the global UI scale back, so later tests do not start at the scale the larger window
    // set.
    resetUIScale();
}
