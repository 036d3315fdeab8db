#include "ui/look/kit/ZoomAndPanView.h"

#include <algorithm>

juce::Point<float> ZoomAndPanView::proportionOf (juce::Point<int> position) const
{
    // A view without size has no proportions; the gesture then stays put.
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    return { width > 0.0f ? static_cast<float> (position.x) / width : 0.0f,
             height > 0.0f ? static_cast<float> (position.y) / height : 0.0f };
}

void ZoomAndPanView::mouseDown (const juce::MouseEvent& event)
{
    if (! event.mods.isLeftButtonDown())
        return;
    zoomStarted();
    setMouseCursor (juce::MouseCursor::NoCursor);
    screenPressPosition = event.source.getScreenPosition();
    pressPosition = currentPosition = proportionOf (event.getPosition());
    if (content != nullptr && getWidth() > 0)
    {
        // Read back from whole pixels, so held inside the limits the
        // arithmetic relies on (a zoom of at least 1, no gap at either edge).
        const auto width = static_cast<float> (getWidth());
        const auto zoom = juce::jlimit (1.0f, std::max (1.0f, maxZoom), static_cast<float> (content->getWidth()) / width);
        const auto offset = juce::jlimit (1.0f - zoom, 0.0f, static_cast<float> (content->getX()) / width);
        contentArea = { offset, 0.0f, zoom, 1.0f };
    }
    updateVisibleRange();
}

void ZoomAndPanView::mouseDrag (const juce::MouseEvent& event)
{
    if (! event.mods.isLeftButtonDown())
        return;
    currentPosition = proportionOf (event.getPosition());
    updateVisibleRange();
}

void ZoomAndPanView::mouseUp (const juce::MouseEvent& event)
{
    // The release reports the buttons still down: the left one has just
    // gone up when it is the one the event was about.
    if (! event.mods.isLeftButtonDown() && event.mods.isAnyMouseButtonDown())
        return;
    zoomEnded();
    // Vertical travel zoomed; the pointer goes back to the height where the
    // gesture began. Only a view on a real screen has a pointer to move.
    if (getPeer() != nullptr)
    {
        auto pointer = event.source;
        pointer.setScreenPosition ({ pointer.getScreenPosition().x, screenPressPosition.y });
    }
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

void ZoomAndPanView::resized()
{
    updateVisibleRange();
}

void ZoomAndPanView::updateVisibleRange()
{
    const auto zoom = contentArea.getWidth();
    const auto offset = contentArea.getX();

    auto change = (pressPosition.y - currentPosition.y) * zoom * zoomSensitivity;
    change = std::max (zoom - maxZoom, change);
    change = std::min (zoom - 1.0f, change);

    const auto newZoom = zoom - change;
    const auto anchor = (pressPosition.x - offset) / zoom;
    const auto pannedTo = std::min (-offset, (currentPosition.x - pressPosition.x) + anchor * change);
    const auto newOffset = std::max (change + 1.0f - zoom - offset, pannedTo) + offset;

    pressPosition = currentPosition;
    contentArea = { newOffset, 0.0f, newZoom, 1.0f };

    const auto width = static_cast<float> (getWidth());
    if (content != nullptr)
        content->setBounds (static_cast<int> (width * newOffset), 0, static_cast<int> (width * newZoom), getHeight());

    visibleRangeChanged (-newOffset / newZoom, (1.0f - newOffset) / newZoom, anchor);
}
