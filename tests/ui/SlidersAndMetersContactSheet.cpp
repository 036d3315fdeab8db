/*
 * Paints sliders and meters in many states onto one image and compares that image with a stored
 * sheet through matchesReferenceSheet. SheetWriter holds a Graphics on the image and a cursor.
 * heading and cell advance the cursor, and newRow moves it down by the tallest cell in the row.
 * drawSlider and drawMeter build a new component for each cell, configure it and hand it to
 * SheetWriter::cell to paint. drawPanel draws the full set of rows at one scale factor, and the
 * test stacks two panels, one at 1x and one at 1.5x.
 */
#include "ContactSheetCheck.h"
#include "SliderAndMeterTestSupport.h"

#include "ui/look/CustomSlider.h"
#include "ui/look/PeakMeterView.h"
#include "ui/look/SliderLookAndFeel.h"
#include "ui/look/UIColours.h"

#include "VorlenSequencerParameterList.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace SliderAndMeterTestSupport;

namespace
{
// Lays out captioned cells left to right, row by row, on one sheet.
class SheetWriter
{
public:
    // Drawing starts at row top. sheetScale only widens the gap between cells.
    SheetWriter (juce::Image& sheetImage, int top, float sheetScale)
        : g (sheetImage)
        , y (top)
        , scale (sheetScale)
    {
    }

    void heading (const juce::String& text)
    {
        g.setColour (UIColours::light);
        g.setFont (16.0f);
        g.drawText (text, margin, y, 1200, 20, juce::Justification::left);
        // 20 pixels of text plus a 6-pixel gap.
        y += 26;
    }

    void cell (juce::Component& component, const juce::String& caption)
    {
        // The origin moves to the cursor so the component paints at its own (0, 0). State is
        // restored before the caption is drawn in sheet coordinates.
        g.saveState();
        g.setOrigin (x, y);
        component.paintEntireComponent (g, false);
        g.restoreState();

        g.setColour (UIColours::grey);
        g.setFont (11.0f);
        // The caption sits 2 pixels below the component, 8 pixels wider than it, on up to two
        // lines.
        g.drawFittedText (caption, x - 4, y + component.getHeight() + 2, component.getWidth() + 8, 26, juce::Justification::centredTop, 2);

        x += component.getWidth() + (int) (14.0f * scale);
        // 32 pixels are kept for the caption, and the tallest cell sets the row's height.
        rowHeight = std::max (rowHeight, component.getHeight() + 32);
    }

    void newRow()
    {
        x = margin;
        // Moves below the tallest cell plus a 6-pixel gap. Calling this twice in a row adds only
        // 6, because rowHeight is then 0.
        y += rowHeight + 6;
        rowHeight = 0;
    }

    // After newRow this is the first free row below everything drawn so far.
    int bottom() const { return y; }

private:
    static constexpr int margin = 12;
    // Draws into the image passed in, so that image must outlive the writer.
    juce::Graphics g;
    int x = margin, y, rowHeight = 0;
    float scale;
};

struct SliderSetup
{
    double value;
    float live = -1.0f; // below zero: no live marker
    bool dimmed = false;
    std::string style;
    // A caption containing "centred" also turns on the look's centred flag.
    juce::String caption;
};

void drawSlider (SheetWriter& sheet, juce::Slider::SliderStyle style, juce::Rectangle<int> size, juce::NormalisableRange<double> range, Parameter* parameter, const SliderSetup& setup)
{
    SliderLookAndFeel look;
    CustomSlider slider;
    slider.setLookAndFeel (&look);
    slider.setSliderStyle (style);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // The range is set before the value so that percent values such as 70 are kept as they are.
    slider.setNormalisableRange (range);
    slider.setBounds (size);
    slider.setValue (setup.value, juce::dontSendNotification);

    look.parameter = parameter;
    look.dimmed = setup.dimmed;
    // A negative live value turns the marker off and is still stored as liveValue.
    look.liveFlag = setup.live >= 0.0f ? 1 : 0;
    look.liveValue = setup.live;
    look.styleGraphic = ! setup.style.empty();
    look.styleName = setup.style;
    look.centred = setup.caption.contains ("centred");

    sheet.cell (slider, setup.caption);
    // The slider is painted by cell before the look is detached.
    slider.setLookAndFeel (nullptr);
}

struct MeterSetup
{
    // Changes the meter's flags after the defaults in drawMeter have been set.
    std::function<void (PeakMeterView&)> configure;
    float first, second;
    juce::String caption;
};

void drawMeter (SheetWriter& sheet, juce::Rectangle<int> size, const MeterSetup& setup)
{
    // Two channel levels on the stack. The meter reads them through source only while cell paints
    // it, inside this call.
    std::atomic<float> levels[2] { { setup.first }, { setup.second } };
    PeakMeterView meter;
    meter.setBounds (size);
    meter.source = levels;
    // Defaults to unscaled levels. A configure callback can turn scaling back on, as the "scaled
    // 60" case does.
    meter.scaled = false;
    setup.configure (meter);
    sheet.cell (meter, setup.caption);
}

void drawPanel (SheetWriter& sheet, float factor)
{
    const ScopedScale scale (factor);
    const auto s = [factor] (int length)
    { return (int) std::lround ((float) length * factor); };
    VorlenSequencerParameterList parameters;
    auto* dryWet = parameters.getParameter (VorlenSequencerParameterList::DryWet);
    auto* amount = parameters.getParameter (VorlenSequencerParameterList::SequencerAmount);
    const juce::NormalisableRange<double> percent (0.0, 100.0), unit (0.0, 1.0);

    sheet.heading ("Sliders and meters at " + juce::String (factor, 1) + "x the reference height 330");

    // Bar values are on the 0..100 percent range and formatted by dryWet. The live values are on
    // the 0..1 scale.
    const SliderSetup bars[] { { 0.0, -1.0f, false, {}, "0" },
                               { 30.0, -1.0f, false, {}, "30" },
                               { 70.0, -1.0f, false, {}, "70" },
                               { 100.0, -1.0f, false, {}, "100" },
                               { 30.0, 0.8f, false, {}, "30 live .8" },
                               { 70.0, 0.2f, false, {}, "70 live .2" },
                               { 50.0, 0.9f, true, {}, "dimmed (live set)" },
                               { 96.0, -1.0f, false, {}, "96: text below" } };
    for (const auto& bar : bars)
        drawSlider (sheet, juce::Slider::LinearVertical, { s (40), s (160) }, percent, dryWet, bar);
    // The horizontal bars use 0..1 with no parameter.
    drawSlider (sheet, juce::Slider::LinearHorizontal, { s (120), s (30) }, unit, nullptr, { 0.3, 0.6f, false, {}, "horizontal live .6" });
    drawSlider (sheet, juce::Slider::LinearHorizontal, { s (120), s (30) }, unit, nullptr, { 0.7, -1.0f, false, {}, "horizontal centred" });
    sheet.newRow();

    const SliderSetup knobs[] { { 0.0, -1.0f, false, {}, "0" },
                                { 30.0, -1.0f, false, {}, "30" },
                                { 70.0, -1.0f, false, {}, "70" },
                                { 100.0, -1.0f, false, {}, "100" },
                                { 30.0, 0.8f, false, {}, "30 live .8" },
                                { 70.0, 0.2f, false, {}, "70 live .2" },
                                { 50.0, 0.9f, true, {}, "dimmed (live set)" } };
    for (const auto& knob : knobs)
        drawSlider (sheet, juce::Slider::RotaryHorizontalVerticalDrag, { s (80), s (80) }, percent, amount, knob);
    sheet.newRow();

    const auto allShapes = "waveform|cos|sin|tri|saw|sqr";
    // The graphics use 0..1 and no parameter, so the fraction equals the value.
    const SliderSetup graphics[] { { 0.0, -1.0f, false, allShapes, "cos..sqr 0" },
                                   { 0.375, -1.0f, false, allShapes, ".375" },
                                   { 0.625, -1.0f, false, allShapes, ".625" },
                                   { 1.0, 0.5f, false, allShapes, "1 live .5" },
                                   { 0.2, -1.0f, false, "waveform|sqr|duty", "sqr duty .2" },
                                   { 1.0, -1.0f, false, "waveform|sin|sqr|duty", "sin sqr duty 1" },
                                   { 0.2, -1.0f, false, "doublefilter", "doublefilter .2" },
                                   { 0.8, -1.0f, true, "doublefilter", "doublefilter .8 dimmed" } };
    for (const auto& graphic : graphics)
        drawSlider (sheet, juce::Slider::RotaryHorizontalVerticalDrag, { s (80), s (80) }, unit, nullptr, graphic);
    // shape and warmth are given percent values.
    for (const auto& graphic : { SliderSetup { 0.0, -1.0f, false, "shape", "shape 0" },
                                 SliderSetup { 100.0, -1.0f, false, "shape", "shape 100" },
                                 SliderSetup { 5.0, -1.0f, false, "warmth", "warmth 5" },
                                 SliderSetup { 90.0, -1.0f, false, "warmth", "warmth 90" } })
        drawSlider (sheet, juce::Slider::RotaryHorizontalVerticalDrag, { s (80), s (80) }, percent, nullptr, graphic);
    sheet.newRow();

    const auto nan = std::numeric_limits<float>::quiet_NaN();
    // The cases include out-of-range levels (1.7, -0.8 when bipolar) and NaN. The inverted case
    // passes 1 - 0.7 so that it shows an output of 0.7.
    const MeterSetup meters[] {
        { [] (PeakMeterView&) {}, 0.6f, 0, "plain .6" },
        { [] (PeakMeterView& m)
          { m.inverted = true; },
          1.0f - 0.7f,
          0,
          "inverted: output .7" },
        { [] (PeakMeterView& m)
          { m.narrow = false; },
          0.6f,
          0,
          "wide .6" },
        { [] (PeakMeterView& m)
          { m.bipolar = true; },
          0.5f,
          0,
          "bipolar .5" },
        { [] (PeakMeterView& m)
          { m.bipolar = true; },
          -0.8f,
          0,
          "bipolar -.8" },
        { [] (PeakMeterView& m)
          { m.twoChannels = true; },
          0.9f,
          0.4f,
          "two .9 .4" },
        { [] (PeakMeterView& m)
          { m.twoChannels = true; m.narrow = false; },
          0.3f,
          1.0f,
          "two wide" },
        { [] (PeakMeterView& m)
          { m.scaled = true; },
          60.0f,
          0,
          "scaled 60" },
        { [] (PeakMeterView& m)
          { m.pulsing = true; m.pulseCounter = 98; },
          0.5f,
          0,
          "pulsing" },
        { [] (PeakMeterView& m)
          { m.dimmed = true; m.inverted = true; },
          0.4f,
          0,
          "dimmed inv." },
        { [] (PeakMeterView& m)
          { m.colour = UIColours::orange; },
          1.7f,
          0,
          "orange 1.7" },
        { [] (PeakMeterView&) {}, nan, 0, "NaN" },
    };
    for (const auto& meter : meters)
        drawMeter (sheet, { s (30), s (160) }, meter);
    drawMeter (sheet, { s (120), s (30) }, { [] (PeakMeterView& m)
                                             { m.horizontal = true; },
                                             0.6f,
                                             0,
                                             "horizontal .6" });
    drawMeter (sheet, { s (120), s (30) }, { [] (PeakMeterView& m)
                                             { m.horizontal = true; m.twoChannels = true; },
                                             0.3f,
                                             0.9f,
                                             "horizontal two" });
    sheet.newRow();
}
} // namespace

TEST (ContactSheet, SlidersAndMeters)
{
    // Large enough for both panels. The assertion below confirms that the second panel fits.
    juce::Image image (juce::Image::RGB, 1900, 1900, true);
    juce::Graphics (image).fillAll (UIColours::background);

    SheetWriter normal (image, 10, 1.0f);
    drawPanel (normal, 1.0f);
    // The 1.5x panel starts 20 pixels below the end of the first one.
    SheetWriter larger (image, normal.bottom() + 20, 1.5f);
    drawPanel (larger, 1.5f);
    ASSERT_LE (larger.bottom(), image.getHeight());

    EXPECT_TRUE (matchesReferenceSheet (image, "SlidersAndMeters"));
}
