#pragma once

#include "ui/look/kit/SampleCursor.h"
#include "ui/look/kit/SampleCursorDelegate.h"
#include "ui/look/UIView.h"

#include <cstdint>
#include <memory>
#include <vector>

class SampleControlViewDelegate;

// The sample view's top layer: three cursors (start, end, loop start), the
// loop region between the loop start and the end, and the zoom anchor while
// a zoom gesture is under way. Only the cursors take the mouse.
class SampleControlView : public UIView
    , public SampleCursorDelegate
{
public:
    explicit SampleControlView (SampleControlViewDelegate* controlDelegate);
    ~SampleControlView() override;

    void cursorMoved (int32_t index, float position) override;
    void cursorPressed (int32_t index) override;
    void cursorReleased (int32_t index) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    SampleCursor& getCursor (int index) { return *cursors[static_cast<size_t> (index)]; }
    const SampleCursor& getCursor (int index) const { return *cursors[static_cast<size_t> (index)]; }

    SampleControlViewDelegate* delegate = nullptr;
    float anchor = 0.0f;
    bool zoomActive = false;
    int32_t cursorCount = 3;
    std::vector<std::unique_ptr<SampleCursor>> cursors;
    float cursorWidthFactor = 7.0f;
    bool regionShown = false;
    float regionShape = 0.0f;

private:
    void paintRegion (juce::Graphics& g) const;
};
