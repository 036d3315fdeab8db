/*
 * Paints the read heads listed in lines and dots. Any head whose position, value or channel cannot
 * be placed is skipped, and the view takes no mouse input. Each line spans the full height. Each
 * dot sits in its channel's row, moved from the row's middle by its value.
 */
#include "ui/look/kit/SampleReadHeadsView.h"

#include "ui/look/UIColours.h"
#include "ui/look/UIScale.h"

#include <cmath>

namespace
{
juce::Colour whiteAt (float alpha)
{
    // A non-finite alpha draws transparent, and other alphas are clamped. For example, 0.5 becomes
    // 128 after rounding 127.5.
    const auto level = std::isfinite (alpha) ? juce::jlimit (0.0f, 1.0f, alpha) : 0.0f;
    return UIColours::white.withAlpha (static_cast<juce::uint8> (std::lround (level * 255.0f)));
}

bool isDrawable (float position, float value)
{
    return std::isfinite (position) && std::isfinite (value);
}
} // namespace

SampleReadHeadsView::SampleReadHeadsView()
{
    setInterceptsMouseClicks (false, false);
}

void SampleReadHeadsView::paint (juce::Graphics& g)
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    const auto lineWidth = scaledLineWidth();

    for (const auto& line : lines)
    {
        // A line has no value, so only its position is checked.
        if (! isDrawable (line.position, 0.0f))
            continue;
        g.setColour (whiteAt (line.alpha));
        g.drawLine (width * line.position, 0.0f, width * line.position, height, 1.5f * lineWidth);
    }

    // A dot belongs to a channel row; one for a channel that is not shown
    // has no row to sit in.
    if (channelCount == 0)
        return;
    // Integer division: a height of 101 with 2 channels gives rows of 50.
    const auto rowHeight = static_cast<float> (static_cast<uint64_t> (getHeight()) / channelCount);
    const auto diameter = 10.0f * lineWidth;
    for (const auto& dot : dots)
    {
        if (dot.channel < 0 || static_cast<uint64_t> (dot.channel) >= channelCount || ! isDrawable (dot.position, dot.value))
            continue;
        // A positive value moves the dot down, and a value of ±1 reaches 40% of a row from its
        // middle. For example, channel 1 with row height 50 and value 0.5 gives 75 + 10 = 85.
        const auto centreY = (static_cast<float> (dot.channel) + 0.5f) * rowHeight + dot.value * rowHeight * 0.4f;
        g.setColour (whiteAt (dot.alpha));
        g.fillEllipse (width * dot.position - diameter / 2.0f, centreY - diameter / 2.0f, diameter, diameter);
    }
}
