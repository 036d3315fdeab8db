#pragma once

#include "ui/look/UIView.h"

// A view whose content can be zoomed and panned with one drag: moving the
// pointer down zooms in and up zooms out, around the point under the pointer,
// while moving it sideways pans. The content is a child the subclass owns;
// its bounds stay between the view's width and maxZoom times it, with no gap
// at either edge. Subclasses hear of the gesture and of the visible part of
// the content, as proportions 0..1 of the content's width.
class ZoomAndPanView : public UIView
{
public:
    ZoomAndPanView() = default;

    virtual void zoomStarted() = 0;
    virtual void zoomEnded() = 0;
    virtual void visibleRangeChanged (float start, float end, float anchor) = 0;

    // Applies the pointer's movement since the last update to the zoom and
    // offset, moves the content, and reports the visible range.
    void updateVisibleRange();

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void resized() override;

    float maxZoom = 10.0f;
    float zoomSensitivity = 3.0f;
    juce::Component* content = nullptr;
    juce::Point<float> pressPosition;
    juce::Point<float> currentPosition;
    // x, y, width, height as proportions of the view's size.
    juce::Rectangle<float> contentArea { 0.0f, 0.0f, 1.0f, 1.0f };
    juce::Point<float> screenPressPosition;

private:
    juce::Point<float> proportionOf (juce::Point<int> position) const;
};
