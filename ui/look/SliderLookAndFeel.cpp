/*
 * Draws bar and knob sliders from three cached paths. Each paint first calls refreshCache, which
 * empties valuePath, graphicPath and livePath when the slider's value or drawing area has changed.
 * The build functions then fill only the paths that are empty, so an unchanged slider repaints
 * without rebuilding. Bars fill with an accent gradient and knobs stroke a ring. A live marker is
 * added while liveFlag is set and the slider is not dimmed. The text comes from getValueText, and
 * a knob with styleGraphic set strokes a SliderStyleGraphics path in place of the text.
 */
#include "ui/look/SliderLookAndFeel.h"

#include "ui/look/SliderStyleGraphics.h"
#include "ui/look/UIFonts.h"
#include "ui/look/UIScale.h"

#include "Parameter.h"

#include <algorithm>
#include <cmath>

namespace
{
// Alpha 0x66 (102 of 255) for dimmed text and knob rings; drawLinearSlider writes the same 102 as
// a literal for the top of its fill.
constexpr juce::uint8 dimmedAlpha = 0x66;
constexpr int maximumTextLines = 2;

// The scaled font, shrunk to limit when that is smaller; the clamp keeps the height at least 0.1,
// so a zero-width slider (limit 0) still gets a usable font.
juce::Font fontWithHeightAtMost (float limit)
{
    auto font = getScaledFont();
    font.setHeight (std::clamp (std::min (font.getHeight(), limit), 0.1f, 10000.0f));
    return font;
}

juce::PathStrokeType mitredButt (float width)
{
    return { width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt };
}
} // namespace

// The slider bounds cover the whole component and no text box is reserved, because this look draws
// the value text itself.
juce::Slider::SliderLayout SliderLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    juce::Slider::SliderLayout layout;
    layout.sliderBounds = { 0, 0, slider.getWidth(), slider.getHeight() };
    return layout;
}

std::string SliderLookAndFeel::getValueText (const juce::Slider& slider) const
{
    if (fixedText.isNotEmpty())
        return fixedText.toStdString();

    const auto value = (float) slider.getValue();

    // A value beyond the list (a label missing from the container, a range
    // wider than the choices) falls back to the parameter's own text.
    if (! choiceTexts.empty() && std::isfinite (value))
    {
        // Truncation, not rounding: 2.7 picks choice 2, and any value between -1 and 0 truncates
        // to zero and picks the first choice.
        const auto index = std::trunc (value);
        if (index >= 0.0f && index < (float) choiceTexts.size())
            return choiceTexts[(size_t) index];
    }

    return parameter != nullptr ? parameter->valueToText (value) : std::string();
}

void SliderLookAndFeel::dropCachedPaths()
{
    valuePath.clear();
    graphicPath.clear();
    livePath.clear();
}

// The key is the value and the area only, compared exactly, so any change of value, however small,
// empties all three paths.
void SliderLookAndFeel::refreshCache (const juce::Slider& slider, int x, int y, int width, int height)
{
    const auto value = (float) slider.getValue();
    if (value == cachedValue && x == cachedX && y == cachedY && width == cachedWidth && height == cachedHeight)
        return;

    cachedValue = value;
    cachedX = x;
    cachedY = y;
    cachedWidth = width;
    cachedHeight = height;
    dropCachedPaths();
}

// Dimming hides the marker whatever the flag; the build and draw functions of both slider kinds
// ask this.
bool SliderLookAndFeel::showsLiveMarker() const
{
    return ! dimmed && liveFlag.load() != 0;
}

// Each colour channel is halved and alpha is kept: a red of 200 becomes 100.
juce::Colour SliderLookAndFeel::halvedAccent() const
{
    return juce::Colour ((juce::uint8) (accent.getRed() / 2), (juce::uint8) (accent.getGreen() / 2), (juce::uint8) (accent.getBlue() / 2), accent.getAlpha());
}

juce::Colour SliderLookAndFeel::textColour() const
{
    return dimmed ? UIColours::white.withAlpha (dimmedAlpha) : UIColours::white;
}

//==============================================================================
void SliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float, float, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // Must run before the build step, or paths made for an earlier value or size would be drawn
    // again.
    refreshCache (slider, x, y, width, height);
    const auto vertical = style != juce::Slider::LinearHorizontal;
    buildBarPaths (x, y, width, height, sliderPos, vertical);

    const auto fillTop = dimmed ? accent.withAlpha ((juce::uint8) 102) : accent;
    const auto fillBottom = accent.withAlpha ((juce::uint8) (dimmed ? 26 : 153));
    // The gradient runs from fillTop at half the height to fillBottom at the full height, so the
    // upper half is flat fillTop; dimming lowers the alphas to 102 and 26, from full and 153.
    g.setGradientFill ({ fillTop, 0.0f, (float) height / 2.0f, fillBottom, 0.0f, (float) height, false });
    g.fillPath (valuePath);

    if (showsLiveMarker())
    {
        g.setColour (halvedAccent());
        g.fillPath (livePath);
    }

    g.setColour (textColour());
    g.drawRect (juce::Rectangle<int> (x, y, width, height).toFloat(), scaledHalfLineWidth());

    // Centred bars show no value text. A horizontal one gets a rounded pill at the thumb, two line
    // widths wide and spanning the middle 70% of the height; a line width of 1.5 gives a pill 3
    // wide with corners of 1.2.
    if (centred)
    {
        if (! vertical)
        {
            const auto pillWidth = 2.0f * scaledLineWidth();
            g.fillRoundedRectangle (sliderPos - pillWidth / 2.0f, (float) y + 0.15f * (float) height, pillWidth, 0.7f * (float) height, 0.4f * pillWidth);
        }
        return;
    }

    drawBarValueText (g, slider, y, width, height, sliderPos, vertical);
}

void SliderLookAndFeel::buildBarPaths (int x, int y, int width, int height, float thumb, bool vertical)
{
    const auto fx = (float) x, fy = (float) y, fw = (float) width, fh = (float) height;

    // A vertical bar fills from the thumb to the bottom: y 0, height 100 and thumb 30 give a
    // rectangle from 30 to 100. A centred horizontal bar fills between the middle and the thumb;
    // otherwise the fill starts at the left edge and is thumb wide.
    if (valuePath.isEmpty())
    {
        if (vertical)
            valuePath.addRectangle (fx, thumb, fw, fh - (thumb - fy));
        else if (centred)
            valuePath.addRectangle (fx + fw / 2.0f, fy, thumb - (fx + fw / 2.0f), fh);
        else
            valuePath.addRectangle (fx, fy, thumb, fh);
    }

    const auto live = liveValue.load();
    if (! livePath.isEmpty() || ! showsLiveMarker() || ! std::isfinite (live))
        return;

    const auto level = std::clamp (live, 0.0f, 1.0f);
    // A strip a tenth of the bar thick, lying between the thumb and the live level. With height
    // 100, thumb 30 and level 0.4 it runs from 30 down to 60; horizontally, width 200, thumb 50
    // and level 0.75 span 50 to 150.
    if (vertical)
        livePath.addRectangle (fx + 0.45f * fw, thumb, 0.1f * fw, (1.0f - level) * fh - thumb);
    else
        livePath.addRectangle (thumb, fy + 0.45f * fh, level * fw - thumb, 0.1f * fh);
}

void SliderLookAndFeel::drawBarValueText (juce::Graphics& g, const juce::Slider& slider, int y, int width, int height, float thumb, bool vertical) const
{
    // The font is at most 45% of the bar's width; s is the room the text needs before the thumb,
    // one scaled font height for a vertical bar and two for a horizontal one.
    const auto font = fontWithHeightAtMost (0.45f * (float) width);
    const auto f = font.getHeight();
    const auto s = getScaledFont().getHeight() * (vertical ? 1.0f : 2.0f);

    // Above (or left of) the thumb while there is room, else inside the bar.
    const auto before = thumb >= s;
    // The box is one font height tall (vertical) or two wide (horizontal), and it ends or starts
    // at the thumb. With a scaled font of 20 and a thumb at 10 there is too little room, so the
    // text sits from 10 onward inside the fill.
    const auto area = vertical
                          ? juce::Rectangle<float> (0.0f, before ? thumb - f : thumb, (float) width, f)
                          : juce::Rectangle<float> (before ? thumb - 2.0f * f : thumb, (float) y, 2.0f * f, (float) height);

    g.setFont (font);
    g.drawFittedText (getValueText (slider),
                      juce::Rectangle<int> ((int) area.getX(), (int) area.getY(), (int) area.getWidth(), (int) area.getHeight()),
                      juce::Justification::centred,
                      maximumTextLines);
}

//==============================================================================
void SliderLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float proportion, float startAngle, float endAngle, juce::Slider& slider)
{
    refreshCache (slider, x, y, width, height);

    const auto cx = (float) x + (float) width / 2.0f;
    const auto cy = (float) y + (float) height / 2.0f;
    // The integer half of the smaller side: a 51 by 40 area gives 20.
    const auto r0 = std::min (height / 2, width / 2);
    const auto angleRange = endAngle - startAngle;
    // The value's angle: start -2.5, end 2.5 and proportion 0.5 give 0.
    buildKnobPaths (cx, cy, r0, proportion, startAngle + proportion * angleRange, angleRange);

    // The marker is stroked before the ring, so the ring draws over it.
    if (showsLiveMarker())
    {
        g.setColour (halvedAccent());
        g.strokePath (livePath, mitredButt (0.8f * scaledDoubleSpacing()));
    }

    g.setColour (dimmed ? accent.withAlpha (dimmedAlpha) : accent);
    g.strokePath (valuePath, mitredButt (scaledLineWidth()));

    g.setColour (textColour());
    const auto font = fontWithHeightAtMost (0.4f * (float) height);
    g.setFont (font);

    if (styleGraphic)
    {
        drawStyleGraphic (g, x, y, width, height, slider);
        return;
    }

    const auto f = font.getHeight();
    g.drawFittedText (getValueText (slider),
                      juce::Rectangle<int> ((int) (0.25f * (float) width), (int) (cy - f / 2.0f), (int) (0.5f * (float) width), (int) f),
                      juce::Justification::centred,
                      maximumTextLines);
}

void SliderLookAndFeel::buildKnobPaths (float cx, float cy, int r0, float proportion, float angle, float angleRange)
{
    const auto pi = juce::MathConstants<float>::pi;
    const auto ringRadius = (float) r0 - scaledDoubleSpacing();

    // The ring is drawn with its gap at the bottom, then turned so the gap
    // and the dot inside it point at the value.
    if (valuePath.isEmpty() && ringRadius > 0.0f)
    {
        // JUCE arc angles run clockwise from twelve o'clock, so -0.9π to 0.9π leaves a 0.2π gap
        // centred at the bottom. The dot, 18% of the radius across, sits just inside that gap.
        // Rotating by angle - π moves the bottom to the value's angle: at angle 0 the gap points
        // straight up.
        valuePath.addCentredArc (cx, cy, ringRadius, ringRadius, 0.0f, -0.9f * pi, 0.9f * pi, true);
        const auto dot = 0.18f * ringRadius;
        valuePath.addEllipse (cx - dot / 2.0f, cy + ringRadius - 2.0f * dot, dot, dot);
        valuePath.applyTransform (juce::AffineTransform::rotation (angle - pi, cx, cy));
    }

    const auto live = liveValue.load();
    // The live arc lies outside the ring, 0.4 of a double spacing in from r0.
    const auto liveRadius = (float) r0 - 0.4f * scaledDoubleSpacing();
    if (! livePath.isEmpty() || ! showsLiveMarker() || ! std::isfinite (live) || liveRadius <= 0.0f)
        return;

    // With range 5, proportion 0.2 and live 0.6, d is 0.4 and the arc runs 2 radians clockwise
    // from the value's angle; a live value below the value gives a negative d and an anticlockwise
    // arc.
    const auto d = std::clamp (live, 0.0f, 1.0f) - proportion;
    livePath.addCentredArc (cx, cy, liveRadius, liveRadius, 0.0f, angleRange * std::min (0.0f, d), angleRange * std::max (0.0f, d), true);
    livePath.applyTransform (juce::AffineTransform::rotation (angle, cx, cy));
}

//==============================================================================
void SliderLookAndFeel::drawStyleGraphic (juce::Graphics& g, int x, int y, int width, int height, const juce::Slider& slider)
{
    const auto value = (float) slider.getValue();
    if (! std::isfinite (value))
        return;

    // Built once per cache cycle; a style name that matches none of these leaves the path empty,
    // and nothing is stroked.
    if (graphicPath.isEmpty())
    {
        const auto w = (float) width, h = (float) height;
        const auto cx = (float) (x + width / 2);
        const auto cy = (float) (y + height / 2);
        const auto percent = std::clamp (value, 0.0f, 100.0f);

        if (styleName == "doublefilter")
            graphicPath = SliderStyleGraphics::doubleFilter (std::clamp (value, 0.0f, 1.0f), w, h);
        else if (styleName == "shape")
            graphicPath = SliderStyleGraphics::shape (percent, cx, (float) y, w, h);
        else if (styleName == "warmth")
            graphicPath = SliderStyleGraphics::warmth (percent, cx, cy, w, h);
        else if (juce::String (styleName).startsWith ("waveform"))
        {
            // The waveform builder writes graphicPath itself and gets only the size, not x or y.
            const auto style = SliderStyleGraphics::parseWaveformStyle (styleName);
            drawWaveformGraphic (width, height, slider, style.shapeCodes, style.duty);
        }
    }

    g.strokePath (graphicPath, mitredButt (2.0f * scaledLineWidth()));
}

void SliderLookAndFeel::drawWaveformGraphic (int width, int height, const juce::Slider& slider, const std::vector<int>& shapeCodes, bool duty)
{
    const auto value = (float) slider.getValue();

    // Without a shape there is nothing to draw (and the duty split would
    // divide by zero).
    if (! graphicPath.isEmpty() || shapeCodes.empty() || ! std::isfinite (value))
        return;

    const auto mix = SliderStyleGraphics::waveformMix (shapeCodes, std::clamp (value, 0.0f, 1.0f), duty);
    graphicPath = SliderStyleGraphics::waveform (mix, (float) width, (float) height);
}
