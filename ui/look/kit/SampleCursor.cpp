/*
 * Draws one bracket-shaped cursor and turns a left-button drag on it into a position 0..1 across
 * its parent's width. It reports the drag to its delegate as a press, then moves, then a release.
 * The pressed flag ties these together: a drag or release with no left-button press before it is
 * ignored, so every move falls between cursorPressed and cursorReleased.
 */
#include "ui/look/kit/SampleCursor.h"

#include "ui/look/UIColours.h"
#include "ui/look/UIScale.h"
#include "ui/look/kit/SampleCursorDelegate.h"

SampleCursor::SampleCursor (int32_t cursorKind, int32_t cursorIndex, juce::Colour cursorColour, SampleCursorDelegate* cursorDelegate)
    : kind (cursorKind)
    , index (cursorIndex)
    , delegate (cursorDelegate)
{
    colour = cursorColour;
}

void SampleCursor::paint (juce::Graphics& g)
{
    // The whole cursor takes the light colour while it is held.
    const auto shown = pressed ? UIColours::light : colour;
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    const auto closes = kind == 1;

    juce::Path bracket;
    // Kind 0 traces a "[" with its upright at x 0. Kind 1 mirrors it into a "]" with the upright
    // at the right edge.
    bracket.startNewSubPath (closes ? 0.0f : width, 0.0f);
    bracket.lineTo (closes ? width : 0.0f, 0.0f);
    bracket.lineTo (closes ? width : 0.0f, height);
    bracket.lineTo (closes ? 0.0f : width, height);
    g.setColour (shown);
    g.strokePath (bracket, juce::PathStrokeType (2.0f * scaledLineWidth(), juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    const auto upright = closes ? width : 0.0f;
    // The fill runs from opaque at the upright to transparent at the far edge, across the whole
    // bounds.
    g.setGradientFill (juce::ColourGradient (shown, upright, 0.0f, shown.withAlpha (0.0f), width - upright, 0.0f, false));
    g.fillAll();
}

void SampleCursor::mouseDown (const juce::MouseEvent& event)
{
    if (! event.mods.isLeftButtonDown())
        return;
    pressed = true;
    repaint();
    if (delegate != nullptr)
        delegate->cursorPressed (index);
}

void SampleCursor::mouseDrag (const juce::MouseEvent& event)
{
    auto* parent = getParentComponent();
    // A zero-width parent would make the division below meaningless, so the drag is dropped.
    if (! pressed || ! event.mods.isLeftButtonDown() || parent == nullptr || parent->getWidth() <= 0)
        return;
    const auto x = event.getEventRelativeTo (parent).getPosition().x;
    // For example, x 150 in a parent 600 wide gives 0.25. A pointer past either edge gives 0 or 1.
    // The cursor's bounds move only when the delegate lays it out again.
    position = juce::jlimit (0.0f, 1.0f, static_cast<float> (x) / static_cast<float> (parent->getWidth()));
    if (delegate != nullptr)
        delegate->cursorMoved (index, position);
}

void SampleCursor::mouseUp (const juce::MouseEvent&)
{
    if (! pressed)
        return;
    pressed = false;
    repaint();
    if (delegate != nullptr)
        delegate->cursorReleased (index);
}
