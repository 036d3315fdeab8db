#include "ui/look/CurveSequencerGrid.h"
#include "ContainerTestSupport.h"
#include "CurveSequencerRig.h"
#include "TemporaryHome.h"
#include "VorlenFXProcessor.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace
{
const auto gridTestHome = useTemporaryHome();

// The product's sixteen steps bound to the real processor's parameter tree,
// under a grid of 800 x 300: steps 50 wide, the value area 264 high and the
// footers in the 36 rows below.
class CurveSequencerGridTest : public testing::Test
{
protected:
    CurveSequencerGridTest()
        : rig (*processor.getKernel().getParameterList())
    {
        rig.attach (processor.getParameterTree());
        rig.layOut (800, 300);
    }

    float hostValue (const char* id)
    {
        const auto& parameter = *processor.getParameterTree().getParameter (id);
        return parameter.convertFrom0to1 (parameter.getValue());
    }

    void setHostValue (const char* id, float plainValue)
    {
        auto& parameter = *processor.getParameterTree().getParameter (id);
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (plainValue));
    }

    void press (int x, int y) { grid().mouseDown (mouseEventAt (grid(), x, y)); }
    void drag (int x, int y) { grid().mouseDrag (mouseEventAt (grid(), x, y)); }
    void release (int x, int y) { grid().mouseUp (mouseEventAt (grid(), x, y)); }

    void click (int x, int y)
    {
        press (x, y);
        release (x, y);
    }

    CurveSequencerGrid& grid() { return rig.grid; }
    CurveSequencerStep& step (int i) { return *rig.steps[size_t (i)]; }

    // The grid alone on black.
    juce::Image paintGrid()
    {
        juce::Image image (juce::Image::ARGB, grid().getWidth(), grid().getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        grid().paintEntireComponent (g, true);
        return image;
    }

    // The brightest of two rows at column x (a half-pixel line at an integer
    // y lights the rows on both sides of it).
    static int brightnessAround (const juce::Image& image, int x, int y)
    {
        return std::max (image.getPixelAt (x, y - 1).getRed(), image.getPixelAt (x, y).getRed());
    }

    static constexpr float valueHeight = 0.88f * 300.0f;

    VorlenFXProcessor processor;
    CurveSequencerRig rig;
};

float drawnValueAt (int y)
{
    return (0.88f * 300.0f - float (y)) / (0.88f * 300.0f);
}
} // namespace

TEST_F (CurveSequencerGridTest, StartsWithTheSevenDefaultAxisLabels)
{
    const juce::StringArray texts { "1", "3/4", "2/3", "1/2", "1/3", "1/4", "0" };
    ASSERT_EQ (grid().axisLabels.size(), 7u);
    ASSERT_EQ (grid().labels.size(), 7u);

    for (size_t i = 0; i < 7; ++i)
    {
        EXPECT_EQ (grid().axisLabels[i].text, texts[int (i)]);
        EXPECT_EQ (grid().labels[i]->getText(), texts[int (i)]);
        EXPECT_EQ (grid().labels[i]->getJustificationType(), juce::Justification::right);
        EXPECT_EQ (grid().labels[i]->getParentComponent(), &grid());
        bool takesClicks = true, childrenTakeClicks = true;
        grid().labels[i]->getInterceptsMouseClicks (takesClicks, childrenTakeClicks);
        EXPECT_FALSE (takesClicks || childrenTakeClicks);
    }

    EXPECT_FLOAT_EQ (grid().axisLabels[2].position, 0.6666667f);
    EXPECT_FLOAT_EQ (grid().labels[0]->getFont().getHeight(), 0.06f * 300.0f) << "font follows the grid's height";
}

TEST_F (CurveSequencerGridTest, NewAxisLabelsReuseTheLabelsAndKeepSurplusOnesEmpty)
{
    grid().setAxisLabels ({ { 1.0f, "100%", 1, 0.8f }, { 0.5f, "50%", 0, 0.4f } });
    EXPECT_EQ (grid().labels.size(), 7u);
    EXPECT_EQ (grid().labels[0]->getText(), "100%");
    EXPECT_EQ (grid().labels[1]->getText(), "50%");
    EXPECT_EQ (grid().labels[2]->getText(), "");
    EXPECT_FALSE (grid().uniformWeight);

    std::vector<AxisLabel> many;

    for (int i = 0; i <= 10; ++i)
        many.push_back (AxisLabel::fromPosition (float (i) / 10.0f, "%", 100.0f, false));

    grid().setAxisLabels (many);
    ASSERT_EQ (grid().labels.size(), 11u);
    EXPECT_EQ (grid().labels[10]->getText(), "100%");
    EXPECT_TRUE (grid().labels[10]->isVisible());
    EXPECT_TRUE (grid().uniformWeight);

    grid().setAxisLabels ({});
    EXPECT_TRUE (grid().axisLabels.empty());

    for (const auto& label : grid().labels)
        EXPECT_EQ (label->getText(), "");
}

// Axis lines lie at their positions along the value area, labels above
// them (an emphasised one below); lines below the value area are skipped
// and their labels hidden.
TEST_F (CurveSequencerGridTest, AxisLinesAndLabelsFollowScaleAndReferenceLevel)
{
    auto image = paintGrid();

    for (const auto row : { 66, 88, 132, 176, 198 })
        EXPECT_GT (brightnessAround (image, 25, row), 0) << row;

    EXPECT_EQ (brightnessAround (image, 25, 110), 0) << "nothing between the lines";

    // 18 high labels: "1/2" above its line, "1" (not emphasised by default)
    // outside the top.
    EXPECT_EQ (grid().labels[3]->getBounds(), juce::Rectangle<int> (0, 132 - 27, 800, 36));
    EXPECT_EQ (grid().labels[0]->getBounds(), juce::Rectangle<int> (0, -27, 800, 36));

    grid().scale = 0.5f;
    grid().referenceLevel = 0.5f;
    image = paintGrid();

    // Position p at (0.5 - p) x 2 H + H / 2: 1 above the grid, 0.75 at the
    // top, 0.25 on the value area's lower edge, 0 below it.
    EXPECT_TRUE (grid().labels[0]->isVisible());
    EXPECT_EQ (grid().labels[0]->getY(), -132 - 27);
    EXPECT_GT (brightnessAround (image, 25, 1), 0);
    EXPECT_GT (brightnessAround (image, 25, 220), 0) << "1/3 at 0.5 - (1/3 - 0.5) x 2 of the height";
    EXPECT_TRUE (grid().labels[5]->isVisible());
    EXPECT_FALSE (grid().labels[6]->isVisible());

    grid().setAxisLabels ({ { 0.5f, "mid", 1, 0.4f } });
    paintGrid();
    EXPECT_EQ (grid().labels[0]->getY(), 132) << "an emphasised label's text lies below its line";
}

TEST_F (CurveSequencerGridTest, LineStrengthFollowsWeightAndDimming)
{
    grid().setAxisLabels ({ { 0.75f, "strong", 0, 1.0f }, { 0.25f, "weak", 0, 0.2f } });
    auto image = paintGrid();
    const auto strong = brightnessAround (image, 25, 66);
    const auto weak = brightnessAround (image, 25, 198);
    EXPECT_GT (strong, weak);
    EXPECT_GT (weak, 0);

    grid().dimmed = true;
    image = paintGrid();
    EXPECT_LT (brightnessAround (image, 25, 66), weak) << "dimmed lines are fainter still, whatever their weight";
    EXPECT_EQ (brightnessAround (image, 25, 66), brightnessAround (image, 25, 198));
}

TEST_F (CurveSequencerGridTest, SeparatorsFooterLineAndOutline)
{
    const auto image = paintGrid();

    for (const auto x : { 50, 100, 400, 750 })
    {
        EXPECT_GT (brightnessAround (image, x, 100), 0) << "separator at " << x;
        EXPECT_GT (brightnessAround (image, x, 290), 0) << "through the footer at " << x;
    }

    EXPECT_EQ (brightnessAround (image, 75, 100), 0);
    EXPECT_GT (brightnessAround (image, 75, 264), 0) << "the line over the footers";
    EXPECT_GT (image.getPixelAt (0, 100).getRed(), 0) << "outline";
    EXPECT_GT (image.getPixelAt (799, 100).getRed(), 0);
    EXPECT_GT (image.getPixelAt (75, 299).getRed(), 0);

    grid().setAxisLabels ({});
    EXPECT_EQ (brightnessAround (paintGrid(), 75, 132), 0) << "no axis labels, no axis lines";
}

TEST_F (CurveSequencerGridTest, StepIndexIsLimitedToTheVisibleSteps)
{
    const struct
    {
        int width;
        int visibleSteps;
        int x;
        std::optional<int32_t> step;
    } cases[] = {
        { 800, 16, -5, 0 },
        { 800, 16, 0, 0 },
        { 800, 16, 49, 0 },
        { 800, 16, 50, 1 },
        { 800, 16, 799, 15 },
        { 800, 16, 800, 15 },
        { 800, 16, 1 << 30, 15 },
        { 800, 8, 100, 1 },
        { 800, 8, 799, 7 },
        { 800, 20, 799, 15 },
        { 0, 16, 0, std::nullopt },
        { 0, 16, 10, std::nullopt },
        { 800, 0, 10, std::nullopt },
    };

    for (const auto& c : cases)
    {
        rig.layOut (c.width, 300, std::min (c.visibleSteps, 16));
        grid().numSteps = c.visibleSteps;
        EXPECT_EQ (grid().getStepIndexAt (c.x), c.step) << c.width << " wide, " << c.visibleSteps << " steps, x " << c.x;
    }
}

// A press sets the step under it from its height, writes the host
// parameter, and the parameter tree marks the step dirty for its owner.
TEST_F (CurveSequencerGridTest, PressSetsTheStepFromItsHeight)
{
    step (3).dirty = false;
    press (175, 198);

    EXPECT_FLOAT_EQ (step (3).value, 0.25f);
    EXPECT_FLOAT_EQ (hostValue ("Step04Value"), 0.25f);
    EXPECT_TRUE (step (3).dirty);
    EXPECT_EQ (grid().pressedStep, 3);
    EXPECT_FALSE (grid().pressInFooter);
    EXPECT_FLOAT_EQ (hostValue ("Step03Value"), 1.0f);

    drag (175, -40);
    EXPECT_FLOAT_EQ (hostValue ("Step04Value"), 1.0f) << "above the grid";
    drag (175, 280);
    EXPECT_FLOAT_EQ (hostValue ("Step04Value"), 0.0f) << "below the value area, pressed above it";
    release (175, 280);
}

// A drag edits each step it passes over, and only those: nothing is filled
// in between two events.
TEST_F (CurveSequencerGridTest, DragAcrossStepsEditsEachOneItCrosses)
{
    ContainerTestSupport::HostReport report (processor);
    press (25, 198);
    drag (75, 132);
    drag (125, 66);
    drag (325, 119);
    EXPECT_EQ (report.ends, 0) << "the gestures last until the release";
    release (330, 119);

    EXPECT_EQ (report.begins, 4) << "one gesture for each step drawn";
    EXPECT_EQ (report.ends, 4);
    EXPECT_EQ (report.changes, 4);

    EXPECT_FLOAT_EQ (hostValue ("Step01Value"), 0.25f);
    EXPECT_FLOAT_EQ (hostValue ("Step02Value"), 0.5f);
    EXPECT_FLOAT_EQ (hostValue ("Step03Value"), 0.75f);
    EXPECT_FLOAT_EQ (hostValue ("Step07Value"), drawnValueAt (119));

    for (const auto* skipped : { "Step04Value", "Step05Value", "Step06Value", "Step08Value" })
        EXPECT_FLOAT_EQ (hostValue (skipped), 1.0f) << skipped;

    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ (step (i).value, step (i).valueHostParameter->convertFrom0to1 (step (i).valueHostParameter->getValue()))
            << "step " << i << " shows its parameter";
}

// Snapping goes to the nearest axis line, always inside 0..1; with no axis
// lines there is nothing to snap to.
TEST_F (CurveSequencerGridTest, SnapGoesToTheNearestAxisLine)
{
    const std::vector<AxisLabel> defaults = grid().axisLabels;

    const struct
    {
        float scale;
        float referenceLevel;
        std::vector<AxisLabel> labels;
        int y;
        float expected;
    } cases[] = {
        { 1.0f, 1.0f, defaults, 79, 0.6666667f },
        { 1.0f, 1.0f, defaults, 119, 0.5f },
        { 1.0f, 1.0f, defaults, 13, 1.0f },
        { 1.0f, 1.0f, defaults, 238, 0.0f },
        // The lines at 2/3 and 1/3 land at 1.056 and -0.056: clamped.
        { 0.3f, 0.5f, defaults, 0, 1.0f },
        { 0.3f, 0.5f, defaults, 264, 0.0f },
        // One line 40 away: farther than any value, so the top.
        { 0.01f, 0.5f, { { 0.9f, "far", 0, 0.4f } }, 211, 1.0f },
        { 1.0f, 1.0f, {}, 119, drawnValueAt (119) },
    };

    grid().snap = true;

    for (const auto& c : cases)
    {
        grid().scale = c.scale;
        grid().referenceLevel = c.referenceLevel;
        grid().setAxisLabels (c.labels);

        // From the expected value too: the host then hears no change, and
        // what the step shows comes from the grid alone.
        for (const auto startValue : { 0.123f, c.expected })
        {
            setHostValue ("Step06Value", startValue);
            click (275, c.y);

            EXPECT_FLOAT_EQ (step (5).value, c.expected) << "scale " << c.scale << ", y " << c.y;
            EXPECT_FLOAT_EQ (hostValue ("Step06Value"), c.expected) << "scale " << c.scale << ", y " << c.y;
        }
    }
}

TEST_F (CurveSequencerGridTest, FooterClickCyclesTheCurve)
{
    setHostValue ("Step04Curve", 1.0f);

    for (const auto expected : { 2, 3, 4, 0, 1 })
    {
        click (175, 290);
        EXPECT_EQ (step (3).shape, expected);
        EXPECT_EQ (step (3).footer->shape, expected);
        EXPECT_FLOAT_EQ (hostValue ("Step04Curve"), float (expected));
        EXPECT_FALSE (grid().pressInFooter);
    }

    EXPECT_FLOAT_EQ (hostValue ("Step04Value"), 1.0f) << "a footer click leaves the value alone";
}

// Dragging from a footer copies the pressed step's shape into every step
// passed over; released over another step, nothing cycles.
TEST_F (CurveSequencerGridTest, FooterDragCopiesTheShape)
{
    setHostValue ("Step03Curve", 3.0f);
    press (125, 290);
    drag (125, 285);
    drag (175, 290);
    drag (225, 100);
    release (275, 290);

    EXPECT_EQ (step (2).shape, 3) << "the pressed step keeps its shape";

    for (const auto* id : { "Step04Curve", "Step05Curve" })
        EXPECT_FLOAT_EQ (hostValue (id), 3.0f) << id;

    EXPECT_FLOAT_EQ (hostValue ("Step06Curve"), 1.0f) << "the release alone copies nothing";
    EXPECT_FLOAT_EQ (hostValue ("Step05Value"), 1.0f) << "a drag from a footer draws no values";
}

TEST_F (CurveSequencerGridTest, RightButtonIsLeftToTheContainer)
{
    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    grid().mouseDown (mouseEventAt (grid(), 175, 198, right));
    grid().mouseDrag (mouseEventAt (grid(), 225, 198, right));
    grid().mouseUp (mouseEventAt (grid(), 175, 290, right));

    EXPECT_EQ (grid().pressedStep, -1);
    EXPECT_FLOAT_EQ (hostValue ("Step04Value"), 1.0f);
    EXPECT_FLOAT_EQ (hostValue ("Step05Value"), 1.0f);
}

// A grid without width or height, or a value area that is not a number,
// takes presses without touching any step.
TEST_F (CurveSequencerGridTest, DegenerateGridsChangeNothing)
{
    const struct
    {
        int width;
        int height;
        float fraction;
    } cases[] = { { 0, 300, 0.88f },
                  { 800, 0, 0.88f },
                  { 800, 300, std::numeric_limits<float>::quiet_NaN() },
                  { 800, 300, 0.0f } };

    for (const auto& c : cases)
    {
        rig.layOut (c.width, c.height);
        rig.setValueAreaFraction (c.fraction);
        press (10, 10);
        drag (500, 150);
        release (500, 150);
        paintGrid();

        for (int i = 0; i < 16; ++i)
            EXPECT_FLOAT_EQ (step (i).value, 1.0f) << c.width << " x " << c.height << ", step " << i;
    }
}

// Without footers (no curve parameters) a press below the value area is
// still a footer press; over a value area of the full height every row
// draws.
TEST_F (CurveSequencerGridTest, FullHeightValueArea)
{
    rig.setValueAreaFraction (1.0f);
    press (75, 299);
    release (75, 299);
    EXPECT_FLOAT_EQ (hostValue ("Step02Value"), 1.0f / 300.0f);
    EXPECT_EQ (step (1).shape, 1);
}
