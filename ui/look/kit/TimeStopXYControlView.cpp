/*
 * An XY control that acts as a momentary stop. Pressing writes 1 to the time parameter, and
 * releasing writes 0 and resets the position, all within one edit. paint draws the base view, then
 * a white square that is larger while time is non-zero, the time label, a small curve box shown
 * only when time is exactly 1, and a spiral icon clipped to a pie of progress. resized sets the
 * label and box sizes that paint reads and clears the cached icon so paint rebuilds it at the new
 * size.
 */
#include "ui/look/kit/TimeStopXYControlView.h"

#include "ui/look/UIFonts.h"
#include "ui/look/UIScale.h"

#include <cmath>

namespace
{
constexpr juce::uint8 dimmedAlpha = 0x66;

void setFontHeight (juce::Label& label, float height)
{
    // setFont is skipped when the label already has the wanted height.
    const auto wanted = juce::jlimit (0.1f, 10000.0f, height);
    if (label.getFont().getHeight() != wanted)
        label.setFont (getEmbeddedFont().withHeight (wanted));
}

// The band's edge at a share of the turn (0 at the top, growing
// counter-clockwise) with a radius growing linearly between two values.
struct SpiralEdge
{
    float startRadius;
    float endRadius;
    bool counterClockwise;

    juce::Point<float> at (float t) const
    {
        const auto radius = startRadius + (endRadius - startRadius) * t;
        const auto angle = juce::MathConstants<float>::twoPi * (counterClockwise ? -t : t);
        // Angle 0 points straight up because y subtracts r cos. A counter-clockwise edge at t =
        // 0.25 has angle -π/2, which puts the point one radius left of the centre.
        return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
    }

    // Cubic segments through points of the edge, with tangents from its
    // derivative.
    void addTo (juce::Path& path, int segments) const
    {
        const auto step = 1.0f / static_cast<float> (segments);
        const auto tangent = [this] (float t)
        {
            constexpr float h = 1.0e-3f;
            // This is a central difference with h = 0.001, so the tangent is taken per unit of t.
            return (at (t + h) - at (t - h)) / (2.0f * h);
        };
        for (int i = 0; i < segments; ++i)
        {
            const auto t0 = static_cast<float> (i) * step;
            const auto t1 = t0 + step;
            // Control points one third of a step along the tangent make each cubic match the
            // edge's position and slope at both ends of the step.
            const auto c0 = at (t0) + tangent (t0) * (step / 3.0f);
            const auto c1 = at (t1) - tangent (t1) * (step / 3.0f);
            path.cubicTo (c0, c1, at (t1));
        }
    }

    // The centre lies in a 100-unit box that paintIcon scales by height / 100.
    static inline const juce::Point<float> centre { 49.8f, 52.07f };
};
} // namespace

TimeStopXYControlView::TimeStopXYControlView()
{
    showHandle = false;
    for (auto* label : { &upperLabel, &lowerLabel })
    {
        addAndMakeVisible (*label);
        label->setInterceptsMouseClicks (false, false);
        label->setColour (juce::Label::textColourId, juce::Colours::white);
    }
}

juce::Path TimeStopXYControlView::spiralIcon()
{
    // Inner edge: one turn counter-clockwise, 31.8 -> 40; outer edge back
    // clockwise, 40 -> 48.2: a band that tapers from 16 to nothing.
    const SpiralEdge inner { 31.8f, 39.97f, true };
    // The outer edge starts where the inner one ends, at radius 39.97 at the top, so its first
    // segment continues the path without a gap.
    const SpiralEdge outer { 39.97f, 48.17f, false };
    juce::Path path;
    // addTo only appends segments from the current point, so the path must first stand at the
    // inner edge's start.
    path.startNewSubPath (inner.at (0.0f));
    inner.addTo (path, 24);
    outer.addTo (path, 24);
    path.closeSubPath();
    return path;
}

float TimeStopXYControlView::curveExponent (float x)
{
    const auto o = 4.0f * (2.0f * x - 1.0f);
    // x = 0.5 gives o = 0 and exponent 1, a straight line; x = 1 gives o = 4 and 1 / 2.2 ≈ 0.45; x
    // = 0 gives o = -4 and 5.
    return o > 0.0f ? 1.0f / (1.0f + 0.3f * o) : 1.0f - o;
}

juce::String TimeStopXYControlView::timeText (float y)
{
    // y = 0 shows 50ms and y = 1 shows 2000ms; y = 0.5 truncates 1025.0 to 1025ms.
    return juce::String (static_cast<int> (50.0f + 1950.0f * y)) + "ms";
}

float TimeStopXYControlView::timeValue() const
{
    return timeHostParameter != nullptr ? timeHostParameter->convertFrom0to1 (timeHostParameter->getValue()) : 0.0f;
}

void TimeStopXYControlView::resized()
{
    iconPath.clear();
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    labelHeight = 0.1f * height;
    curveBoxWidth = 0.16f * width;
    inset = 0.015f * width;
    const auto labelWidth = static_cast<int> (2.0f * curveBoxWidth);
    // The lower label sits one inset above the bottom edge and the upper label directly above it,
    // each twice the curve box's width.
    upperLabel.setBounds (0, static_cast<int> (height - 2.0f * labelHeight - inset), labelWidth, static_cast<int> (labelHeight));
    lowerLabel.setBounds (0, static_cast<int> (height - labelHeight - inset), labelWidth, static_cast<int> (labelHeight));
    setFontHeight (upperLabel, 0.7f * labelHeight);
    setFontHeight (lowerLabel, 0.8f * labelHeight);
}

void TimeStopXYControlView::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;
    beginDrag (event);
    // Holding the press sets time to 1 for as long as the button is down.
    if (timeHostParameter != nullptr)
        edit.write (timeHostParameter, 1.0f);
}

void TimeStopXYControlView::mouseUp (const juce::MouseEvent& event)
{
    if (! event.mods.isRightButtonDown())
    {
        if (timeHostParameter != nullptr)
            edit.write (timeHostParameter, 0.0f);
        // On release the handle position returns to 0, 0.
        xProportion = 0.0f;
        yProportion = 0.0f;
        repaint();
    }
    // Whatever the button, dragging stops and the edit closes.
    dragging = false;
    edit.end();
}

void TimeStopXYControlView::paint (juce::Graphics& g)
{
    XYControlView::paint (g);
    // The base view paints first, so the square, curve and icon draw over it.
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    const auto time = timeValue();
    paintStopSquare (g, time);
    // The label text is refreshed on every paint and is empty while time is 0.
    upperLabel.setText (time != 0.0f ? timeText (shownY()) : juce::String(), juce::dontSendNotification);
    if (time == 1.0f)
        paintCurve (g);
    paintIcon (g);
}

void TimeStopXYControlView::paintStopSquare (juce::Graphics& g, float time) const
{
    const auto height = static_cast<float> (getHeight());
    // For a height of 340, the side is 100 while time is non-zero and about 94.4 when it is 0.
    const auto side = height / (time != 0.0f ? 3.4f : 3.6f);
    const auto centre = getLocalBounds().toFloat().getCentre();
    g.setColour (dimmed ? juce::Colours::white.withAlpha (dimmedAlpha) : juce::Colours::white);
    g.fillRoundedRectangle (juce::Rectangle<float> (side, side).withCentre (centre), 0.1f * side);
}

void TimeStopXYControlView::paintCurve (juce::Graphics& g) const
{
    const auto height = static_cast<float> (getHeight());
    const auto bottom = height - inset;
    const auto top = height - labelHeight - inset;
    juce::Path path;
    path.startNewSubPath (inset, bottom);
    path.lineTo (inset + curveBoxWidth, bottom);
    path.lineTo (inset + curveBoxWidth, top);
    path.lineTo (inset, top);
    // The box outline is closed by hand, and the curve then starts a new subpath inside it.
    path.lineTo (inset, bottom);

    const auto exponent = curveExponent (shownX());
    for (int i = 0; i <= 40; ++i)
    {
        const auto t = static_cast<float> (i) / 40.0f;
        // At t 0 the curve sits at the box's top and at t 1 at its bottom. Exponent 5 keeps it
        // near the top until late, while 0.45 drops it early.
        const juce::Point<float> point (inset + t * curveBoxWidth, top + labelHeight * std::pow (t, exponent));
        if (i == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }
    g.setColour (juce::Colours::white);
    g.strokePath (path, juce::PathStrokeType (1.5f * scaledLineWidth(), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void TimeStopXYControlView::paintIcon (juce::Graphics& g)
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    if (iconPath.isEmpty())
    {
        iconPath = spiralIcon();
        // The 100-unit icon is scaled to the height and centred across: a 200 x 100 view keeps
        // scale 1 and shifts the icon 50 right.
        iconPath.applyTransform (juce::AffineTransform::scale (height / 100.0f).translated ((width - height) / 2.0f, 0.0f));
    }

    // Progress -1 (or no number at all) shows the whole icon.
    const auto shownProgress = std::isfinite (progress) ? juce::jlimit (-1.0f, 1.0f, progress) : -1.0f;
    juce::Path pie;
    // JUCE measures pie angles clockwise from 12 o'clock, so progress 0.5 clips to the right half
    // and negative progress sweeps the other way.
    pie.addPieSegment (0.0f, 0.0f, width, height, 0.0f, shownProgress * juce::MathConstants<float>::twoPi, 0.0f);
    // The saved state restores the clip when it goes out of scope, so later drawing is not cut to
    // the pie.
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (pie);
    g.setColour (dimmed ? colour.withAlpha (dimmedAlpha) : colour);
    g.fillPath (iconPath);
}
