/*
 * Draws an envelope as a filled, outlined closed polygon that lets mouse clicks pass through.
 * paint hands the component size and the attack, decay, sustain and release members to the static
 * outline.
 */
#include "ui/look/kit/ADSRShape.h"

#include "ui/look/UIScale.h"

#include <cmath>

namespace
{
// The same ARGB value as UIColours::light.
constexpr juce::uint32 shapeColour = 0xffeee2df;
constexpr juce::uint8 fillAlpha = 0x33;
// The outline is the fill colour darkened by 1 / 1.3, channel by channel.
constexpr float outlineShade = 0.7692308f;

float proportion (float value)
{
    // NaN and infinities become 0; other values are clamped to 0..1.
    return std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 0.0f;
}

juce::Colour outlineColour()
{
    const juce::Colour base (shapeColour);
    // Channels truncate after scaling: 238 becomes 183.
    const auto shade = [] (juce::uint8 channel)
    { return static_cast<juce::uint8> (static_cast<float> (channel) * outlineShade); };
    return juce::Colour (shade (base.getRed()), shade (base.getGreen()), shade (base.getBlue()), base.getAlpha());
}
} // namespace

ADSRShape::ADSRShape()
{
    setInterceptsMouseClicks (false, false);
}

juce::Path ADSRShape::outline (float width, float height, float attackProportion, float decayProportion, float sustainProportion, float releaseProportion)
{
    // Attack and decay each take up to a quarter of the width and the sustain plateau always a
    // quarter; release takes its fraction of what is left. Width 400, height 100, attack 1, decay
    // 0.5, sustain 0.6 and release 0.5 give a peak at 100, a plateau from 150 to 250 at y 40, and
    // an end at 325.
    const auto quarter = width / 4.0f;
    const auto peakX = quarter * proportion (attackProportion);
    const auto plateauStart = peakX + quarter * proportion (decayProportion);
    const auto plateauEnd = plateauStart + quarter;
    const auto plateauY = (1.0f - proportion (sustainProportion)) * height;

    juce::Path path;
    path.startNewSubPath (0.0f, height);
    path.lineTo (peakX, 0.0f);
    path.lineTo (plateauStart, plateauY);
    path.lineTo (plateauEnd, plateauY);
    path.lineTo (plateauEnd + (width - plateauEnd) * proportion (releaseProportion), height);
    path.closeSubPath();
    return path;
}

void ADSRShape::paint (juce::Graphics& g)
{
    // An empty component has nothing to draw.
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    const auto path = outline (static_cast<float> (getWidth()), static_cast<float> (getHeight()), attack, decay, sustain, release);
    g.setColour (juce::Colour (shapeColour).withAlpha (fillAlpha));
    g.fillPath (path);
    g.setColour (outlineColour());
    g.strokePath (path, juce::PathStrokeType (scaledLineWidth(), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
