#pragma once

#include "ui/containers/UIContainer.h"
#include "ui/look/HostParameterEdit.h"
#include "ui/look/kit/LiveValueSpan.h"

#include <array>
#include <cstdint>
#include <string>

class Parameter;

// A phaser display drawn by the container itself: a waisted frame over a
// logarithmic frequency grid, in which the phaser's notches show as thin bars
// in a spectrum gradient, two rows of them. Dragging horizontally moves a
// frequency parameter on a semitone scale, 127 semitones across the width,
// as one undo step and one change gesture.
//
// The notch rows come from whoever knows the phaser's notches: a centre note
// and a sharpness per row (top, bottom), read on every paint; without both,
// or for a row either of them lacks, no notches are drawn.
class PhaserViewContainer : public UIContainer
{
public:
    PhaserViewContainer (Parameter* main, Parameter* frequency, std::string name);
    ~PhaserViewContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    // Where a frequency (Hz) lies across a width, held inside it.
    float xOfFrequency (float frequency, float width) const;
    // The notch bars of both rows for the container's size.
    juce::Path notchBars() const;

    juce::AudioProcessorValueTreeState* state = nullptr;
    int32_t notchesPerRow = 1;
    float notchWidth = 4.0f;
    float gradientAlpha = 1.0f;
    LiveValueSpan notchNotes;
    LiveValueSpan notchSharpness;
    juce::Path framePath;
    juce::Point<int> pressPosition;
    float pressNote = 0.0f;
    Parameter* frequencyParameter = nullptr;
    juce::RangedAudioParameter* frequencyHostParameter = nullptr;
    int32_t lowNote = 13;
    int32_t highNote = 138;
    std::array<int32_t, 3> majorFrequencies { 100, 1000, 10000 };
    std::array<int32_t, 22> minorFrequencies { 20, 30, 40, 50, 60, 80, 90, 200, 300, 400, 500, 600, 800, 900, 2000, 3000, 4000, 5000, 6000, 8000, 9000, 20000 };

private:
    void buildFrame();
    void paintGrid (juce::Graphics& g) const;
    void paintNotches (juce::Graphics& g) const;
    juce::ColourGradient notchGradient() const;

    HostParameterEdit edit;
};
