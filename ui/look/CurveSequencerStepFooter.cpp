/*
 * Paints a step's footer strip: a fill in the step's colour and a white line icon of the step's
 * curve shape. createShapeIcon builds the icon from only the shape code and the footer size. paint
 * reads the atomic shape once per frame, and codes outside 0..4 paint only the fill.
 */
#include "ui/look/CurveSequencerStepFooter.h"

#include "ui/look/UIScale.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// A half circle of radius r begun as a sub-path of its own.
void addHalfCircle (juce::Path& path, float centreX, float centreY, float r, float fromAngle, float toAngle)
{
    // In JUCE's angles, clockwise from twelve o'clock, 0 to −π is the half left of the centre and
    // π to 0 is the half right of it.
    path.addCentredArc (centreX, centreY, r, r, 0.0f, fromAngle, toAngle, true);
}

// The raised-cosine share of the way at u in 0..1.
float raisedCosine (float u)
{
    return std::sin (u * pi - pi / 2.0f) * 0.5f + 0.5f;
}
} // namespace

CurveSequencerStepFooter::CurveSequencerStepFooter()
{
    setInterceptsMouseClicks (false, false);
}

void CurveSequencerStepFooter::paint (juce::Graphics& g)
{
    g.setColour (dimmed ? colour.withAlpha (static_cast<uint8_t> (0x33)) : colour);
    g.fillRect (getLocalBounds());
    drawShapeIcon (g);
}

void CurveSequencerStepFooter::drawShapeIcon (juce::Graphics& g)
{
    const auto icon = createShapeIcon (shape.load(), static_cast<float> (getWidth()), static_cast<float> (getHeight()));

    if (icon.isEmpty())
        return;

    g.setColour (dimmed ? UIColours::white.withAlpha (static_cast<uint8_t> (0x66)) : UIColours::white);
    g.strokePath (icon, juce::PathStrokeType (scaledLineWidth(), juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

juce::Path CurveSequencerStepFooter::createShapeIcon (int32_t shapeCode, float width, float height)
{
    // The icon spans the middle half of the height and is 1.5 times as wide as that, but at most
    // half the footer's width, and it is centred. Example: a 40 × 20 footer gives top 5, bottom
    // 15, width 15 from x 12.5, and r 3.
    const auto top = 0.25f * height;
    const auto bottom = 0.75f * height;
    const auto mid = 0.5f * height;
    const auto iconWidth = std::min (1.5f * (bottom - top), 0.5f * width);
    const auto left = (width - iconWidth) / 2.0f;
    const auto right = left + iconWidth;
    const auto r = iconWidth / 5.0f;

    juce::Path icon;

    switch (shapeCode)
    {
        // Code 0: a line up, across and down.
        case 0:
            icon.startNewSubPath (left, bottom);
            icon.lineTo (left, top);
            icon.lineTo (right, top);
            icon.lineTo (right, bottom);
            break;

        // Code 1: a flat line with half circles beyond its ends.
        case 1:
            addHalfCircle (icon, left, mid, r, 0.0f, -pi);
            addHalfCircle (icon, right, mid, r, pi, 0.0f);
            icon.startNewSubPath (right, mid);
            icon.lineTo (left, mid);
            break;

        case 2:
            icon.startNewSubPath (left, bottom);
            icon.lineTo (right, top);
            break;

        case 3:
            icon.startNewSubPath (left, top);
            icon.lineTo (right, bottom);
            break;

        // Code 4: an S-curve in 11 points from bottom left to top right, with half circles at both
        // ends.
        case 4:
            addHalfCircle (icon, left, bottom, r, 0.0f, -pi);
            addHalfCircle (icon, right, top, r, pi, 0.0f);
            icon.startNewSubPath (left, bottom);

            for (int i = 0; i <= 10; ++i)
            {
                const auto u = static_cast<float> (i) / 10.0f;
                icon.lineTo (left + u * iconWidth, bottom + (top - bottom) * raisedCosine (u));
            }

            icon.lineTo (right, top);
            break;

        default:
            break;
    }

    return icon;
}
