#pragma once

#include "ui/look/UIView.h"

#include <cstdint>
#include <utility>
#include <vector>

// One channel of a sample, reduced to a fixed number of min/max pairs over
// the visible range, drawn grey with the region between the first two
// cursors in the accent gradient. The reduction runs when the range or the
// direction changes and the outline when pathDirty is set, so painting never
// touches the samples. The samples belong to the owner and must outlive
// their display.
class SampleWaveform : public UIView
{
public:
    SampleWaveform();

    // Shows count samples (null or 0: nothing), reduces them and marks the
    // picture for repainting.
    void setSamples (const float* channel, uint64_t count);

    // Reduces the visible range of the samples to pointCount points: one
    // interpolated line below 2 samples per point, else min/max pairs.
    void computeMinMax();

    void paint (juce::Graphics& g) override;
    void resized() override;

    const float* samples = nullptr;
    uint64_t sampleCount = 0;
    float amplitude = 1.0f;
    bool reversed = false;
    uint64_t pointCount = 800;
    std::vector<float> positions;
    std::vector<float> maxima;
    std::vector<float> minima;
    bool singleLine = false;
    float rangeStart = 0.0f;
    float rangeEnd = 1.0f;
    float markerStart = 0.0f;
    float markerEnd = 1.0f;
    juce::Path path;
    bool needsRepaint = false;
    bool pathDirty = true;

private:
    bool hasPicture() const noexcept;
    std::pair<float, float> visibleRange() const noexcept;
    void computeExtremes (uint64_t windowLength);
    void rebuildPath();
    void drawPicture (juce::Graphics& g, float lineWidth) const;
};
