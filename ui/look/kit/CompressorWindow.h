#pragma once

#include "ui/look/HostParameterEdit.h"
#include "ui/look/UIView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

// A compressor's static curve over a 60 dB square (input across, output up):
// the 1:1 line below a threshold, a knee, a flatter slope above it, all
// lifted by the make-up gain, with the level shaded under the curve. A drag
// moves two parameters at once: one along the 1:1 diagonal (right or up
// raises it) and one across it (right or down raises it, twice as fast).
//
// Threads: message thread only; the owner copies the engine's values into
// the drawn ones on the editor's timer.
class CompressorWindow : public UIView
{
public:
    enum LiveSlot
    {
        thresholdSlot = 0,
        slopeSlot = 1,
        kneeSlot = 2,
        levelSlot = 3,
        makeupGainSlot = 4,
        liveSlotCount = 5
    };

    ~CompressorWindow() override;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    void setState (juce::AudioProcessorValueTreeState* newState);

    // The curve as drawn, in view coordinates; closed adds the bottom edge
    // under it, the area the level shades.
    juce::Path createCurve (bool closed) const;

    juce::AudioProcessorValueTreeState* state = nullptr;
    // The engine's values, one slot each; a slot the engine does not keep
    // stays null and its value stays 0.
    std::array<const std::atomic<float>*, liveSlotCount> liveValues {};
    juce::RangedAudioParameter* diagonalHostParameter = nullptr;
    juce::RangedAudioParameter* crossHostParameter = nullptr;
    float threshold = 0.0f;
    float slope = 0.0f;
    float knee = 0.0f;
    float level = 0.0f;
    float makeupGain = 0.0f;
    juce::Point<int> pressPosition;
    float diagonalAtPress = 0.0f;
    float crossAtPress = 0.0f;

private:
    void paintLevel (juce::Graphics& g, const juce::Path& area, juce::Colour outline);

    HostParameterEdit edit;
};
