/*
 * Checks how SliderLookAndFeel paints and lays out a CustomSlider by rendering the slider into an
 * image and reading pixels back: where the bar fill starts, how big the live marker is, where the
 * value text sits, the angle of the gap in a knob's ring, and the bounds of the style graphic's
 * path. The SliderPainting fixture attaches the look in SetUp and detaches it in TearDown. Each
 * test sets look fields such as dimmed, liveFlag, liveValue, fixedText, parameter and styleName
 * before it paints. Where the look caches paths, a test calls dropCachedPaths so that a new
 * setting shows up in the image. Separate tests cover the pure SliderStyleGraphics helpers and
 * check that right-button mouse events leave the slider's value alone.
 */
#include "MouseEvents.h"
#include "SliderAndMeterTestSupport.h"

#include "ui/look/CustomSlider.h"
#include "ui/look/SliderLookAndFeel.h"
#include "ui/look/SliderStyleGraphics.h"
#include "ui/look/UIFonts.h"

#include "VorlenSequencerParameterList.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace SliderAndMeterTestSupport;

namespace
{
// Colour that the bar's live marker and the knob's live arc are matched against through isNear,
// with a tolerance of 8 or 12.
const juce::Colour halvedAccent { 0xff005c7c };

// A slider drawn with its own look, as the containers set them up.
class SliderPainting : public testing::Test
{
protected:
    // The slider is painted through this look rather than the default one, so every pixel check
    // below depends on this attachment.
    void SetUp() override { slider.setLookAndFeel (&look); }
    // Clears the slider's pointer to look before the fixture's members are destroyed.
    void TearDown() override { slider.setLookAndFeel (nullptr); }

    // With the range 0..1 the value is also the fraction of the bar's height. The value is set
    // with dontSendNotification after setRange, so it is kept within the new range and no listener
    // fires.
    void makeBar (int width, int height, double value)
    {
        slider.setSliderStyle (juce::Slider::LinearVertical);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        slider.setRange (0.0, 1.0);
        slider.setBounds (0, 0, width, height);
        slider.setValue (value, juce::dontSendNotification);
    }

    // Square bounds put the knob's centre at (size/2, size/2). The angles are radians in the
    // framework convention (0 at the top, growing clockwise), and a sweep can pass 2pi, as in
    // 1.25pi..2.75pi.
    void makeKnob (int size, double value, float startAngle, float endAngle)
    {
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        slider.setRotaryParameters (startAngle, endAngle, true);
        slider.setRange (0.0, 1.0);
        slider.setBounds (0, 0, size, size);
        slider.setValue (value, juce::dontSendNotification);
    }

    juce::Image paint() { return paintInto (slider); }

    // Declared before slider, so slider is destroyed first.
    SliderLookAndFeel look;
    CustomSlider slider;
};

// Rows of column x that hold the bar's fill (any accent-coloured pixel).
juce::Range<int> filledRows (const juce::Image& image, int x)
{
    // Grows from the first matching row to the last one, so any gap in between counts as filled.
    // For example, matches on rows 50 and 199 give the range 50..200.
    juce::Range<int> rows;
    for (int y = 0; y < image.getHeight(); ++y)
        if (image.getPixelAt (x, y).getAlpha() > 128 && image.getPixelAt (x, y).getRed() < 20)
            rows = rows.isEmpty() ? juce::Range<int> (y, y + 1) : rows.getUnionWith (y + 1);
    return rows;
}

// Floors the point to pixel indices. A point such as (99.6, 20.2) lands on pixel (99, 20).
juce::Point<int> polarPixel (juce::Point<float> centre, float radius, float angle)
{
    const auto p = centre.getPointOnCircumference (radius, angle);
    return { (int) std::floor (p.x), (int) std::floor (p.y) };
}

// The angle (framework convention) in the middle of the longest run of
// samples around the circle of the given radius that fail the test.
float middleOfLongestGap (const juce::Image& image, juce::Point<float> centre, float radius, const PixelTest& onRing)
{
    // 720 samples gives half-degree steps. The loop goes round twice so that a gap crossing angle
    // 0 is measured as one run.
    constexpr int samples = 720;
    const auto step = juce::MathConstants<float>::twoPi / samples;
    auto bestStart = 0, bestLength = 0, runStart = 0, runLength = 0;

    for (int i = 0; i < 2 * samples; ++i)
    {
        const auto p = polarPixel (centre, radius, (float) i * step);
        if (onRing (image.getPixelAt (p.x, p.y)))
        {
            runLength = 0;
            continue;
        }
        if (runLength++ == 0)
            runStart = i;
        // A run of samples or more means the ring was never hit on a full turn, so it is not
        // treated as a gap.
        if (runLength > bestLength && runLength < samples)
        {
            bestLength = runLength;
            bestStart = runStart;
        }
    }
    // Middle of the best run, wrapped into 0..2pi. A run over i = 700..740 (length 41) has its
    // middle at index 720, which is 2pi and wraps to 0.
    return std::fmod (((float) bestStart + (float) (bestLength - 1) / 2.0f) * step, juce::MathConstants<float>::twoPi);
}

// Shortest distance round the circle, so angles beyond 2pi compare correctly. For a = 0.1 and b =
// 6.2, d is 6.1 and the result is 2pi - 6.1, about 0.18.
float angleDistance (float a, float b)
{
    const auto twoPi = juce::MathConstants<float>::twoPi;
    auto d = std::fmod (std::abs (a - b), twoPi);
    return std::min (d, twoPi - d);
}

bool isAccent (juce::Colour c)
{
    // Opaque enough, little red and a lot of blue. The bar fill test in filledRows uses only the
    // alpha and red conditions.
    return c.getAlpha() > 100 && c.getRed() < 20 && c.getBlue() > 150;
}
} // namespace

//==============================================================================
TEST_F (SliderPainting, BarFillsFromTheThumbDownWithTheAccentGradient)
{
    ScopedScale unitScale;

    for (const auto value : { 0.0, 0.25, 0.5, 0.8, 1.0 })
    {
        makeBar (40, 200, value);
        const auto image = paint();
        // Row where the fill should start. Value 0.25 gives 150, and value 1.0 gives 0.
        const auto expectedTop = (int) std::lround (200.0 * (1.0 - value));

        const auto rows = filledRows (image, 10);
        // An empty bar may still colour one row at the bottom edge.
        if (value == 0.0)
        {
            EXPECT_LE (rows.getLength(), 1) << "value " << value;
            continue;
        }
        EXPECT_NEAR (rows.getStart(), expectedTop, 1) << "value " << value;
        // Every filled bar reaches down to the last row, 199.
        EXPECT_GE (rows.getEnd(), 199) << "value " << value;
    }

    // Above the middle the fill is the accent itself; towards the bottom it
    // fades to alpha 153.
    EXPECT_TRUE (isNear (paint().getPixelAt (10, 60), UIColours::accent, 2));
    // paint() repaints the last setup from the loop, a full bar (value 1.0), so rows 60 and 198
    // are both inside the fill.
    EXPECT_NEAR (paint().getPixelAt (10, 198).getAlpha(), 153, 4);
}

TEST_F (SliderPainting, DimmedBarFadesFromAlpha102To26AndHasAGreyOutline)
{
    ScopedScale unitScale;
    look.dimmed = true;
    makeBar (40, 200, 1.0);
    const auto image = paint();

    EXPECT_NEAR (image.getPixelAt (10, 60).getAlpha(), 102, 3);
    // Row 198 of a full dimmed bar, near the bottom end of the fade.
    EXPECT_NEAR (image.getPixelAt (10, 198).getAlpha(), 27, 4);

    // The half-pixel outline covers half of the edge column: white at 0x66,
    // half covered.
    slider.setValue (0.0, juce::dontSendNotification);
    const auto outline = paint().getPixelAt (0, 20);
    EXPECT_GT (outline.getRed(), 250);
    EXPECT_NEAR (outline.getAlpha(), 0x66 / 2, 6);
}

TEST_F (SliderPainting, BarLiveMarkerRunsFromTheThumbToTheLiveValueUnlessDimmed)
{
    ScopedScale unitScale;
    makeBar (40, 200, 0.25);
    look.liveFlag = 1;
    look.liveValue = 0.75f;

    const auto marker = boundsOf (paint(), [] (juce::Colour c)
                                  { return isNear (c, halvedAccent, 8); });
    // Thumb at 200 * (1 - 0.25) = 150 and live value at 200 * (1 - 0.75) = 50, so the marker spans
    // rows 50..150, and its 4 columns are centred on x = 20.
    EXPECT_EQ (marker, juce::Rectangle<int> (18, 50, 4, 100));

    // Changing the live value alone keeps the cached marker until the owner
    // drops the paths.
    look.liveValue = 0.9f;
    EXPECT_EQ (boundsOf (paint(), [] (juce::Colour c)
                         { return isNear (c, halvedAccent, 8); })
                   .getY(),
               50);
    look.dropCachedPaths();
    // Once the paths are rebuilt, the top moves to 200 * (1 - 0.9) = 20.
    EXPECT_EQ (boundsOf (paint(), [] (juce::Colour c)
                         { return isNear (c, halvedAccent, 8); })
                   .getY(),
               20);

    look.dimmed = true;
    look.dropCachedPaths();
    // Dimmed hides the marker even though liveFlag is still set.
    EXPECT_TRUE (boundsOf (paint(), [] (juce::Colour c)
                           { return isNear (c, halvedAccent, 8); })
                     .isEmpty());
}

TEST_F (SliderPainting, BarValueTextSitsAboveTheThumbOrInsideTheBarNearTheTop)
{
    ScopedScale referenceScale (1.0f);
    VorlenSequencerParameterList parameters;
    // The parameter supplies the value text that is measured below.
    look.parameter = parameters.getParameter (VorlenSequencerParameterList::DryWet);

    const auto fontHeight = getScaledFont().getHeight();
    // The text must have a measurable height for the area checks to mean anything.
    ASSERT_GT (fontHeight, 10.0f);

    struct Case
    {
        double value;
        bool textBelowThumb;
    };
    for (const auto& c : { Case { 0.5, false }, Case { 0.2, false }, Case { 0.97, true } })
    {
        makeBar (40, 200, c.value);
        // makeBar sets the range 0..1. Widening it and scaling the value keeps the thumb at the
        // same fraction while the parameter formats a 0..100 value.
        slider.setRange (0.0, 100.0);
        slider.setValue (c.value * 100.0, juce::dontSendNotification);
        // Thumb row. At 0.2 it is 160, so the text must lie in 160 - f .. 160. At 0.97 it is 6,
        // which leaves no room above, so the text is expected in 6 .. 6 + f.
        const auto thumb = 200.0f * (1.0f - (float) c.value);

        // Text pixels are white; the outline (edge pixels) is left out.
        const auto image = paint().getClippedImage ({ 3, 3, 34, 194 });
        // Shifts the bounds back by 3 so they are in slider coordinates.
        const auto text = boundsOf (image, isWhitish).translated (3, 3);
        ASSERT_FALSE (text.isEmpty()) << c.value;

        const auto area = c.textBelowThumb ? juce::Range<float> (thumb, thumb + fontHeight)
                                           : juce::Range<float> (thumb - fontHeight, thumb);
        EXPECT_GE ((float) text.getY(), area.getStart() - 1.0f) << c.value;
        EXPECT_LE ((float) text.getBottom(), area.getEnd() + 1.0f) << c.value;
        EXPECT_NEAR (text.getCentreX(), 20, 2) << c.value;
    }
}

TEST_F (SliderPainting, ValueTextPrefersTheFixedTextThenTheChoiceThenTheParameter)
{
    VorlenSequencerParameterList parameters;
    auto* dryWet = parameters.getParameter (VorlenSequencerParameterList::DryWet);
    // A range that reaches below zero lets negative values reach the choice lookup.
    slider.setRange (-5.0, 100.0);

    struct Case
    {
        juce::String fixedText;
        std::vector<std::string> choices;
        Parameter* parameter;
        double value;
        std::string expected;
    };
    const std::vector<std::string> choices { "LOW", "MID", "HIGH" };
    // The choice index comes from truncating the value: 2.9 picks index 2 and 1.5 picks index 1.
    // At 3.0, or -1.5 (which truncates to -1), the index is outside the list, so the parameter's
    // text is used, or an empty string when there is no parameter.
    const Case cases[] {
        { "DRY", choices, dryWet, 1.0, "DRY" },
        { {}, choices, dryWet, 2.9, "HIGH" },
        { {}, choices, dryWet, 0.0, "LOW" },
        { {}, choices, nullptr, 1.5, "MID" },
        // Outside the list: the parameter speaks for itself.
        { {}, choices, dryWet, 3.0, dryWet->valueToText (3.0f) },
        { {}, choices, dryWet, -0.5, "LOW" }, // truncates to 0
        { {}, choices, dryWet, -1.5, dryWet->valueToText (-1.5f) },
        { {}, choices, nullptr, 7.0, "" },
        { {}, {}, dryWet, 40.0, dryWet->valueToText (40.0f) },
        { {}, {}, nullptr, 40.0, "" },
    };

    for (const auto& c : cases)
    {
        look.fixedText = c.fixedText;
        look.choiceTexts = c.choices;
        look.parameter = c.parameter;
        slider.setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (look.getValueText (slider), c.expected) << "value " << c.value;
    }
    // Makes sure the parameter's text is not empty, so the cases that expect "" really do tell "no
    // parameter" apart from parameter output.
    EXPECT_FALSE (dryWet->valueToText (40.0f).empty());
}

TEST_F (SliderPainting, LayoutIsTheWholeSliderWithNoTextBox)
{
    // Odd sizes show that the bounds are the component's own, not rounded.
    makeBar (37, 123, 0.5);
    const auto layout = look.getSliderLayout (slider);
    EXPECT_EQ (layout.sliderBounds, juce::Rectangle<int> (0, 0, 37, 123));
    EXPECT_TRUE (layout.textBoxBounds.isEmpty());
}

//==============================================================================
TEST_F (SliderPainting, KnobRingHasItsRadiusAndItsGapAtTheValueAngle)
{
    ScopedScale bigger (1.5f);
    const auto pi = juce::MathConstants<float>::pi;
    const auto start = 1.25f * pi, end = 2.75f * pi;
    const juce::Point<float> centre (100.0f, 100.0f);
    // Ring radius measured from the centre of the 200-pixel knob.
    const auto ringRadius = 100.0f - scaledDoubleSpacing();

    for (const auto value : { 0.0, 0.3, 0.5, 1.0 })
    {
        makeKnob (200, value, start, end);
        const auto image = paint();
        // With this sweep, value 0.5 gives 1.25pi + 0.75pi = 2pi, which is straight up, and value
        // 1.0 gives 2.75pi, which angleDistance wraps.
        const auto valueAngle = start + (float) value * (end - start);

        // On the ring a quarter turn from the gap; nothing just inside or outside it.
        const auto side = valueAngle + 0.5f * pi;
        const auto onRing = polarPixel (centre, ringRadius, side);
        EXPECT_TRUE (isAccent (image.getPixelAt (onRing.x, onRing.y))) << value;
        // Samples three line widths inside and outside the ring must miss it, which bounds the
        // ring's thickness.
        for (const auto off : { ringRadius - 3.0f * scaledLineWidth(), ringRadius + 3.0f * scaledLineWidth() })
        {
            const auto p = polarPixel (centre, off, side);
            EXPECT_FALSE (isAccent (image.getPixelAt (p.x, p.y))) << value;
        }

        const auto gap = middleOfLongestGap (image, centre, ringRadius, isAccent);
        // The widest unlit stretch of the ring must be centred on the value angle to within 0.03
        // radians.
        EXPECT_LT (angleDistance (gap, valueAngle), 0.03f) << value;

        // The dot sits in the gap, 1.5 dot diameters inside the ring.
        const auto dot = 0.18f * ringRadius;
        // The dot's diameter is 0.18 of the ring radius. Its centre lies on the value angle, so it
        // falls within the ring's gap.
        const auto dotCentre = centre.getPointOnCircumference (ringRadius - 1.5f * dot, valueAngle);
        // Point on the dot's outer edge, towards the ring, which must still be accent-coloured.
        const auto dotEdge = polarPixel (dotCentre, dot / 2.0f, valueAngle);
        EXPECT_TRUE (isAccent (image.getPixelAt (dotEdge.x, dotEdge.y))) << value;
    }
}

TEST_F (SliderPainting, KnobLiveArcRunsFromTheValueToTheLiveValue)
{
    ScopedScale bigger (1.5f);
    const auto pi = juce::MathConstants<float>::pi;
    const auto start = 1.2f * pi, end = 2.8f * pi;
    const juce::Point<float> centre (100.0f, 100.0f);
    // The live arc runs outside the ring, 0.4 of the double spacing in from the knob's edge,
    // compared with a full double spacing for the ring.
    const auto liveRadius = 100.0f - 0.4f * scaledDoubleSpacing();
    const auto angleAt = [&] (float v)
    { return start + v * (end - start); };
    const auto isLive = [] (juce::Colour c)
    { return isNear (c, halvedAccent, 12); };
    const auto liveAt = [&] (const juce::Image& image, float v)
    {
        const auto p = polarPixel (centre, liveRadius, angleAt (v));
        return isLive (image.getPixelAt (p.x, p.y));
    };

    makeKnob (200, 0.3, start, end);
    look.liveFlag = 1;
    look.liveValue = 0.8f;
    auto image = paint();
    // With value 0.3 and live 0.8, points between them are lit and points outside them (0.2, 0.9)
    // are not.
    for (const auto v : { 0.35f, 0.55f, 0.75f })
        EXPECT_TRUE (liveAt (image, v)) << v;
    for (const auto v : { 0.2f, 0.9f })
        EXPECT_FALSE (liveAt (image, v)) << v;

    // Below the value the arc runs backwards.
    look.liveValue = 0.1f;
    // Without dropping the paths, the cached arc from 0.3 to 0.8 would still be drawn.
    look.dropCachedPaths();
    image = paint();
    EXPECT_TRUE (liveAt (image, 0.2f));
    EXPECT_FALSE (liveAt (image, 0.5f));

    // Dimmed: no arc even with the flag set.
    look.dimmed = true;
    look.dropCachedPaths();
    EXPECT_TRUE (boundsOf (paint(), isLive).isEmpty());
}

TEST_F (SliderPainting, KnobKeepsItsCachedLiveArcUntilThePathsAreDropped)
{
    ScopedScale bigger (1.5f);
    // A full-turn sweep puts the arc's bounds at a stable place for comparing before and after.
    makeKnob (200, 0.5, 0.0f, juce::MathConstants<float>::twoPi);
    look.liveFlag = 1;
    look.liveValue = 0.75f;
    const auto isLive = [] (juce::Colour c)
    { return isNear (c, halvedAccent, 12); };

    const auto before = boundsOf (paint(), isLive);
    look.liveValue = 0.5f;
    // The live value now equals the value, yet the cached arc is unchanged.
    EXPECT_EQ (boundsOf (paint(), isLive), before);

    look.dropCachedPaths();
    // After the rebuild, live equals value, so there is no arc at all.
    EXPECT_TRUE (boundsOf (paint(), isLive).isEmpty());

    // A new value rebuilds the paths by itself.
    look.liveValue = 0.25f;
    slider.setValue (0.6, juce::dontSendNotification);
    EXPECT_FALSE (boundsOf (paint(), isLive).isEmpty());
}

TEST_F (SliderPainting, KnobTextIsCentredInTheMiddleHalf)
{
    ScopedScale referenceScale (1.0f);
    makeKnob (120, 0.5, 1.2f * juce::MathConstants<float>::pi, 2.8f * juce::MathConstants<float>::pi);
    look.fixedText = "AMT";
    // Font height at scale 1, used to allow half a line above and below the centre.
    const auto f = getScaledFont().getHeight();

    const auto text = boundsOf (paint(), isWhitish);
    ASSERT_FALSE (text.isEmpty());
    // The middle half of the 120-pixel knob is columns 30..90.
    EXPECT_GE (text.getX(), 30);
    EXPECT_LE (text.getRight(), 90);
    EXPECT_GE ((float) text.getY(), 60.0f - f / 2.0f - 1.0f);
    EXPECT_LE ((float) text.getBottom(), 60.0f + f / 2.0f + 1.0f);
    EXPECT_NEAR (text.getCentreX(), 60, 2);
}

//==============================================================================
TEST_F (SliderPainting, StyleGraphicsReplaceTheTextAndStayInTheirBox)
{
    ScopedScale referenceScale (1.0f);
    // With a style graphic the fixed text must not appear. The white-pixel containment check below
    // would catch it.
    look.styleGraphic = true;
    look.fixedText = "NEVER SHOWN";

    struct Case
    {
        std::string style;
        double minimum, maximum, value;
        juce::Rectangle<float> expectedPathBounds; // fractions of the knob's size
    };
    const Case cases[] {
        { "doublefilter", 0.0, 1.0, 0.5, { 0.32f, 0.36f, 0.36f, 0.28f } },
        { "shape", 0.0, 100.0, 0.0, { 0.5f - 1.0f / 6.0f, 0.35f, 1.0f / 3.0f, 0.25f } },
        { "warmth", 0.0, 100.0, 60.0, { 0.35f, 0.35f, 0.3f, 0.3f } },
        { "waveform|sin", 0.0, 1.0, 0.4, { 0.34f, 0.34f, 0.32f, 0.32f } },
        { "waveform|cos|\"sqr\"|duty", 0.0, 1.0, 0.5, { 0.34f, 0.34f, 0.32f, 0.32f } },
    };

    for (const auto& c : cases)
    {
        // Value 0 at first. The range is replaced next, so setValue places c.value within the
        // case's own range.
        makeKnob (100, 0.0, 1.2f * juce::MathConstants<float>::pi, 2.8f * juce::MathConstants<float>::pi);
        slider.setRange (c.minimum, c.maximum);
        slider.setValue (c.value, juce::dontSendNotification);
        look.styleName = c.style;
        // The style name changed, so the cached graphic path has to be rebuilt before painting.
        look.dropCachedPaths();

        const auto image = paint();
        // graphicPath is read after paint(), which is when the look builds it.
        const auto bounds = look.graphicPath.getBounds();
        // Fractions scale by the knob size. The doublefilter box {0.32, 0.36, 0.36, 0.28} becomes
        // x 32, y 36, width 36, height 28, checked to within 0.6 pixels.
        const auto expected = c.expectedPathBounds.transformedBy (juce::AffineTransform::scale (100.0f));
        EXPECT_NEAR (bounds.getX(), expected.getX(), 0.6f) << c.style;
        EXPECT_NEAR (bounds.getY(), expected.getY(), 0.6f) << c.style;
        EXPECT_NEAR (bounds.getRight(), expected.getRight(), 0.6f) << c.style;
        EXPECT_NEAR (bounds.getBottom(), expected.getBottom(), 0.6f) << c.style;

        // Drawn in white, and nothing white outside the graphic's stroke.
        const auto white = boundsOf (image, isWhitish);
        EXPECT_FALSE (white.isEmpty()) << c.style;
        // Slack of two line widths plus one pixel covers the stroke around the path's bounds.
        EXPECT_TRUE (bounds.expanded (2.0f * scaledLineWidth() + 1.0f).contains (white.toFloat())) << c.style;
    }

    look.styleName = "unknown";
    look.dropCachedPaths();
    // An unrecognised style draws nothing white, neither a graphic nor the fixed text.
    EXPECT_TRUE (boundsOf (paint(), isWhitish).isEmpty());
}

TEST (SliderStyleGraphics, WaveformWeightsCrossFadeTheListedShapes)
{
    using SliderStyleGraphics::waveformMix;
    using W = std::array<float, 5>;

    struct Case
    {
        std::vector<int> codes;
        float level;
        bool duty;
        W weights;
        float dutyPoint;
    };
    // The level moves linearly across the listed positions. For {0, 2, 3}, level 0.25 is position
    // 0.5, which splits the weight evenly between code 0 and code 2. With duty, the shapes use
    // only the first n / (n + 1) of the range. For {4}, 0.75 is halfway through the duty part, so
    // the point is (0.5 + 0.15) / 2 = 0.325. In the repeated case {1, 4, 1}, position 2 gives code
    // 1 weight 0, which overwrites the 1 from position 0.
    const Case cases[] {
        // One shape is the whole waveform, at every level.
        { { 1 }, 0.0f, false, { 0, 1, 0, 0, 0 }, 0.5f },
        { { 4 }, 0.7f, false, { 0, 0, 0, 0, 1 }, 0.5f },
        { { 0, 2, 3 }, 0.0f, false, { 1, 0, 0, 0, 0 }, 0.5f },
        { { 0, 2, 3 }, 0.25f, false, { 0.5f, 0, 0.5f, 0, 0 }, 0.5f },
        { { 0, 2, 3 }, 0.5f, false, { 0, 0, 1, 0, 0 }, 0.5f },
        { { 0, 2, 3 }, 1.0f, false, { 0, 0, 0, 1, 0 }, 0.5f },
        // Listed twice: the later position's weight stands.
        { { 1, 4, 1 }, 0.0f, false, { 0, 0, 0, 0, 0 }, 0.5f },
        // Duty: the last 1 / (n + 1) of the range narrows the square.
        { { 4 }, 0.5f, true, { 0, 0, 0, 0, 1 }, 0.5f },
        { { 4 }, 0.75f, true, { 0, 0, 0, 0, 1 }, 0.325f },
        { { 1, 4 }, 1.0f, true, { 0, 0, 0, 0, 1 }, 0.15f },
        { { 1, 4 }, 1.0f / 3.0f, true, { 0, 0.5f, 0, 0, 0.5f }, 0.5f },
        // Codes outside the five shapes are skipped.
        { { 9, -1 }, 0.5f, false, { 0, 0, 0, 0, 0 }, 0.5f },
        { {}, 0.5f, true, { 0, 0, 0, 0, 0 }, 0.5f },
    };

    for (const auto& c : cases)
    {
        // Weights are indexed by shape code 0..4, not by position in the list.
        const auto mix = waveformMix (c.codes, c.level, c.duty);
        for (size_t i = 0; i < 5; ++i)
            EXPECT_NEAR (mix.weights[i], c.weights[i], 1e-5f) << "level " << c.level << " shape " << i;
        EXPECT_NEAR (mix.dutyPoint, c.dutyPoint, 1e-5f) << "level " << c.level;
    }
}

TEST (SliderStyleGraphics, WaveformStyleNamesItsShapesAndDuty)
{
    const auto style = SliderStyleGraphics::parseWaveformStyle ("waveform|sin|\"sqr\"|duty|noise|tri");
    // Quotes are stripped, "noise" is skipped, order is kept and "duty" only sets the flag. Here
    // sin is code 1, sqr is 4 and tri is 2.
    EXPECT_EQ (style.shapeCodes, (std::vector<int> { 1, 4, 2 }));
    EXPECT_TRUE (style.duty);

    const auto plain = SliderStyleGraphics::parseWaveformStyle ("waveform");
    EXPECT_TRUE (plain.shapeCodes.empty());
    EXPECT_FALSE (plain.duty);
}

TEST (SliderStyleGraphics, OneSquareCycleSwitchesAtTheDutyPoint)
{
    SliderStyleGraphics::WaveformMix mix;
    mix.weights = { 0, 0, 0, 0, 1 };
    mix.dutyPoint = 0.25f;
    // One cycle drawn in a 100 x 100 box.
    const auto path = SliderStyleGraphics::waveform (mix, 100.0f, 100.0f);

    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it (path); it.next();)
        points.push_back ({ it.x1, it.y1 });

    // 41 points give point i the phase u = i / 40. Index 5 is u = 0.125, index 10 is u = 0.25 and
    // index 11 is u = 0.275.
    ASSERT_EQ (points.size(), 41u);
    EXPECT_FLOAT_EQ (points.front().y, 50.0f);
    EXPECT_FLOAT_EQ (points.back().y, 50.0f);
    EXPECT_FLOAT_EQ (points[5].y, 34.0f); // u = 0.125: high
    EXPECT_FLOAT_EQ (points[10].y, 34.0f); // u = 0.25: still high
    EXPECT_FLOAT_EQ (points[11].y, 66.0f); // past the duty point: low
    // The wave spans 0.34..0.66 of the width and the height, matching the waveform style box in
    // the graphics test.
    EXPECT_FLOAT_EQ (points.front().x, 34.0f);
    EXPECT_FLOAT_EQ (points.back().x, 66.0f);
}

//==============================================================================
TEST_F (SliderPainting, BadLiveValuesAndTinySlidersStayInsideTheSlider)
{
    ScopedScale bigger (1.5f);
    // paintUnclipped is given this margin. Any pixel with nonzero alpha within margin of the image
    // edge counts as drawn outside the slider.
    constexpr int margin = 12;
    const auto outside = [] (const juce::Image& image)
    {
        const juce::Rectangle<int> inner (margin, margin, image.getWidth() - 2 * margin, image.getHeight() - 2 * margin);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (! inner.contains (x, y) && image.getPixelAt (x, y).getAlpha() > 0)
                    return true;
        return false;
    };

    look.liveFlag = 1;
    // Out-of-range, negative, NaN and infinite live values must all be drawn within the slider.
    for (const auto live : { 1.7f, -3.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        look.liveValue = live;
        for (const auto size : { 3, 40 })
        {
            // Sizes 3 and 40 check a tiny slider and a normal one. A bar is four times as tall as
            // it is wide.
            makeBar (size, 4 * size, 0.6);
            look.dropCachedPaths();
            EXPECT_FALSE (outside (paintUnclipped (slider, margin))) << "bar " << size << " live " << live;

            makeKnob (size, 0.6, 0.0f, 1.5f * juce::MathConstants<float>::pi);
            look.dropCachedPaths();
            EXPECT_FALSE (outside (paintUnclipped (slider, margin))) << "knob " << size << " live " << live;
        }
    }
}

//==============================================================================
namespace
{
// Counts the listener callbacks, to show that ignored presses produce none of them.
struct SliderEvents : juce::Slider::Listener
{
    void sliderValueChanged (juce::Slider*) override { ++changes; }
    void sliderDragStarted (juce::Slider*) override { ++dragStarts; }
    void sliderDragEnded (juce::Slider*) override { ++dragEnds; }
    int changes = 0, dragStarts = 0, dragEnds = 0;
};

juce::MouseEvent mouseEventOn (juce::Component& component, juce::Point<float> position, juce::ModifierKeys buttons, juce::Point<float> downPosition)
{
    // The last argument is true only when the pointer is away from where it was pressed.
    return mouseEvent (component, position, buttons, downPosition, position != downPosition);
}
} // namespace

TEST (CustomSlider, RightButtonPressesNeverReachTheSlider)
{
    SliderLookAndFeel look;
    CustomSlider slider;
    slider.setLookAndFeel (&look);
    slider.setSliderStyle (juce::Slider::LinearVertical);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    slider.setRange (0.0, 1.0);
    slider.setBounds (0, 0, 40, 200);
    slider.setValue (0.5, juce::dontSendNotification);
    SliderEvents events;
    slider.addListener (&events);

    const juce::ModifierKeys right (juce::ModifierKeys::rightButtonModifier);
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    const juce::Point<float> nearTop (20.0f, 20.0f), nearBottom (20.0f, 180.0f);

    slider.mouseDown (mouseEventOn (slider, nearTop, right, nearTop));
    slider.mouseDrag (mouseEventOn (slider, nearBottom, right, nearTop));
    // Release with no buttons held.
    slider.mouseUp (mouseEventOn (slider, nearBottom, {}, nearTop));
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.5);
    // No value change and no drag callbacks at all.
    EXPECT_EQ (events.changes + events.dragStarts + events.dragEnds, 0);

    // A left press moves it to the pointer.
    slider.mouseDown (mouseEventOn (slider, nearTop, left, nearTop));
    slider.mouseUp (mouseEventOn (slider, nearTop, {}, nearTop));
    // Pressing at y = 20 on a 200-pixel bar gives 1 - 20 / 200 = 0.9.
    EXPECT_NEAR (slider.getValue(), 0.9, 0.01);
    EXPECT_EQ (events.dragStarts, 1);
    EXPECT_EQ (events.dragEnds, 1);
    const auto changesAfterLeft = events.changes;

    // Nor after a left click has left the slider its drag state.
    slider.mouseDown (mouseEventOn (slider, nearBottom, right, nearBottom));
    // Dragged to y = 120, which would give 0.4 if the right press were honoured.
    slider.mouseDrag (mouseEventOn (slider, nearTop + juce::Point<float> (0.0f, 100.0f), right, nearBottom));
    slider.mouseUp (mouseEventOn (slider, nearBottom, {}, nearBottom));
    EXPECT_NEAR (slider.getValue(), 0.9, 0.01);
    EXPECT_EQ (events.changes, changesAfterLeft);
    EXPECT_EQ (events.dragEnds, 1);

    // Removes the listener and the look while the slider still refers to them.
    slider.removeListener (&events);
    slider.setLookAndFeel (nullptr);
}
