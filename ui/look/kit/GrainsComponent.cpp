/*
 * Turns each grain into a streak and strokes it. streakOf() places the grain's start in the depth
 * and extends it by the part of its travel covered so far. It clips the streak to the visible
 * depth, projects both ends onto this view and sizes it from envelopeOf(). Grains whose streak
 * cannot be drawn are skipped, and a white border is drawn last. The owner writes the grains, and
 * repaints come from the 30-per-second animation timer.
 */
#include "ui/look/kit/GrainsComponent.h"

#include "ui/look/UIScale.h"
#include "ui/look/kit/GranulizerProjection.h"

#include <cmath>

namespace
{
constexpr float depthUnit = 10000.0f;
constexpr float nearestStart = 0.1f;
// Grains this far behind the nearest start have faded out.
constexpr float fadeDepth = 10.0f;
// In view sizes: how far out a streak may reach and still be drawn.
constexpr float farthest = 1000.0f;

// A grain travels forwards or, reversed, backwards; a negative travel is
// no travel at all.
float travelOf (const Grain& grain)
{
    return std::max (grain.travel, 0.0f);
}

bool allFinite (std::initializer_list<float> values)
{
    for (const auto value : values)
        if (! std::isfinite (value))
            return false;
    return true;
}
} // namespace

GrainsComponent::GrainsComponent()
{
    // Not opaque, so whatever lies behind shows between the streaks.
    setOpaque (false);
    setFramesPerSecond (30);
}

float GrainsComponent::envelopeOf (const Grain& grain)
{
    const auto pi = juce::MathConstants<float>::pi;
    // Example: envelopeShape 0.5 and travel 2000 give sqrt(1) = 1, steepness 6 and a = 1/12, so
    // the rise and the fall each take about 8 % of the life. Shape 0 gives a = 0.5: a rise over
    // the first half, a fall over the second and no flat part.
    const auto steepness = grain.envelopeShape * std::min (std::sqrt (travelOf (grain) / 2000.0f), 1.0f) * 10.0f + 1.0f;
    const auto a = 1.0f / (steepness * 2.0f);
    // The rise runs from cos(pi) = -1 at phase 0 to cos(2 pi) = 1 at phase a, so the envelope
    // spans -1 .. 1.
    if (grain.phase < a)
        return std::cos (grain.phase * pi / a + pi);
    if (grain.phase > 1.0f - a)
        return std::cos ((1.0f - grain.phase) * pi / a + pi);
    return 1.0f;
}

std::optional<GrainsComponent::Streak> GrainsComponent::streakOf (const Grain& grain) const
{
    if (grain.colourIndex < 0 || static_cast<size_t> (grain.colourIndex) >= grainColours.size())
        return std::nullopt;

    // Example: depth 5000, travel 20000 and phase 0.5 give start 0.6 and covered 1.0, so the
    // streak spans depths 0.6 to 1.6. Reversed, it spans 0.6 down to -0.4, and the clip below
    // raises that end to the nearest depth. Alpha is then 0.95.
    const auto start = grain.depth / depthUnit + nearestStart;
    const auto covered = travelOf (grain) / depthUnit * grain.phase;
    auto nearEnd = start;
    auto farEnd = grain.reverse ? start - covered : start + covered;
    const auto x = grain.pan * 0.1f;
    const auto y = (grain.height - 0.5f) * 0.2f + 0.01f;
    const auto alpha = juce::jlimit (0.0f, 1.0f, 1.0f - (start - nearestStart) / fadeDepth);
    // The envelope's -1 .. 1 becomes 0 .. 2, so a grain at the very start or end of its life has
    // no thickness and paint() skips it.
    const auto thickness = (envelopeOf (grain) + 1.0f) * grain.size * 3.0f * scaledLineWidth();
    if (! allFinite ({ x, y, alpha, thickness }) || ! GranulizerProjection::clipToVisibleDepth (nearEnd, farEnd))
        return std::nullopt;

    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const Streak streak { GranulizerProjection::project (x, y, nearEnd, w, h),
                          GranulizerProjection::project (x, y, farEnd, w, h),
                          grainColours[static_cast<size_t> (grain.colourIndex)].withAlpha (alpha),
                          std::min (thickness, farthest * (w + h)) };
    // Far beyond the view a streak shows nothing, and such coordinates
    // would overflow the rasteriser's fixed-point arithmetic.
    const auto reach = farthest * std::max (w, h);
    const auto inReach = [reach] (juce::Point<float> p)
    { return std::abs (p.x) <= reach && std::abs (p.y) <= reach; };
    if (! inReach (streak.from) || ! inReach (streak.to))
        return std::nullopt;
    return streak;
}

void GrainsComponent::paint (juce::Graphics& g)
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    for (const auto& grain : grains)
    {
        const auto streak = streakOf (grain);
        if (! streak.has_value() || streak->thickness <= 0.0f)
            continue;
        juce::Path line;
        line.startNewSubPath (streak->from);
        line.lineTo (streak->to);
        g.setColour (streak->colour);
        g.strokePath (line, juce::PathStrokeType (streak->thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    g.setColour (juce::Colours::white);
    g.drawRect (getLocalBounds(), static_cast<int> (scaledLineWidth()));
}
