/*
 * Tests the lamp column and the shaped-curve display, their containers, and how the container
 * builder picks and wires them, using a rig processor with five entries at fixed indices. Each
 * container test builds a processor from entries(), makes a container with makeLamps or makeCurve,
 * writes values into the kernel or the parameter tree, and then calls tick so the container copies
 * engine state into its view before any check. Views are painted with ButtonPainting::paint and
 * the pixels are read back, directly or through curveRowsAt and curvePixels, which find the curve
 * by colour-channel thresholds. Several tests run once under ScopedScale 1 and once under 1.5, so
 * both UI scales are covered.
 */
#include "ButtonPainting.h"
#include "ContainerTestSupport.h"
#include "KitRig.h"

#include "ui/containers/builder/ContainerBuilder.h"
#include "ui/containers/kit/LEDContainer.h"
#include "ui/containers/kit/SimpleCurveContainer.h"
#include "ui/look/UIScale.h"
#include "ui/look/kit/LEDView.h"
#include "ui/look/kit/SimpleCurveView.h"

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
// Indices of the rig's entries; entries() and every processor.entry or parameterAt call must use
// the same numbers.
enum Index
{
    lamps = 0,
    curve = 1,
    levels = 2,
    mode = 3,
    other = 4
};

// Used as the mode parameter's text function: 0 names the unipolar mode, and any other value names
// the bipolar mode.
std::string modeText (int value)
{
    return value == 0 ? "Unipolar" : "Bipolar";
}

// Lamps and levels are three-value display entries, while curve, mode and other are host
// parameters; the builder test relies on these kinds to check which extra entries get wired in.
std::vector<KitRig::Entry> entries()
{
    // The mode is an integer parameter over 0 .. 1 with default 0, so it starts unipolar.
    auto modeEntry = KitRig::parameter (mode, "CurveMode", 0.0f, 1.0f, 0.0f, ParameterUnit::Integer);
    modeEntry.spec.valueToTextFunction = modeText;
    return { KitRig::display (lamps, "Lamps", 3),
             KitRig::parameter (curve, "CurveShape", -1.0f, 1.0f, 0.25f),
             KitRig::display (levels, "CurveLevels", 3),
             modeEntry,
             KitRig::parameter (other, "Other", 0.0f, 1.0f, 0.0f) };
}

// The container is attached to the parameter tree but not ticked, so its view still holds zeros
// until a test calls tick.
std::unique_ptr<LEDContainer> makeLamps (KitRig::Processor& processor, int count)
{
    auto led = std::make_unique<LEDContainer> (dynamic_cast<ParameterUI*> (processor.entry (lamps)), "Lamps");
    led->getView().setCount (count);
    led->setBounds (0, 0, 60, 200);
    led->attachToState (processor.getParameterTree());
    return led;
}

// The levels entry is passed only when withPoints is set and the mode parameter only when withMode
// is set. Otherwise the container gets nullptr for them, so it shows no dots and no mode buttons.
std::unique_ptr<SimpleCurveContainer> makeCurve (KitRig::Processor& processor, bool withPoints, bool withMode)
{
    auto container = std::make_unique<SimpleCurveContainer> (processor.parameterAt (curve),
                                                             "Curve",
                                                             withPoints ? dynamic_cast<ParameterUI*> (processor.entry (levels)) : nullptr,
                                                             withMode ? processor.parameterAt (mode) : nullptr);
    container->setBounds (0, 0, 200, 200);
    container->attachToState (processor.getParameterTree());
    // One tick at once, so the view starts from the parameter's current shape rather than from its
    // own initial state.
    tick (*container);
    return container;
}

// The rows of column x that hold the curve's colour (at any opacity).
juce::Range<int> curveRowsAt (const juce::Image& image, int x)
{
    // -1 marks "no row found yet"; if it is still -1 after the scan, the result is an empty range.
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.getHeight(); ++y)
    {
        const auto pixel = image.getPixelAt (x, y);
        // A pixel counts when it is clearly opaque, strongly blue and low in red; the other
        // drawing colours do not pass this test.
        if (pixel.getAlpha() > 0x20 && pixel.getBlue() > 0xc0 && pixel.getRed() < 0x60)
        {
            first = first < 0 ? y : first;
            last = y;
        }
    }
    // The range is half-open, so a single matching row y gives (y, y + 1), and contains(y) is
    // true.
    return first < 0 ? juce::Range<int>() : juce::Range<int> (first, last + 1);
}
// Counts every pixel over the whole image whose blue exceeds its red by more than 0x30. Unlike
// curveRowsAt, it still finds curve pixels when they are spread over many columns.
int curvePixels (const juce::Image& image)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto pixel = image.getPixelAt (x, y); pixel.getAlpha() > 0x20 && pixel.getBlue() > pixel.getRed() + 0x30)
                ++count;
    return count;
}
} // namespace

TEST (LEDView, StacksOneLampPerValueCentredInItsRowWithBrightnessFromItsLevel)
{
    // The same checks run at scale 1 and at 1.5, and the bounds grow with the ratio.
    for (const auto ratio : { 1.0f, 1.5f })
    {
        ScopedScale scale (ratio);
        LEDView view;
        view.setCount (3);
        view.values = { 0.0f, 1.0f, 0.5f };
        view.setBounds (0, 0, static_cast<int> (40.0f * ratio), static_cast<int> (150.0f * ratio));
        const auto w = static_cast<float> (view.getWidth());
        const auto cell = static_cast<float> (view.getHeight()) / 3.0f;
        // The lamp diameter is 0.6 of the width as long as that fits in a row; the wide case below
        // shows the row height taking over.
        const auto diameter = 0.6f * w;
        const auto image = ButtonPainting::paint (view);
        // Checks each lamp's size and centre, and checks a pixel one row below each row's top
        // edge, which must be clear.
        for (int lamp = 0; lamp < 3; ++lamp)
        {
            const auto bounds = view.lampBounds (lamp);
            EXPECT_FLOAT_EQ (bounds.getWidth(), diameter);
            EXPECT_FLOAT_EQ (bounds.getCentreY(), (static_cast<float> (lamp) + 0.5f) * cell) << lamp;
            EXPECT_FLOAT_EQ (bounds.getCentreX(), w / 2.0f);
            // Between the lamps nothing.
            EXPECT_EQ (image.getPixelAt (static_cast<int> (w / 2.0f), static_cast<int> (static_cast<float> (lamp) * cell + 1.0f)).getAlpha(), 0) << lamp;
        }
        const auto alphaOf = [&] (int lamp)
        { return image.getPixelAt (static_cast<int> (w / 2.0f), static_cast<int> ((static_cast<float> (lamp) + 0.5f) * cell)).getAlpha(); };
        // The expected alphas of 102, 255 and 179 for levels 0, 1 and 0.5 fit 255 × (0.4 + 0.6 ×
        // level). So an unlit lamp is still drawn faintly.
        EXPECT_EQ (alphaOf (0), 102);
        EXPECT_EQ (alphaOf (1), 255);
        EXPECT_EQ (alphaOf (2), 179);
    }

    // Wide and short: the lamp is the row's height.
    LEDView wide;
    wide.setBounds (0, 0, 200, 30);
    // With one row 30 high, 0.6 × 200 = 120 does not fit, so the diameter falls back to the row
    // height of 30.
    EXPECT_FLOAT_EQ (wide.lampBounds (0).getWidth(), 30.0f);
    // No lamps, no values, no area, or levels that are not numbers: nothing
    // to draw, and no fault.
    wide.values = { std::numeric_limits<float>::quiet_NaN() };
    // A NaN level paints with the same alpha as level 0.
    EXPECT_EQ (ButtonPainting::paint (wide).getPixelAt (100, 15).getAlpha(), 102);
    wide.setCount (0);
    // With zero lamps, the pixel that held the lamp is fully clear.
    EXPECT_EQ (ButtonPainting::paint (wide).getPixelAt (100, 15).getAlpha(), 0);
    wide.setBounds (0, 0, 0, 0);
    // Painting a zero-sized view only has to complete.
    ButtonPainting::paint (wide);
}

TEST (LEDContainer, FollowsTheEngineValuesOnTheNextTick)
{
    KitRig::Processor processor (entries());
    auto led = makeLamps (processor, 3);
    auto& view = led->getView();
    // The view fills the container inside its four margins and below the title height.
    EXPECT_EQ (view.getBounds(), juce::Rectangle<int> (static_cast<int> (led->leftMargin()), static_cast<int> (led->topMargin() + led->currentTitleHeight), static_cast<int> (60.0f - led->leftMargin() - led->rightMargin()), static_cast<int> (200.0f - led->currentTitleHeight - led->topMargin() - led->bottomMargin())));

    auto& kernel = processor.getKernel();
    kernel.setUiValue (lamps, 0, 0.25f);
    kernel.setUiValue (lamps, 2, 1.0f);
    // Writing to the kernel alone does not touch the view; the values arrive only on the next
    // tick.
    EXPECT_EQ (view.values, (std::vector<float> { 0.0f, 0.0f, 0.0f }));
    tick (*led);
    EXPECT_EQ (view.values, (std::vector<float> { 0.25f, 0.0f, 1.0f }));
    // Following leaves the engine's values as they are.
    EXPECT_EQ (kernel.getUiValue (lamps, 2), 1.0f);

    led->setAccentColour (juce::Colour (0xffff6759));
    // The container's accent colour is handed straight to the view.
    EXPECT_EQ (view.colour, juce::Colour (0xffff6759));
}

TEST (LEDContainer, GlowModeTakesEventsAndFades)
{
    KitRig::Processor processor (entries());
    auto led = makeLamps (processor, 3);
    auto& view = led->getView();
    // In decaying mode each tick takes new kernel values as events and fades the shown levels.
    view.decaying = true;
    auto& kernel = processor.getKernel();

    kernel.setUiValue (lamps, 1, 0.7f);
    tick (*led);
    EXPECT_FLOAT_EQ (view.values[1], 0.7f);
    // The event is consumed: the tick resets the kernel's value to 0, so the same event is not
    // picked up twice.
    EXPECT_EQ (kernel.getUiValue (lamps, 1), 0.0f);
    tick (*led);
    // The second tick has no new event, so it only applies LEDContainer::fade once to the shown
    // level.
    EXPECT_FLOAT_EQ (view.values[1], LEDContainer::fade (0.7f));
    EXPECT_LT (view.values[1], 0.7f);

    // From full: 0.88, 0.5198, then out.
    kernel.setUiValue (lamps, 0, 1.0f);
    // This tick shows the event at full, and the three ticks below then fade it step by step to
    // zero.
    tick (*led);
    for (const auto expected : { 0.88f, 0.5198f, 0.0f })
    {
        tick (*led);
        EXPECT_NEAR (view.values[0], expected, 1.0e-4f);
    }
    // Lamp 2 got no event, so it stays dark throughout.
    EXPECT_EQ (view.values[2], 0.0f);

    // An event above full glows as full and fades out like it: a level
    // above 1 would grow on every tick instead.
    kernel.setUiValue (lamps, 2, 3.0f);
    tick (*led);
    // The 3.0 event is clamped to 1 when it is taken in.
    EXPECT_EQ (view.values[2], 1.0f);
    // Four ticks cover the three-step fade from full seen above.
    for (int i = 0; i < 4; ++i)
        tick (*led);
    EXPECT_EQ (view.values[2], 0.0f);
}

TEST (LEDContainer, MoreLampsThanEngineValuesReadOnlyTheValuesThatExist)
{
    KitRig::Processor processor (entries());
    // A one-value entry behind five lamps.
    auto led = std::make_unique<LEDContainer> (dynamic_cast<ParameterUI*> (processor.entry (lamps)), "Lamps");
    led->getView().setCount (5);
    // A processor whose only entry is a one-value display, placed behind five lamps. Lamps beyond
    // the entry's value count must read nothing.
    KitRig::Processor small ({ KitRig::display (0, "One", 1) });
    LEDContainer single (dynamic_cast<ParameterUI*> (small.entry (0)), "One");
    single.getView().setCount (5);
    single.attachToState (small.getParameterTree());
    small.getKernel().setUiValue (0, 0, 0.5f);
    // Runs in both modes, so the plain copy and the event path each stay within the entry's one
    // value.
    for (const auto decaying : { false, true })
    {
        single.getView().decaying = decaying;
        tick (single);
        EXPECT_EQ (single.getView().values[0], 0.5f);
        EXPECT_EQ (single.getView().values[4], 0.0f);
        // Posts the value again, so the next pass has a fresh value to take.
        small.getKernel().setUiValue (0, 0, 0.5f);
    }

    // A host parameter, or nothing, in place of the display entry: no
    // source, the lamps stay off.
    LEDContainer wrong (nullptr, "Wrong");
    wrong.attachToState (processor.getParameterTree());
    tick (wrong);
    EXPECT_EQ (wrong.getView().source, nullptr);
    // The view keeps its default of a single zero level.
    EXPECT_EQ (wrong.getView().values, std::vector<float> { 0.0f });
}

TEST (SimpleCurveView, TheShapingFunctionKeepsItsEndsAndHasALimitAtPlusAndMinusOne)
{
    // f (0) = 0 and f (1) = 1 for every shape; f (-1) = -1.
    for (const auto x : { -1.0f, -0.9f, -0.3f, 0.0f, 0.5f, 0.99f, 1.0f })
    {
        // Input 0 must map to exactly 0, not merely close to it.
        EXPECT_EQ (SimpleCurveView::shape (0.0f, x), 0.0f) << x;
        EXPECT_FLOAT_EQ (SimpleCurveView::shape (1.0f, x), 1.0f) << x;
        EXPECT_FLOAT_EQ (SimpleCurveView::shape (-1.0f, x), -1.0f) << x;
        // The inverse undoes it inside the range.
        for (const auto u : { -0.75f, -0.2f, 0.3f, 0.9f })
        {
            // Inverses are checked only strictly inside -1 .. 1. At the ends the shape flattens
            // onto 0 or jumps to full, as the cases below show, so it cannot be undone.
            if (std::abs (x) < 1.0f)
                EXPECT_NEAR (SimpleCurveView::inverseShape (SimpleCurveView::shape (u, x), x), u, 1.0e-4f) << x << " " << u;
        }
    }

    // input is the value fed to the function, shapeValue is the shape setting, and expected is the
    // result.
    struct Case
    {
        float input, shapeValue, expected;
    };
    // A NaN shape counts as straight, so input 0.5 comes back as 0.5. Each result must also be
    // finite.
    for (const auto& c : std::vector<Case> {
             { 0.5f, 0.0f, 0.5f }, // straight
             { 0.5f, 0.5f, 0.25f / 1.0f }, // 0.5 * 0.5 / (1.5 - 0.5)
             { 0.5f, -0.5f, 0.75f / 1.0f }, // 0.5 * 1.5 / (0.5 + 0.5)
             // At +1 the curve lies on zero until the very end, at -1 it
             // jumps to full at once: the limits, never 0 / 0.
             { 0.5f, 1.0f, 0.0f },
             { 0.999f, 1.0f, 0.0f },
             { 0.5f, -1.0f, 1.0f },
             { -0.5f, -1.0f, -1.0f },
             // Beyond the ends the shape counts as the end.
             { 0.5f, 3.0f, 0.0f },
             { 1.0f, 1.0001f, 1.0f },
             { 0.5f, -7.0f, 1.0f },
             { 0.5f, std::numeric_limits<float>::quiet_NaN(), 0.5f } })
    {
        const auto value = SimpleCurveView::shape (c.input, c.shapeValue);
        EXPECT_TRUE (std::isfinite (value)) << c.input << " " << c.shapeValue;
        EXPECT_NEAR (value, c.expected, 1.0e-6f) << c.input << " " << c.shapeValue;
    }
    // At shape +1 the inverse sends 0 to 0 and any output above zero to input 1, because the curve
    // only leaves zero at the very end.
    for (const auto& c : std::vector<Case> { { 0.0f, 1.0f, 0.0f }, { 1.0f, -1.0f, 1.0f }, { -1.0f, -1.0f, -1.0f }, { 0.5f, 1.0f, 1.0f } })
    {
        const auto value = SimpleCurveView::inverseShape (c.input, c.shapeValue);
        EXPECT_TRUE (std::isfinite (value)) << c.input << " " << c.shapeValue;
        EXPECT_NEAR (value, c.expected, 1.0e-6f) << c.input << " " << c.shapeValue;
    }
}

TEST (SimpleCurveContainer, DrawsTheCurveOfTheShapeBentAwayFromTheDiagonalAtBothScales)
{
    KitRig::Processor processor (entries());
    for (const auto ratio : { 1.0f, 1.5f })
    {
        ScopedScale scale (ratio);
        auto container = makeCurve (processor, false, false);
        // Resizes after makeCurve so the view picks up the scaled bounds.
        container->setBounds (0, 0, static_cast<int> (200.0f * ratio), static_cast<int> (220.0f * ratio));
        auto& view = container->getView();
        const auto w = view.getWidth();
        const auto h = view.getHeight();
        // Sets the shape, ticks so the view reads it, paints, and returns the curve's rows in the
        // middle column.
        const auto rowAtMiddle = [&] (float shapeValue)
        {
            processor.setPlain (curve, shapeValue);
            tick (*container);
            return curveRowsAt (ButtonPainting::paint (view), w / 2);
        };

        // Straight at 0: through the middle.
        EXPECT_TRUE (rowAtMiddle (0.0f).contains (h / 2)) << ratio;
        // Near 1 the output stays near zero (the bottom) half way across.
        EXPECT_GT (rowAtMiddle (0.95f).getStart(), h * 9 / 10) << ratio;
        // Negative shapes bend it the other way.
        EXPECT_LT (rowAtMiddle (-0.6f).getEnd(), h / 3) << ratio;
        // At exactly 1 a finite curve still: along the bottom, then up the
        // right edge.
        // (Both lie on the outline, which may cover them: the count of curve
        // pixels tells that it was drawn.)
        const auto atOne = rowAtMiddle (1.0f);
        // At shape 1 the middle column shows either nothing (the outline covers the bottom row) or
        // only the last few rows.
        EXPECT_TRUE (atOne.isEmpty() || atOne.getStart() > h - 4) << ratio;
        // More curve-coloured pixels than half the view's height prove that a curve was still
        // drawn.
        EXPECT_GT (curvePixels (ButtonPainting::paint (view)), h / 2) << ratio;

        // Alpha 0.5 in the view colour; thicker while hovered.
        processor.setPlain (curve, 0.0f);
        const auto image = ButtonPainting::paint (view);
        // The straight curve's centre pixel is about half opaque; the tolerance of 30 allows for
        // antialiasing.
        EXPECT_NEAR (image.getPixelAt (w / 2, h / 2).getAlpha(), 128, 30);
        // With true the thickness follows the hover state; with false it stays at the resting 1.8
        // line widths, as checked after hovering.
        EXPECT_FLOAT_EQ (view.curveThickness (true), 1.8f * scaledLineWidth());
        view.mouseEnter (pressAt (view, { 1.0f, 1.0f }, {}));
        EXPECT_FLOAT_EQ (view.curveThickness (true), 2.2f * scaledLineWidth());
        EXPECT_FLOAT_EQ (view.curveThickness (false), 1.8f * scaledLineWidth());
        // Entering the view flags a repaint so the thicker stroke gets drawn.
        EXPECT_TRUE (view.needsRepaint.load());
        view.mouseExit (pressAt (view, { 1.0f, 1.0f }, {}));
    }
}

TEST (SimpleCurveContainer, TheModeButtonsSwitchTheCurveToMinusOneToOneOnTheNextTick)
{
    KitRig::Processor processor (entries());
    auto container = makeCurve (processor, false, true);
    auto* radio = container->getRadio();
    ASSERT_NE (radio, nullptr);
    ASSERT_EQ (radio->getNumButtons(), 2);
    // The mode buttons are limited to three characters of text and show no title.
    EXPECT_EQ (radio->look.maxTextLength, 3);
    EXPECT_FALSE (radio->getTitleLabel().isVisible());

    // Two buttons in the bottom-right corner, half the view's height.
    const auto area = container->getView().getBounds();
    const auto box = radio->getBounds();
    EXPECT_NEAR (box.getRight(), area.getRight(), 1);
    EXPECT_NEAR (box.getBottom(), area.getBottom(), 1);
    // The radio box is a fifth of the view's width and half its height, with its bottom-right
    // corner at the view's corner.
    EXPECT_NEAR (box.getWidth(), 0.2f * static_cast<float> (area.getWidth()), 1.0f);
    EXPECT_NEAR (box.getHeight(), 0.5f * static_cast<float> (area.getHeight()), 1.0f);

    processor.setPlain (curve, 0.0f);
    auto& view = container->getView();
    EXPECT_FALSE (view.bipolar.load());
    const auto w = view.getWidth();
    const auto h = view.getHeight();
    // Unipolar and straight: a quarter across is three quarters down.
    tick (*container);
    // In the unipolar mode, a quarter across is input 0.25; the straight curve gives output 0.25,
    // which is drawn three quarters of the way down because y grows downward.
    EXPECT_TRUE (curveRowsAt (ButtonPainting::paint (view), w / 4).contains (h * 3 / 4));

    // Changes the mode from another thread, as a host would. The view's atomic flag and the
    // repaint request are set at once, before any tick.
    std::thread host ([&]
                      { processor.setPlain (mode, 1.0f); });
    host.join();
    EXPECT_TRUE (view.bipolar.load());
    EXPECT_TRUE (view.needsRepaint.load());
    tick (*container);
    // The tick does the pending repaint work, clears the request, and moves the radio selection to
    // the bipolar button.
    EXPECT_FALSE (view.needsRepaint.load());
    EXPECT_EQ (radio->selectedPosition(), 1);
    // Bipolar and straight, over -1 .. 1: a quarter across is input -0.5,
    // drawn three quarters down, and the middle is the zero line.
    const auto image = ButtonPainting::paint (view);
    EXPECT_TRUE (curveRowsAt (image, w / 4).contains (h * 3 / 4));
    EXPECT_TRUE (curveRowsAt (image, w / 2).contains (h / 2));
    // In the bipolar mode with shape 0.95, the curve still crosses the zero line in the middle row
    // a third of the way across.
    processor.setPlain (curve, 0.95f);
    EXPECT_TRUE (curveRowsAt (ButtonPainting::paint (view), w / 3).contains (h / 2));

    // The radio's right clicks are its own; the view's open the editor for
    // the curve.
    RecordingDelegate editor;
    container->delegate = &editor;
    radio->delegate = &editor;
    const auto right = juce::ModifierKeys::rightButtonModifier;
    // A right click that starts on a radio button, with coordinates converted to the container's,
    // must not reach the curve editor.
    container->mouseDown (mouseEvent (radio->getButton (0), { 2.0f, 2.0f }, right, { 2.0f, 2.0f }).getEventRelativeTo (container.get()));
    EXPECT_TRUE (editor.received.empty());
    container->mouseDown (mouseEvent (view, { 2.0f, 2.0f }, right, { 2.0f, 2.0f }).getEventRelativeTo (container.get()));
    ASSERT_EQ (editor.received.size(), 1u);
    // The single request's first item names the curve's shape parameter.
    EXPECT_EQ (editor.received[0][0].parameter, processor.parameterAt (curve));
}

TEST (SimpleCurveContainer, DotsMarkEachDistinctEngineLevelOnTheCurveOnce)
{
    KitRig::Processor processor (entries());
    ScopedScale scale (1.0f);
    auto container = makeCurve (processor, true, false);
    // Dimming makes the dots' alpha 0x66, so a dot drawn twice would show as more opaque.
    container->setDimmed (true);
    auto& view = container->getView();
    // The dot count comes from the levels entry's three values.
    EXPECT_EQ (view.pointCount, 3u);
    processor.setPlain (curve, 0.0f);

    auto& kernel = processor.getKernel();
    kernel.setUiValue (levels, 0, 0.5f);
    kernel.setUiValue (levels, 1, 0.5f);
    kernel.setUiValue (levels, 2, 2.0f);
    tick (*container);
    // Engine levels are copied as they are, with duplicates and out-of-range values included.
    // Filtering happens only when drawing.
    EXPECT_EQ (view.points, (std::vector<float> { 0.5f, 0.5f, 2.0f }));
    EXPECT_FALSE (view.needsRepaint.load());

    // One dot at the middle of the straight curve, drawn once (dimmed, so
    // twice would show darker); off the curve's own stroke.
    const auto w = static_cast<float> (view.getWidth());
    const auto h = static_cast<float> (view.getHeight());
    // pointAtOutput takes an output level and a shape. On the straight curve, output 0.5 sits at
    // the view's centre.
    EXPECT_EQ (view.pointAtOutput (0.5f, 0.0f), juce::Point<float> (w / 2.0f, h / 2.0f));
    const auto offCurve = 1.5f * scaledLineWidth();
    auto image = ButtonPainting::paint (view);
    // The sample point lies 1.5 line widths down the diagonal from the centre, on the dot but
    // clear of the curve's stroke. Exactly 0x66 shows the dot was drawn once.
    EXPECT_EQ (image.getPixelAt (static_cast<int> (w / 2.0f + offCurve), static_cast<int> (h / 2.0f + offCurve)).getAlpha(), 0x66);
    // The level outside -1 .. 1 draws no dot.
    EXPECT_EQ (ButtonPainting::countNear (image, image.getBounds(), juce::Colour (0xff00b8f8).withAlpha (static_cast<juce::uint8> (0x66)), 8),
               ButtonPainting::countNear (image, { 0, 0, image.getWidth(), image.getHeight() }, juce::Colour (0xff00b8f8).withAlpha (static_cast<juce::uint8> (0x66)), 8));

    // A dot follows the curve: shape 0.5 puts output 0.5 at input 0.75.
    processor.setPlain (curve, 0.5f);
    // With shape 0.5, input 0.75 gives 0.75 × 0.5 / (1.5 − 0.75) = 0.5, so the dot for output 0.5
    // moves to three quarters across.
    EXPECT_NEAR (view.pointAtOutput (0.5f, 0.5f).x, 0.75f * w, 1.0e-3f);
    image = ButtonPainting::paint (view);
    // At least 0x66, because the curve's stroke may add to the dot here.
    EXPECT_GE (image.getPixelAt (static_cast<int> (0.75f * w), static_cast<int> (h / 2.0f)).getAlpha(), 0x66);

    // A live shape from the engine: clamped to 0 .. 1, in real units.
    std::atomic<float> live { 0.0f };
    // The view reads its live shape from this atomic on each tick.
    view.liveSource = &live;
    live = 0.75f;
    tick (*container);
    // The engine's 0.75 on a 0 .. 1 scale becomes 0.5 on the curve's −1 .. 1 range.
    EXPECT_FLOAT_EQ (view.liveValue, 0.5f);
    live = 4.0f;
    tick (*container);
    // 4.0 is clamped to 1 first, which maps to the top of the range.
    EXPECT_FLOAT_EQ (view.liveValue, 1.0f);
    live = std::numeric_limits<float>::quiet_NaN();
    tick (*container);
    // After NaN the live value is still 1.0.
    EXPECT_FLOAT_EQ (view.liveValue, 1.0f);
    // Cleared so the view does not keep a pointer to the local atomic, which is destroyed before
    // the container.
    view.liveSource = nullptr;
}

TEST (SimpleCurveContainer, ADiagonalDragChangesTheShapeInOneUndoStepAndADoubleClickResetsIt)
{
    KitRig::Processor processor (entries());
    auto container = makeCurve (processor, false, false);
    auto& view = container->getView();
    view.setBounds (0, 0, 300, 400);
    // The default comes from the curve entry's 0.25 default in entries().
    EXPECT_FLOAT_EQ (view.defaultValue, 0.25f);
    processor.setPlain (curve, 0.0f);
    // Clearing the history means the undo below can only go back to the 0 set here.
    processor.getUndoManager().clearUndoHistory();
    HostReport report (processor);

    // Right 50 and down 50 over a 500-pixel diagonal: +0.7071 x 100 / 250.
    dragFromTo (view, { 100.0f, 100.0f }, { 150.0f, 150.0f });
    EXPECT_NEAR (processor.plainValue (curve), 0.7071f * 100.0f / 250.0f, 1.0e-3f);
    EXPECT_EQ (report.begins, 1);
    // The whole drag is one host gesture, with one begin and one end.
    EXPECT_EQ (report.ends, 1);
    ASSERT_TRUE (processor.getUndoManager().undo());
    EXPECT_NEAR (processor.plainValue (curve), 0.0f, 1.0e-5f);

    // Up and left lowers it; far beyond, the range holds it.
    dragFromTo (view, { 200.0f, 200.0f }, { -2000.0f, -2000.0f });
    // A drag far past the view only reaches the bottom of the −1 .. 1 range.
    EXPECT_FLOAT_EQ (processor.plainValue (curve), -1.0f);

    view.mouseDoubleClick (pressAt (view, { 10.0f, 10.0f }, juce::ModifierKeys::leftButtonModifier));
    // A double click returns the shape to the entry's default of 0.25.
    EXPECT_NEAR (processor.plainValue (curve), 0.25f, 1.0e-5f);

    // Right-button drags write nothing.
    report.changes = 0;
    const auto right = juce::ModifierKeys::rightButtonModifier;
    view.mouseDown (pressAt (view, { 10.0f, 10.0f }, right));
    view.mouseDrag (mouseEvent (view, { 200.0f, 200.0f }, right, { 10.0f, 10.0f }, true));
    view.mouseUp (mouseEvent (view, { 200.0f, 200.0f }, right, { 10.0f, 10.0f }, true));
    EXPECT_EQ (report.changes, 0);
}

TEST (SimpleCurveContainer, MissingParametersAndEmptyBoundsDrawAStraightCurveAndWriteNothing)
{
    KitRig::Processor processor (entries());
    HostReport report (processor);
    // A container with no shape, levels or mode, and an empty name.
    SimpleCurveContainer empty (nullptr, "", nullptr, nullptr);
    empty.attachToState (processor.getParameterTree());
    // Zero-sized, tiny and normal bounds each go through tick, paint, drag and double click, and
    // none of them may write to the host.
    for (const auto& bounds : { juce::Rectangle<int> (0, 0, 0, 0), juce::Rectangle<int> (0, 0, 6, 6), juce::Rectangle<int> (0, 0, 120, 120) })
    {
        empty.setBounds (bounds);
        tick (empty);
        ButtonPainting::paint (empty);
        dragFromTo (empty.getView(), { 1.0f, 1.0f }, { 50.0f, 50.0f });
        empty.getView().mouseDoubleClick (pressAt (empty.getView(), { 1.0f, 1.0f }, juce::ModifierKeys::leftButtonModifier));
    }
    EXPECT_EQ (report.changes, 0);
    // With no shape parameter, the view reports a straight curve.
    EXPECT_EQ (empty.getView().currentShape(), 0.0f);
    EXPECT_EQ (empty.getView().pointSource, nullptr);
}

TEST (ContainerBuilder, BuildsLampsAndCurvesFromTheirCodes)
{
    KitRig::Processor processor (entries());
    ContainerBuilder builder;
    auto* shapeEntry = processor.entry (curve);
    auto* pointsEntry = processor.entry (levels);
    auto* modeEntry = processor.entry (mode);

    // Built from the lamp code with no extra entries and not attached, so the view keeps one zero
    // value and no source.
    auto led = builder.build (processor.entry (lamps), "Lamps", ContainerBuilder::led, {}, {}, {});
    auto* lampsContainer = dynamic_cast<LEDContainer*> (led.get());
    ASSERT_NE (lampsContainer, nullptr);
    EXPECT_TRUE (lampsContainer->needsTimerRefresh);
    EXPECT_EQ (lampsContainer->getView().values.size(), 1u);
    EXPECT_EQ (lampsContainer->getView().source, nullptr);
    EXPECT_TRUE (lampsContainer->getView().isVisible());
    // A host parameter in place of the display entry: a container without
    // a typed entry.
    auto wrongLed = builder.build (shapeEntry, "Lamps", ContainerBuilder::led, {}, {}, {});
    ASSERT_NE (wrongLed, nullptr);
    // A host parameter as the main entry still yields a container, but one with no typed entry.
    EXPECT_EQ (wrongLed->parameter, nullptr);

    struct Case
    {
        // others lists the extra entries in order; points and radio say whether dots and mode
        // buttons should be wired.
        std::vector<ParameterBase*> others;
        bool points;
        bool radio;
    };
    // The levels entry must come first and the mode parameter second; a third extra is ignored,
    // and swapped kinds wire neither.
    for (const auto& c : std::vector<Case> {
             { {}, false, false },
             { { pointsEntry }, true, false },
             { { pointsEntry, modeEntry }, true, true },
             { { pointsEntry, modeEntry, shapeEntry }, true, true },
             // Wrong kinds: a parameter for the levels, a display entry for
             // the mode.
             { { modeEntry, pointsEntry }, false, false } })
    {
        auto built = builder.build (shapeEntry, "Curve", ContainerBuilder::simpleCurve, c.others, {}, {});
        auto* container = dynamic_cast<SimpleCurveContainer*> (built.get());
        // The size of the others list tells which case failed.
        ASSERT_NE (container, nullptr) << c.others.size();
        container->attachToState (processor.getParameterTree());
        EXPECT_EQ (container->getView().pointSource != nullptr, c.points) << c.others.size();
        EXPECT_EQ (container->getRadio() != nullptr, c.radio) << c.others.size();
        EXPECT_TRUE (container->needsTimerRefresh);
    }
}
