/*
 * Draws an arrow button's triangle fitted between side margins, with a drop shadow that is tighter
 * while the button is pressed.
 */
#include "ui/look/kit/CustomArrowButton.h"

namespace
{
constexpr float sideMargin = 5.0f;
constexpr juce::uint8 shadowAlpha = 76;
} // namespace

CustomArrowButton::CustomArrowButton (const juce::String& name, float direction, juce::Colour arrowColour)
    : juce::ArrowButton (name, direction, arrowColour)
    , colour (arrowColour)
{
    // A right-pointing triangle in the unit square, turned about the square's centre by direction
    // full turns.
    arrowPath.addTriangle (0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.5f);
    arrowPath.applyTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::twoPi * direction, 0.5f, 0.5f));
}

juce::Path CustomArrowButton::arrowShape (bool isDown) const
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    const auto side = width - 2.0f * sideMargin;
    // Narrower than its margins: no room for an arrow (scaling to a zero or
    // negative size would draw a collapsed or mirrored triangle).
    if (side <= 0.0f || height <= 0.0f)
        return {};

    const auto nudge = isDown ? 1.0f : 0.0f;
    auto shape = arrowPath;
    // Example: a 30 x 40 button gives side 20, with the square at x 5 and y 10. While pressed, it
    // shifts one pixel right and one pixel down.
    shape.scaleToFit (sideMargin + nudge, (height - side) / 2.0f + nudge, side, side, false);
    return shape;
}

void CustomArrowButton::paintButton (juce::Graphics& g, bool, bool isDown)
{
    const auto shape = arrowShape (isDown);
    if (shape.isEmpty())
        return;

    juce::DropShadow (juce::Colours::black.withAlpha (shadowAlpha), isDown ? 2 : 4, {}).drawForPath (g, shape);
    g.setColour (colour);
    g.fillPath (shape);
}
