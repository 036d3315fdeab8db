/*
 * Builds the three cursors from a style table, places them by their stored positions, and passes
 * their drags on to the control delegate. It also paints the loop region and, during a zoom, the
 * anchor line. The cursors report to this view through SampleCursorDelegate. cursorMoved maps a
 * cursor's index to the delegate's first, second or third callback, then lays out and repaints so
 * the bracket and the region follow the drag. Layout reads each cursor's position field, so code
 * that sets a position directly must call resized afterwards, as SampleView's setters do.
 */
#include "ui/look/kit/SampleControlView.h"

#include "ui/look/UIColours.h"
#include "ui/look/UIScale.h"
#include "ui/look/kit/SampleControlViewDelegate.h"

#include <cmath>

namespace
{
// kind picks the bracket's shape and its layout offset: 0 opens a region, 1 closes one. colour is
// an ARGB value.
struct CursorStyle
{
    int32_t kind;
    juce::uint32 colour;
};

// Start of the played region, its end, and the loop's start.
constexpr CursorStyle cursorStyles[] = { { 0, 0xffff6759 }, { 1, 0xffffcc00 }, { 0, 0xffffa600 } };
} // namespace

SampleControlView::SampleControlView (SampleControlViewDelegate* controlDelegate)
    : delegate (controlDelegate)
{
    // The view lets clicks through to the picture beneath it, while its child cursors still take
    // them.
    setInterceptsMouseClicks (false, true);
    // cursorCount must not exceed the three entries of cursorStyles. Each cursor keeps its index,
    // so its callbacks can name it.
    for (int32_t i = 0; i < cursorCount; ++i)
        cursors.push_back (std::make_unique<SampleCursor> (cursorStyles[i].kind, i, juce::Colour (cursorStyles[i].colour), this));
    // Added last to first, so the first cursor lies on top.
    for (auto it = cursors.rbegin(); it != cursors.rend(); ++it)
        addAndMakeVisible (**it);
}

SampleControlView::~SampleControlView() = default;

void SampleControlView::cursorMoved (int32_t index, float position)
{
    if (delegate != nullptr)
    {
        if (index == 0)
            delegate->firstCursorMoved (position);
        else if (index == 1)
            delegate->secondCursorMoved (position);
        else if (index == 2)
            delegate->thirdCursorMoved (position);
    }
    // resized moves the dragged cursor to its new position. The repaint is needed because the
    // region's corners come from cursors 1 and 2.
    resized();
    repaint();
}

void SampleControlView::cursorPressed (int32_t)
{
    if (delegate != nullptr)
        delegate->cursorDragStarted();
}

void SampleControlView::cursorReleased (int32_t)
{
    if (delegate != nullptr)
        delegate->cursorDragEnded();
}

void SampleControlView::resized()
{
    const auto width = static_cast<float> (getWidth());
    const auto cursorWidth = cursorWidthFactor * scaledLineWidth();
    for (auto& each : cursors)
    {
        // A position from outside 0..1 (a host value past its range) shows
        // at the nearer edge.
        const auto position = std::isfinite (each->position) ? juce::jlimit (0.0f, 1.0f, each->position) : 0.0f;
        // A closing cursor's upright is its right edge, so its bounds end at the position. With
        // width 400, position 0.5 and cursor width 14, kind 1 starts at 186 and kind 0 at 200.
        const auto left = each->kind == 1 ? width * position - cursorWidth : width * position;
        each->setBounds (static_cast<int> (left), 0, static_cast<int> (cursorWidth), getHeight());
    }
}

void SampleControlView::paintRegion (juce::Graphics& g) const
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    const auto loopStart = cursors[2]->position;
    const auto end = cursors[1]->position;
    // regionShape 0 gives a rectangle and 1 pulls both top corners to the middle. For example,
    // loopStart 0.2, end 0.6, width 500 and shape 0.5 give a narrowing of 50: the bottom runs
    // 100..300 and the top 150..250.
    const auto narrowing = (end - loopStart) * width * 0.5f * regionShape;

    juce::Path region;
    region.startNewSubPath (width * loopStart, height);
    region.lineTo (width * end, height);
    region.lineTo (width * end - narrowing, 0.0f);
    region.lineTo (width * loopStart + narrowing, 0.0f);
    region.closeSubPath();
    g.setColour (UIColours::accent.withAlpha (static_cast<juce::uint8> (0x33)));
    g.fillPath (region);
}

void SampleControlView::paint (juce::Graphics& g)
{
    if (regionShown)
        paintRegion (g);
    // zoomActive is true between SampleView's zoomStarted and zoomEnded. anchor is a proportion of
    // the width, set by visibleRangeChanged.
    if (zoomActive)
    {
        const auto x = static_cast<float> (getWidth()) * anchor;
        g.setColour (UIColours::orange);
        g.drawLine (x, 0.0f, x, static_cast<float> (getHeight()), scaledLineWidth());
    }
}
