/*
 * Paints each channel in a lane: first a faint track the full height of the view, then a level
 * bar. drawBar divides the width into lanes. levelOf maps the stored value to a level. barArea
 * turns the level into a rectangle: anchored at the top, bottom or middle, or growing rightward
 * when horizontal.
 */
#include "ui/look/PeakMeterView.h"

#include "ui/look/UIScale.h"

#include <algorithm>
#include <cmath>

void PeakMeterView::paint (juce::Graphics& g)
{
    const auto channelCount = twoChannels ? 2 : 1;
    for (int channel = 0; channel < channelCount; ++channel)
        drawBar (g, channel, channelCount);
}

void PeakMeterView::drawBar (juce::Graphics& g, int channel, int channelCount)
{
    const auto width = getWidth();
    const auto height = (float) getHeight();

    // A narrow vertical meter uses 60 % of the width, centred. A width of 20 gives a 12-pixel lane
    // starting at 4.
    const auto laneWidth = narrow && ! horizontal ? (int) (0.6f * (float) width) : width;
    const auto gap = 2.0f * scaledLineWidth();
    // The lanes share the lane width, less one gap between each pair. A lane too thin for that
    // draws nothing at all.
    const auto thickness = ((float) laneWidth - (float) (channelCount - 1) * gap) / (float) channelCount;
    const auto laneX = (thickness + gap) * (float) channel + (float) ((width - laneWidth) / 2);
    if (thickness <= 0.0f)
        return;

    // The alpha swings between 0.2 and 0.6, one full cycle about every 393 pulseCounter steps.
    if (pulsing)
        g.setColour (UIColours::white.withAlpha ((std::cos (0.016f * (float) pulseCounter) + 1.0f) * 0.2f + 0.2f));
    else
        g.setColour (colour.withAlpha ((juce::uint8) 0x26));
    g.fillRect (juce::Rectangle<float> (laneX, 0.0f, thickness, height));

    if (source == nullptr)
        return;

    const auto u = source[channel].load (std::memory_order_relaxed);
    if (! std::isfinite (u))
        return;

    // Bars never reach past the view, whatever the flags and level.
    const auto bar = barArea (laneX, thickness, levelOf (u)).getIntersection (getLocalBounds().toFloat());
    if (bar.isEmpty())
        return;

    g.setColour (dimmed ? colour.withAlpha ((juce::uint8) 0x66) : colour);
    g.fillRect (bar);
}

float PeakMeterView::levelOf (float u) const
{
    if (scaled)
        return std::clamp ((1.0f - (u - 20.0f) / 80.0f) * 1.5f, 0.0f, 1.0f);

    return std::clamp (u, bipolar ? -1.0f : 0.0f, 1.0f);
}

juce::Rectangle<float> PeakMeterView::barArea (float laneX, float thickness, float level) const
{
    const auto height = (float) getHeight();

    if (horizontal)
        return { laneX, 0.0f, std::max (0.0f, level * thickness), height };

    float base = 0.0f, extent = level * height;
    // A bipolar bar starts at the middle. A positive level extends upward, a negative one
    // downward.
    if (bipolar)
    {
        base = height / 2.0f;
        extent = -level * height / 2.0f;
    }
    else if (inverted)
    {
        base = height;
        extent = (level - 1.0f) * height;
    }

    // A negative extent is flipped into a rectangle of positive height above its base.
    return extent >= 0.0f ? juce::Rectangle<float> (laneX, base, thickness, extent)
                          : juce::Rectangle<float> (laneX, base + extent, thickness, -extent);
}
