#pragma once

#include "ui/look/kit/ThresholdDrag.h"
#include "ui/look/UIView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// A transfer curve with two bends over a 60 dB square: below the lower
// threshold the slope is steeper than 1:1, above the upper one flatter, with
// the level shaded under the curve. A vertical drag moves both thresholds by
// the same amount, the lower never above the upper.
//
// Threads: message thread only; the owner copies the values drawn on the
// editor's timer.
class DoubleCompressorWindow : public UIView
{
public:
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    void setState (juce::AudioProcessorValueTreeState* newState);

    // The curve as drawn, in view coordinates; closed adds the bottom edge
    // under it. Without the lower segment the curve is 1:1 up to the upper
    // knee.
    juce::Path createCurve (bool closed);

    juce::AudioProcessorValueTreeState* state = nullptr;
    juce::RangedAudioParameter* upperThresholdParameter = nullptr;
    juce::RangedAudioParameter* lowerThresholdParameter = nullptr;
    const std::atomic<float>* levelLive = nullptr;
    float upperThreshold = 0.0f;
    float upperSlope = 0.5f;
    float lowerThreshold = 0.0f;
    float lowerSlope = 2.0f;
    float knee = 4.0f;
    bool lowerSegmentOn = true;
    float level = 0.0f;
    bool needsRepaint = false;
    // The owner's switch for the level shading; shown when unset.
    const bool* showMeter = nullptr;
    ThresholdDrag drag;

private:
    float proportionAt (const juce::MouseEvent& event) const;
};
