/*
 * Draws one compressor band and lets the mouse move its thresholds. paint() fills the region above
 * the upper threshold and the one below the lower threshold, with ratio lines inside, then draws
 * the band's level bar and peak marker, then a border. The container's Switches pointers set the
 * regions, ratio lines, muting and bypass. Mouse presses and drags become proportions of the
 * height and go to the ThresholdDrag member, which gets the same value-tree state through
 * setState(). Hovering near a threshold thickens its line.
 */
#include "ui/look/kit/MultibandCompressorBandView.h"

#include "ui/look/UIColours.h"
#include "ui/look/UIScale.h"
#include "ui/look/kit/CompressorLevelScale.h"

#include <cmath>

using CompressorLevelScale::plainValueOf;

namespace
{
constexpr float darkening = 0.71428573f;
// A press or the pointer this close to a threshold takes that threshold.
constexpr float thresholdReach = 3.0f;

juce::Colour darkened (juce::Colour colour)
{
    const auto scale = [] (juce::uint8 c)
    { return static_cast<juce::uint8> (static_cast<float> (c) * darkening); };
    return juce::Colour (scale (colour.getRed()), scale (colour.getGreen()), scale (colour.getBlue()), colour.getAlpha());
}

// Moves each channel towards 255 by the darkening factor: a channel of 100 becomes 255 - 155 ×
// 0.714 ≈ 144.
juce::Colour lightened (juce::Colour colour)
{
    const auto scale = [] (juce::uint8 c)
    { return static_cast<juce::uint8> (255.0f - static_cast<float> (255 - c) * darkening); };
    return juce::Colour (scale (colour.getRed()), scale (colour.getGreen()), scale (colour.getBlue()), colour.getAlpha());
}
} // namespace

MultibandCompressorBandView::MultibandCompressorBandView()
    : MultibandCompressorBandView (Switches {})
{
}

MultibandCompressorBandView::MultibandCompressorBandView (Switches containerSwitches)
    : bypassedMeterColour (darkened (UIColours::light))
    , upperRegionColour (darkened (colour))
    , lowerRegionColour (lightened (colour))
    , switches (containerSwitches)
{
}

void MultibandCompressorBandView::setState (juce::AudioProcessorValueTreeState* newState)
{
    state = newState;
    // The drag is given the same state here, so the two change together.
    drag.setState (newState);
}

float MultibandCompressorBandView::gainToProportion (float decibels) const
{
    return CompressorLevelScale::proportionOf (decibels, dbRange);
}

bool MultibandCompressorBandView::sectionShown (size_t section) const
{
    // Without a sectionsShown array every section is drawn; index 0 is the upper region and index
    // 1 the lower, as paint() uses them.
    return switches.sectionsShown == nullptr || (*switches.sectionsShown)[section];
}

void MultibandCompressorBandView::paint (juce::Graphics& g)
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    if (isOn (switches.regionsOn, true))
    {
        // A band without its threshold parameter has no region to show.
        if (sectionShown (0) && upperThresholdParameter != nullptr)
            paintUpperRegion (g, plainValueOf (upperThresholdParameter));
        if (sectionShown (1) && lowerThresholdParameter != nullptr)
            paintLowerRegion (g, plainValueOf (lowerThresholdParameter));
    }
    // A dimmed band keeps its regions but hides the meter.
    if (! dimmed)
        paintMeter (g);

    g.setColour (juce::Colours::white);
    g.drawRect (getLocalBounds().toFloat(), scaledLineWidth() / 2.0f);
}

void MultibandCompressorBandView::paintUpperRegion (juce::Graphics& g, float threshold)
{
    const auto w = static_cast<float> (getWidth());
    const auto y = (1.0f - gainToProportion (threshold)) * static_cast<float> (getHeight());
    g.setColour (upperRegionColour.withAlpha (isOn (switches.muted, false) ? mutedRegionAlpha : regionAlpha));
    g.fillRect (0.0f, 0.0f, w, y);
    paintThresholdLine (g, y, upperHovered);
    // Lines at 1/ratio, 2/ratio ... of the region, upwards from the threshold.
    paintRatioLines (g, upperRatioParameter, y, -y);
}

void MultibandCompressorBandView::paintLowerRegion (juce::Graphics& g, float threshold)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto p = gainToProportion (threshold);
    const auto y = (1.0f - p) * h;
    g.setColour (lowerRegionColour.withAlpha (isOn (switches.muted, false) ? mutedRegionAlpha : regionAlpha));
    g.fillRect (0.0f, y, w, h * p);
    paintThresholdLine (g, y, lowerHovered);
    // Here the lines run downward from the threshold, across the h - y pixels of the region.
    paintRatioLines (g, lowerRatioParameter, y, h - y);
}

void MultibandCompressorBandView::paintThresholdLine (juce::Graphics& g, float y, bool hovered)
{
    const auto lineWidth = scaledLineWidth();
    g.setColour (dimmed ? juce::Colours::white.withAlpha (juce::uint8 (0x80)) : juce::Colours::white);
    g.drawLine (0.0f, y, static_cast<float> (getWidth()), y, hovered && ! dimmed ? 2.0f * lineWidth : lineWidth);
}

void MultibandCompressorBandView::paintRatioLines (juce::Graphics& g, const juce::RangedAudioParameter* ratio, float from, float extent)
{
    // Bands built without ratios have no ratio parameters to read.
    if (! isOn (switches.showRatioLines, false) || ratio == nullptr)
        return;
    const auto q = plainValueOf (ratio);
    // A ratio that is zero, negative or not a number would divide by zero or flip the lines, so
    // none are drawn.
    if (! std::isfinite (q) || q <= 0.0f)
        return;

    const auto alpha = isOn (switches.muted, false) ? 0.4f : 0.8f;
    const auto w = static_cast<float> (getWidth());
    // Example: from 100, extent -100, ratio 4 and four lines give y = 75, 50, 25 and 0, each
    // fainter than the last, at alpha 0.8, 0.4, 0.27 and 0.2.
    for (int i = 1; static_cast<float> (i) <= ratioLineCount; ++i)
    {
        const auto y = from + extent / q * static_cast<float> (i);
        g.setColour (UIColours::light.withAlpha (alpha / static_cast<float> (i)));
        g.drawLine (0.0f, y, w, y, scaledLineWidth() / 4.0f);
    }
}

void MultibandCompressorBandView::paintMeter (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto lineWidth = scaledLineWidth();
    const auto barWidth = 8.0f * lineWidth;
    const auto x = (w - barWidth) / 2.0f;
    const auto bypassed = isOn (switches.bypassed, false);

    // bandLevels[1] fills the bar up from the bottom; bandLevels[0] places a marker two line
    // widths tall whose top sits at that level.
    const auto bar = gainToProportion (bandLevels[1]);
    g.setColour (bypassed ? bypassedMeterColour : meterColour);
    g.fillRect (x, (1.0f - bar) * h, barWidth, bar * h);

    const auto peak = gainToProportion (bandLevels[0]);
    g.setColour (bypassed ? UIColours::orange.withAlpha (juce::uint8 (0x80)) : UIColours::orange);
    g.fillRect (x, (1.0f - peak) * h, barWidth, 2.0f * lineWidth);
}

float MultibandCompressorBandView::levelAt (const juce::MouseEvent& event) const
{
    const auto proportion = 1.0f - event.position.y / static_cast<float> (getHeight());
    // Example: dbRange 60 and a point a quarter of the way down give proportion 0.75, so 45 - 60 =
    // -15 dB; points outside the view clamp to -60 .. 0.
    return juce::jlimit (-dbRange, 0.0f, dbRange * proportion - dbRange);
}

ThresholdDrag::Which MultibandCompressorBandView::thresholdsNear (float decibels) const
{
    // The upper threshold is tested first, so it wins when both are within reach. Example:
    // thresholds of -10 and -40 give upper for -12, lower for -38 and both for -25.
    if (upperThresholdParameter != nullptr && decibels >= plainValueOf (upperThresholdParameter) - thresholdReach)
        return ThresholdDrag::Which::upper;
    if (lowerThresholdParameter != nullptr && decibels <= plainValueOf (lowerThresholdParameter) + thresholdReach)
        return ThresholdDrag::Which::lower;
    return ThresholdDrag::Which::both;
}

void MultibandCompressorBandView::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() || getHeight() <= 0)
        return;
    const auto proportion = 1.0f - event.position.y / static_cast<float> (getHeight());
    // The range is set before begin(), so the drag measures the press in this view's dB range.
    drag.range = dbRange;
    drag.begin (proportion, upperThresholdParameter, lowerThresholdParameter, thresholdsNear (levelAt (event)));
}

void MultibandCompressorBandView::mouseDrag (const juce::MouseEvent& event)
{
    if (! event.mods.isRightButtonDown() && getHeight() > 0)
        drag.dragTo (1.0f - event.position.y / static_cast<float> (getHeight()));
}

void MultibandCompressorBandView::mouseUp (const juce::MouseEvent&)
{
    // Called for every release, right-button releases included.
    drag.end();
}

void MultibandCompressorBandView::mouseMove (const juce::MouseEvent& event)
{
    if (getHeight() <= 0)
        return;
    // When neither threshold is near, both lines are highlighted.
    switch (thresholdsNear (levelAt (event)))
    {
        case ThresholdDrag::Which::upper:
            setHovered (true, false);
            break;
        case ThresholdDrag::Which::lower:
            setHovered (false, true);
            break;
        case ThresholdDrag::Which::both:
            setHovered (true, true);
            break;
    }
}

void MultibandCompressorBandView::mouseExit (const juce::MouseEvent&)
{
    setHovered (false, false);
}

void MultibandCompressorBandView::setHovered (bool upper, bool lower)
{
    // Repaints only when a flag changes, since mouseMove calls this on every move.
    if (upper == upperHovered && lower == lowerHovered)
        return;
    upperHovered = upper;
    lowerHovered = lower;
    repaint();
}
