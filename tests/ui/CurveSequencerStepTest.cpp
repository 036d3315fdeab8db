/*
 * Tests one sequencer step: how it binds to its value and curve parameters, how it splits its
 * height between the value area and the footer, and what it paints for each shape, value, spread,
 * playhead, dim state and flash. The painting tests draw the step on black at 40 x 300 and read
 * pixels back. They find the curve by its green channel and compare colours against overlays on
 * black. Parameter changes arrive through parameterChanged, which stores the value or the rounded
 * shape and sets dirty. The container's refreshDisplay later clears each mark and reports the
 * value to the delegate; a threaded test runs this hand-over while painting.
 */
#include "ui/look/CurveSequencerStep.h"
#include "CurveSequencerRig.h"
#include "TemporaryHome.h"
#include "VorlenFXProcessor.h"
#include "ui/look/CurveSequencerStepDelegate.h"
#include "ui/look/UIColours.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

namespace
{
const auto stepTestHome = useTemporaryHome();

using Index = VorlenSequencerParameterList;

// NaN and infinity feed the tests of values that are not numbers or lie outside 0..1.
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

// One step of the real product, painted alone at 40 x 300: the value area is
// 264 high, the footer the 36 rows below it.
class CurveSequencerStepTest : public testing::Test
{
protected:
    // Index 2 binds the third step, whose parameter IDs end in 03.
    CurveSequencerStepTest()
        : step (2, list.getParameter (Index::stepValueIndex (2)), list.getParameter (Index::stepCurveIndex (2)))
    {
        step.setBounds (0, 0, width, height);
        step.referenceLevel = 0.0f;
    }

    // The black background leaves every unpainted pixel opaque black, which is why expected
    // colours are built with onBlack.
    juce::Image paintStep()
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        step.paintEntireComponent (g, true);
        return image;
    }

    // The middle of the stroked curve in column x of the value area: the rows
    // drawn at more than three quarters of the accent's green (the fill below
    // reaches half).
    static float curveRowAt (const juce::Image& image, int x)
    {
        // first and last stay -1 when no row passes, so a column without a curve returns -1.
        int first = -1, last = -1;

        for (int y = 0; y < int (valueHeight); ++y)
        {
            // 0xb8 * 3 / 4 is 138 in integer arithmetic. The line passes it, while the fill under
            // the line, at half the accent, stays below.
            if (image.getPixelAt (x, y).getGreen() > 0xb8 * 3 / 4)
            {
                first = first < 0 ? y : first;
                last = y;
            }
        }

        // Adds half a pixel to reach the middle of the rows. A line in rows 65 to 66 returns 66,
        // which is rowOf (0.75) = 0.25 x 264.
        return first < 0 ? -1.0f : 0.5f * float (first + last) + 0.5f;
    }

    static constexpr int width = 40;
    static constexpr int height = 300;
    // 0.88 x 300 = 264 rows, above the 36-row footer.
    static constexpr float valueHeight = 0.88f * height;

    VorlenSequencerParameterList list;
    CurveSequencerStep step;
};

// The y at which a value's line is drawn.
float rowOf (float value)
{
    // Value 1 maps to row 0 and value 0 to row 264, the bottom of the value area.
    return (1.0f - value) * 0.88f * 300.0f;
}

// Where a shape is at t of the step's width: straight, or the raised cosine.
float shapeValueAt (int32_t shape, float start, float end, float t)
{
    // Only shape 4 eases, by a raised cosine: at t 0.25 its share is 0.5 - 0.5 cos (pi / 4), about
    // 0.146, against the ramp's 0.25. Every other code is linear, so holds are tested with equal
    // start and end.
    const auto share = shape == 4 ? 0.5f - 0.5f * std::cos (t * juce::MathConstants<float>::pi) : t;
    return start + (end - start) * share;
}

juce::Colour onBlack (juce::Colour c)
{
    return juce::Colours::black.overlaidWith (c);
}

testing::AssertionResult hasRgbOf (juce::Colour actual, juce::Colour expected, int tolerance = 2)
{
    // Compares only the colour channels, each within the tolerance; isColour adds the alpha check.
    if (std::abs (actual.getRed() - expected.getRed()) <= tolerance
        && std::abs (actual.getGreen() - expected.getGreen()) <= tolerance
        && std::abs (actual.getBlue() - expected.getBlue()) <= tolerance)
        return testing::AssertionSuccess();

    return testing::AssertionFailure() << actual.toDisplayString (true) << " is not " << expected.toDisplayString (true);
}

testing::AssertionResult isColour (juce::Colour actual, juce::Colour expected, int tolerance = 2)
{
    if (std::abs (actual.getAlpha() - expected.getAlpha()) > tolerance)
        return testing::AssertionFailure() << actual.toDisplayString (true) << " is not " << expected.toDisplayString (true);

    return hasRgbOf (actual, expected, tolerance);
}
} // namespace

TEST_F (CurveSequencerStepTest, TakesItsIdsAndRangesFromTheParameters)
{
    ASSERT_NE (step.valueBinding, nullptr);
    ASSERT_NE (step.curveBinding, nullptr);
    // Index 2 gives the one-based IDs Step03Value and Step03Curve; the curve's range ends at 4,
    // the highest shape code.
    EXPECT_EQ (step.valueBinding->parameterID, "Step03Value");
    EXPECT_EQ (step.valueBinding->rangeStart, 0.0f);
    EXPECT_EQ (step.valueBinding->rangeEnd, 1.0f);
    EXPECT_EQ (step.curveBinding->parameterID, "Step03Curve");
    EXPECT_EQ (step.curveBinding->rangeEnd, 4.0f);
    EXPECT_EQ (step.index, 2);
    EXPECT_EQ (step.valueParameter, list.getParameter (Index::stepValueIndex (2)));
    EXPECT_EQ (step.footer->getParentComponent(), &step);
    EXPECT_TRUE (step.footer->isVisible());
    // Both flags start true, so a false result can only come from the call.
    bool takesClicks = true, childrenTakeClicks = true;
    step.getInterceptsMouseClicks (takesClicks, childrenTakeClicks);
    EXPECT_FALSE (takesClicks) << "the grid on top takes every gesture";

    // A step built without a curve parameter has neither a curve binding nor a curve parameter.
    const CurveSequencerStep withoutCurve (0, list.getParameter (Index::stepValueIndex (0)), nullptr);
    EXPECT_EQ (withoutCurve.curveBinding, nullptr);
    EXPECT_EQ (withoutCurve.curveParameter, nullptr);
}

TEST_F (CurveSequencerStepTest, ValueAreaAndFooterSplitTheHeight)
{
    EXPECT_EQ (step.valueArea, juce::Rectangle<float> (0.0f, 0.0f, 40.0f, 0.88f * 300.0f));
    EXPECT_EQ (step.footer->getBounds(), juce::Rectangle<int> (0, 264, 40, 36));

    // The new fraction takes effect at the following setBounds. With 1, the value area takes all
    // 301 rows and the footer is left 0 high at y 301.
    step.valueAreaFraction = 1.0f;
    step.setBounds (0, 0, 33, 301);
    EXPECT_EQ (step.valueArea, juce::Rectangle<float> (0.0f, 0.0f, 33.0f, 301.0f));
    EXPECT_EQ (step.footer->getBounds(), juce::Rectangle<int> (0, 301, 33, 0));
}

// Host changes reach a bound step through the real parameter tree, on
// whichever thread they arrive: the step stores them and waits for its
// owner's tick.
TEST (CurveSequencerStepBinding, HostChangesMarkTheStepDirtyWithTheNewValueAndShape)
{
    VorlenFXProcessor processor;
    auto& tree = processor.getParameterTree();
    CurveSequencerRig rig (*processor.getKernel().getParameterList());
    rig.attach (tree);

    // steps[4] is bound to Step05Value and Step05Curve, and starts at value 1 and shape 1.
    auto& step = *rig.steps[4];
    EXPECT_FLOAT_EQ (step.value, 1.0f);
    EXPECT_EQ (step.shape, 1);
    step.dirty = false;

    auto& value = *tree.getParameter ("Step05Value");
    // The host side works in 0..1, so the plain value 0.25 is converted first; the step stores it
    // in plain units.
    value.setValueNotifyingHost (value.convertTo0to1 (0.25f));
    EXPECT_FLOAT_EQ (step.value, 0.25f);
    EXPECT_TRUE (step.dirty);

    step.dirty = false;
    auto& curve = *tree.getParameter ("Step05Curve");
    curve.setValueNotifyingHost (curve.convertTo0to1 (4.0f));
    EXPECT_EQ (step.shape, 4);
    // The shape is handed on to the footer, so the icon follows the curve parameter.
    EXPECT_EQ (step.footer->shape, 4);
    EXPECT_TRUE (step.dirty);
    EXPECT_FLOAT_EQ (rig.steps[3]->value, 1.0f) << "a neighbour hears nothing";

    // The owner's tick reports a dirty step's value through its delegate.
    struct RecordingDelegate : CurveSequencerStepDelegate
    {
        void stepValueChanged (int32_t index, float newValue) override { reports.push_back ({ index, newValue }); }
        std::vector<std::pair<int32_t, float>> reports;
    } delegate;

    for (auto* each : rig.steps)
        each->delegate = &delegate;

    // Because rig.attach marked all 16 steps, the tick reports every one of them, with step 4
    // carrying its new value.
    rig.container.refreshDisplay();
    EXPECT_FALSE (step.dirty);

    ASSERT_EQ (delegate.reports.size(), 16u) << "attaching marked every step";
    EXPECT_EQ (delegate.reports[4], std::make_pair (4, 0.25f));
}

TEST_F (CurveSequencerStepTest, CurveValuesRoundHalvesAwayFromZero)
{
    // Halves round away from zero in both directions: 2.5 to 3, 0.5 to 1, -0.5 to -1, while 2.49
    // rounds down. A value far past the range is not held at 4; 1e12 becomes 1000000.
    const struct
    {
        float curveValue;
        int32_t shape;
    } cases[] = { { 2.5f, 3 }, { 2.49f, 2 }, { 0.5f, 1 }, { -0.5f, -1 }, { 4.0f, 4 }, { 1.0e12f, 1000000 } };

    for (const auto& c : cases)
    {
        step.parameterChanged ("Step03Curve", c.curveValue);
        EXPECT_EQ (step.shape, c.shape) << c.curveValue;
        EXPECT_EQ (step.footer->shape, c.shape) << c.curveValue;
    }

    step.parameterChanged ("Step03Curve", notANumber);
    EXPECT_EQ (step.shape, 1000000) << "not a number keeps the shape";

    step.dirty = false;
    // The value stays at the 0.5 it held before, since the ID is not this step's own.
    step.parameterChanged ("Step07Value", 0.1f);
    EXPECT_FLOAT_EQ (step.value, 0.5f) << "another step's id changes nothing but the dirty mark";
    EXPECT_TRUE (step.dirty);
}

// Each shape's curve runs from its start to its end value, straight or
// smooth: checked at the middle of columns near both borders and a quarter
// of the way across (where the smooth shape still lags the ramp).
TEST_F (CurveSequencerStepTest, EachShapeDrawsFromItsStartToItsEndValue)
{
    // start is the value at the step's left edge and end the value at its right edge. Shapes 1 and
    // 4 run from the value to nextValue, 2 climbs to 1, and 3 falls from 1 to the value; 0 and the
    // unknown 9 hold the value.
    const struct
    {
        int32_t shape;
        float start;
        float end;
    } cases[] = { { 0, 0.25f, 0.25f }, { 1, 0.25f, 0.75f }, { 2, 0.25f, 1.0f }, { 3, 1.0f, 0.25f }, { 4, 0.25f, 0.75f }, { 9, 0.25f, 0.25f } };

    step.value = 0.25f;
    step.nextValue = 0.75f;

    for (const auto& c : cases)
    {
        step.shape = c.shape;
        const auto image = paintStep();

        for (const auto column : { 1, 10, 38 })
        {
            // t is the column's centre across the step: column 10 gives 10.5 / 40 = 0.2625.
            const auto t = (float (column) + 0.5f) / float (width);
            EXPECT_NEAR (curveRowAt (image, column), rowOf (shapeValueAt (c.shape, c.start, c.end, t)), 1.5f)
                << "shape " << c.shape << ", column " << column;
        }
    }
}

TEST_F (CurveSequencerStepTest, FlatShapes)
{
    step.shape = 4;
    step.value = 0.6f;
    step.nextValue = 0.6f;
    auto image = paintStep();
    EXPECT_NEAR (curveRowAt (image, 1), rowOf (0.6f), 1.0f);
    EXPECT_NEAR (curveRowAt (image, 30), rowOf (0.6f), 1.0f);

    step.shape = 3;
    step.value = 1.0f;
    // Shape 3 starts at 1, so with value 1 both ends lie on row 0, where curveRowAt returns 0.5.
    image = paintStep();
    EXPECT_NEAR (curveRowAt (image, 1), 0.5f, 1.0f) << "shape 3 at 1 stays at the top";
    EXPECT_NEAR (curveRowAt (image, 38), 0.5f, 1.0f);
}

TEST_F (CurveSequencerStepTest, LineFillHandleAndPlayheadColours)
{
    step.value = 0.75f;
    // Position 0.25 puts the playhead at column 10 of 40; its value 0.5 puts the dot on row 132.
    step.playheadPosition = 0.25f;
    step.playheadValue = 0.5f;
    const auto image = paintStep();
    const auto accent = UIColours::accent;
    const auto black = juce::Colours::black;

    // The value 0.75 lies on row 66. Row 60 lies above the line and the handle, row 120 in the
    // upper fill, and row 263 is the last value row.
    EXPECT_NEAR (curveRowAt (image, 3), rowOf (0.75f), 1.0f) << "the line at the value";
    EXPECT_TRUE (isColour (image.getPixelAt (3, 60), black)) << "nothing above the curve";
    EXPECT_TRUE (isColour (image.getPixelAt (3, 120), onBlack (accent.withAlpha (static_cast<uint8_t> (0x80)))))
        << "the fill's upper colour holds above the middle";
    EXPECT_TRUE (isColour (image.getPixelAt (3, 263), onBlack (accent.withAlpha (static_cast<uint8_t> (0x33)))))
        << "and fades to the lower colour at the bottom";

    // The handle: the colour brightened by 0.3, 8 line widths round, in the
    // middle of the step; without spread it is a dot.
    const auto handle = juce::Colour (static_cast<uint8_t> (58), static_cast<uint8_t> (197), static_cast<uint8_t> (250), static_cast<uint8_t> (178));
    // Column 20 is the step's middle; row 63 lies three rows above the line, and row 56 is past
    // the handle's top.
    EXPECT_TRUE (isColour (image.getPixelAt (20, 63), onBlack (handle)));
    EXPECT_TRUE (isColour (image.getPixelAt (20, 56), black));

    EXPECT_TRUE (isColour (image.getPixelAt (10, 132), UIColours::light)) << "playhead dot at its value";
    EXPECT_TRUE (hasRgbOf (image.getPixelAt (10, 20), onBlack (UIColours::light.withAlpha (0.5f)), 3))
        << "the playhead bar, one line wide, half in this column";
    // Row 298 lies in the footer, whose fill is painted over the playhead bar.
    EXPECT_TRUE (isColour (image.getPixelAt (10, 298), accent)) << "the footer covers the bar";
}

TEST_F (CurveSequencerStepTest, HandleSpreadsOverItsShareOfTheHeight)
{
    // A spread of 0.25 of 264 rows is 66, so 33 rows each side of row 132. With the round ends the
    // handle reaches 36 rows up but not 38.
    step.value = 0.5f;
    step.spread = 0.25f;
    const auto image = paintStep();
    const auto handle = onBlack (juce::Colour (static_cast<uint8_t> (58), static_cast<uint8_t> (197), static_cast<uint8_t> (250), static_cast<uint8_t> (178)));

    // 33 rows above and below the value, plus the round ends (4 rows).
    EXPECT_TRUE (isColour (image.getPixelAt (20, 132 - 36), handle));
    EXPECT_TRUE (isColour (image.getPixelAt (20, 132 - 38), juce::Colours::black));
    // 36 rows below the value, the handle and not the upper fill colour covers the pixel.
    EXPECT_FALSE (isColour (image.getPixelAt (20, 132 + 36), onBlack (UIColours::accent.withAlpha (static_cast<uint8_t> (0x80)))));
}

TEST_F (CurveSequencerStepTest, DimmedStepHasNoHandleNorPlayheadAndFainterColours)
{
    step.value = 0.75f;
    step.playheadPosition = 0.25f;
    step.dimmed = true;
    // The step and its footer are dimmed separately, so both are set here.
    step.footer->dimmed = true;
    const auto image = paintStep();
    const auto accent = UIColours::accent;

    // Dimmed, the fill runs from 0x33 at row 120 to 0x0d at the bottom, in place of 0x80 and 0x33.
    EXPECT_TRUE (isColour (image.getPixelAt (3, 120), onBlack (accent.withAlpha (static_cast<uint8_t> (0x33)))));
    EXPECT_TRUE (isColour (image.getPixelAt (3, 263), onBlack (accent.withAlpha (static_cast<uint8_t> (0x0d)))));
    EXPECT_TRUE (isColour (image.getPixelAt (20, 60), juce::Colours::black)) << "no handle";
    EXPECT_TRUE (isColour (image.getPixelAt (10, 20), juce::Colours::black)) << "no playhead";
    EXPECT_TRUE (isColour (image.getPixelAt (2, 298), onBlack (accent.withAlpha (static_cast<uint8_t> (0x33)))));
}

// The flash covers the whole value area in white; the footer stays on top.
TEST_F (CurveSequencerStepTest, FlashOverlaysTheValueAreaAtItsOpacity)
{
    // The alpha is scaled to 0..255 and rounded: 0.8 gives 204 and 0.7333333 gives 187. Values
    // below 0 and NaN give no flash, and values above 1 give full white.
    const struct
    {
        float alpha;
        uint8_t expected;
    } cases[] = { { 0.8f, 204 }, { 0.7333333f, 187 }, { 0.0f, 0 }, { -0.1f, 0 }, { 1.5f, 255 }, { notANumber, 0 } };

    // Value 0 keeps the curve on row 264, well below the pixel sampled at row 20.
    step.value = 0.0f;

    for (const auto& c : cases)
    {
        step.flashAlpha = c.alpha;
        const auto image = paintStep();
        EXPECT_TRUE (isColour (image.getPixelAt (5, 20), onBlack (UIColours::white.withAlpha (c.expected)))) << c.alpha;
        EXPECT_TRUE (isColour (image.getPixelAt (2, 298), UIColours::accent)) << c.alpha;
    }
}

// Values that are not numbers or lie outside 0..1 draw clamped or not at all.
TEST_F (CurveSequencerStepTest, BadValuesDrawClampedOrNotAtAll)
{
    step.value = notANumber;
    step.playheadPosition = notANumber;
    step.spread = infinity;
    auto image = paintStep();

    // ASSERT stops at the first painted row rather than listing up to 264 failures.
    for (int y = 0; y < 264; ++y)
        ASSERT_TRUE (isColour (image.getPixelAt (3, y), juce::Colours::black)) << "no curve for a value that is not a number, row " << y;

    // Mixes a value above 1, an end of minus infinity and a NaN reference level. The ramp then
    // lies on row 0 from the first column to the last.
    step.value = 7.0f;
    step.nextValue = -infinity;
    step.referenceLevel = notANumber;
    step.shape = 1;
    image = paintStep();

    EXPECT_NEAR (curveRowAt (image, 1), 0.5f, 1.0f) << "a value above 1 draws at the top";
    EXPECT_NEAR (curveRowAt (image, 38), 0.5f, 1.0f) << "an end that is not a number ends at the value";

    // Position 3 lies past the step's 0..1 width, so the image changes at the last column, 39, but
    // not at column 30.
    step.playheadPosition = 3.0f;
    step.playheadValue = infinity;
    const auto withPlayhead = paintStep();
    EXPECT_FALSE (isColour (withPlayhead.getPixelAt (39, 150), image.getPixelAt (39, 150)))
        << "a playhead beyond the step sits at its end";
    EXPECT_TRUE (isColour (withPlayhead.getPixelAt (30, 150), image.getPixelAt (30, 150)));
}

// Host automation reaches the steps on the audio thread while the message
// thread paints them and the owner's tick takes the dirty marks. Built with
// ThreadSanitizer this shows any unsynchronised hand-over; without it, every
// step still ends showing its parameter's last value.
TEST (CurveSequencerStepBinding, AutomationWhilePainting)
{
    VorlenFXProcessor processor;
    CurveSequencerRig rig (*processor.getKernel().getParameterList());
    rig.attach (processor.getParameterTree());
    rig.layOut (400, 200);

    auto& automatedValue = *processor.getParameterTree().getParameter ("Step02Value");
    auto& automatedCurve = *processor.getParameterTree().getParameter ("Step02Curve");
    std::atomic<bool> running { true };
    std::atomic<int> changes { 0 };

    // Cycles the value through 0, 0.1 up to 1 and the curve's normalised value through quarters.
    // Each pass is counted in changes.
    std::thread automation ([&]
                            {
        for (int i = 0; running.load(); ++i)
        {
            automatedValue.setValueNotifyingHost (float (i % 11) / 10.0f);
            automatedCurve.setValueNotifyingHost (float (i % 5) / 4.0f);
            changes.store (i + 1);
        } });

    // Runs at least 50 frames, and keeps going until 500 changes have been written, so that ticks
    // and painting overlap the automation.
    for (int frame = 0; frame < 50 || changes.load() < 500; ++frame)
    {
        rig.container.refreshDisplay();
        rig.paint();
    }

    // Joined before the checks, so the parameters hold their final values.
    running.store (false);
    automation.join();

    // Step02 is rig.steps[1]. Its stored value and rounded shape must match the parameters' final
    // plain values, and the footer's shape must match the step's.
    EXPECT_FLOAT_EQ (rig.steps[1]->value, automatedValue.convertFrom0to1 (automatedValue.getValue()));
    EXPECT_EQ (rig.steps[1]->shape, juce::roundToInt (automatedCurve.convertFrom0to1 (automatedCurve.getValue())));
    EXPECT_EQ (rig.steps[1]->footer->shape, rig.steps[1]->shape);
}
