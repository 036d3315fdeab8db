#pragma once

#include "ui/look/UIView.h"

#include <atomic>
#include <cstdint>

// One or two level bars read from levels the audio engine writes. The owner
// points the view at the levels, sets the flags and repaints it when a level
// changed; the view reads the levels afresh on every paint.
class PeakMeterView : public UIView
{
public:
    PeakMeterView() = default;

    void paint (juce::Graphics&) override;

    // Channel i of n: its track, then its level bar.
    void drawBar (juce::Graphics&, int channel, int channelCount);

    bool twoChannels = false;
    bool narrow = true;
    bool bipolar = false;
    bool scaled = true;
    bool inverted = false;
    bool horizontal = false;
    // The levels (two when twoChannels is set), written by the audio thread;
    // not owned. Nothing is drawn for a null source or a non-finite level.
    const std::atomic<float>* source = nullptr;
    float lastLevels[2] = { -1.0f, -1.0f };
    bool lastTwoChannels = false;
    bool pulsing = false;
    std::int32_t pulseCounter = 0;

private:
    float levelOf (float u) const;
    juce::Rectangle<float> barArea (float laneX, float thickness, float level) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeakMeterView)
};
