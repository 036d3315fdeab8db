#pragma once

// Hears the sample view's cursors being dragged, with their new positions
// as proportions 0..1 of the sample's length.
class SampleControlViewDelegate
{
public:
    virtual ~SampleControlViewDelegate() = default;
    virtual void firstCursorMoved (float position) = 0;
    virtual void secondCursorMoved (float position) = 0;
    virtual void thirdCursorMoved (float position) = 0;
    // Every cursor move lies between a press and a release.
    virtual void cursorDragStarted() {}
    virtual void cursorDragEnded() {}
};
