#pragma once

#include "ui/look/kit/ThresholdDrag.h"
#include "ui/look/UIView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

// One band of a multiband dynamics display: a level bar with a peak mark,
// the region above the upper threshold and the one below the lower
// threshold shaded, optional lines for the ratios, and threshold lines that
// thicken under the mouse. A vertical drag moves the threshold nearest the
// press, or both when the press lies well between them.
//
// Threads: message thread only. The switches it draws by are owned by its
// container, which also copies the levels on the editor's timer; the
// thresholds and ratios are read from the host parameters when painting.
class MultibandCompressorBandView : public UIView
{
public:
    // The container's switches; the view keeps pointers to them.
    struct Switches
    {
        const bool* bypassed = nullptr;
        const bool* regionsOn = nullptr;
        // [0] the upper region, [1] the lower one.
        const std::array<bool, 2>* sectionsShown = nullptr;
        const bool* muted = nullptr;
        const bool* showRatioLines = nullptr;
    };

    // Without switches the view draws both regions, no ratio lines, and
    // neither bypassed nor muted.
    MultibandCompressorBandView();
    explicit MultibandCompressorBandView (Switches switches);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;

    void setState (juce::AudioProcessorValueTreeState* newState);

    // Where a level sits in the band, 0 (bottom) .. 1 (top).
    float gainToProportion (float decibels) const;

    // Which thresholds a press at a level takes: the upper when the level is
    // above it or within 3 dB of it, else the lower on the same terms, else
    // both.
    ThresholdDrag::Which thresholdsNear (float decibels) const;

    // [0] the peak mark, [1] the bar, in dB.
    std::array<float, 2> bandLevels { -60.0f, -60.0f };
    juce::AudioProcessorValueTreeState* state = nullptr;
    juce::RangedAudioParameter* lowerThresholdParameter = nullptr;
    juce::RangedAudioParameter* upperThresholdParameter = nullptr;
    juce::RangedAudioParameter* lowerRatioParameter = nullptr;
    juce::RangedAudioParameter* upperRatioParameter = nullptr;
    float regionAlpha = 0.4f;
    float mutedRegionAlpha = 0.1f;
    juce::Colour meterColour { 0xff54bd61 };
    juce::Colour bypassedMeterColour;
    juce::Colour upperRegionColour;
    juce::Colour lowerRegionColour;
    Switches switches;
    float ratioLineCount = 8.0f;
    float dbRange = 60.0f;
    ThresholdDrag drag;
    bool upperHovered = false;
    bool lowerHovered = false;

private:
    bool isOn (const bool* flag, bool fallback) const { return flag != nullptr ? *flag : fallback; }
    bool sectionShown (size_t section) const;
    float levelAt (const juce::MouseEvent& event) const;
    void paintUpperRegion (juce::Graphics& g, float threshold);
    void paintLowerRegion (juce::Graphics& g, float threshold);
    void paintThresholdLine (juce::Graphics& g, float y, bool hovered);
    void paintRatioLines (juce::Graphics& g, const juce::RangedAudioParameter* ratio, float from, float extent);
    void paintMeter (juce::Graphics& g);
    void setHovered (bool upper, bool lower);
};
