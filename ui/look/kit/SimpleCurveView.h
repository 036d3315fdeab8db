#pragma once

#include "ui/look/HostParameterEdit.h"
#include "ui/look/UIView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <vector>

// The curve of a one-parameter shaping function, linear at shape 0 and
// bending as the shape moves towards -1 or 1, over 0 .. 1 or, bipolar, over
// -1 .. 1. It may also draw the engine's current shape faintly and dots on
// the curve at engine output levels. A diagonal drag changes the shape
// (right or down raises it) and a double click resets it.
//
// Threads: the owner's listener writes needsRepaint and bipolar on any
// thread; everything else is the message thread's.
class SimpleCurveView : public UIView
{
public:
    SimpleCurveView() = default;
    ~SimpleCurveView() override;

    // f (u) = u (1 - x) / (1 + x - 2 |u| x) for the shape x, clamped to
    // -1 .. 1; at the ends, where the formula gives 0 / 0, its limit.
    static float shape (float input, float shapeValue);
    // The input at which shape gives the output.
    static float inverseShape (float output, float shapeValue);

    void setState (juce::AudioProcessorValueTreeState* newState);
    // The host parameter's current shape in real units (0 without one).
    float currentShape() const;
    // Where the curve of a shape meets an output level.
    juce::Point<float> pointAtOutput (float output, float shapeValue) const;
    float curveThickness (bool mayHighlight) const;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;

    juce::AudioProcessorValueTreeState* state = nullptr;
    juce::RangedAudioParameter* curveHostParameter = nullptr;
    float defaultValue = 0.0f;
    const std::atomic<float>* liveSource = nullptr;
    const std::atomic<float>* pointSource = nullptr;
    uint64_t pointCount = 1;
    std::atomic<bool> needsRepaint { false };
    std::atomic<bool> bipolar { false };
    float lastLiveRaw = 0.0f;
    float liveValue = 0.0f;
    std::vector<float> points;
    juce::Point<int> pressPosition;
    float valueAtPress = 0.0f;
    bool hovering = false;

private:
    void paintCurve (juce::Graphics& g, float shapeValue, float opacity, bool mayHighlight) const;
    void paintPoints (juce::Graphics& g, float shapeValue) const;

    HostParameterEdit edit;
};
