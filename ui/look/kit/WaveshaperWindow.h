#pragma once

#include "ui/look/HostParameterEdit.h"
#include "ui/look/UIView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

class Parameter;
class Waveshaper;

// The transfer curve of one of the engine's waveshaper types on a grid of
// -range .. range both ways, with the ±1 levels marked and an offset line.
// A drag moves two parameters: vertically the first (100 per two units of
// the grid), horizontally the second (one per range's width).
//
// The curves are the engine's own shapes, evaluated by an engine
// waveshaper, with two exceptions that the display draws its own way: the
// added harmonics (hard clip included, power and tube curves excluded) and
// the tube curve, drawn gentler and with its ripple spread over more of the
// input.
class WaveshaperWindow : public UIView
{
public:
    WaveshaperWindow();
    ~WaveshaperWindow() override;

    void setState (juce::AudioProcessorValueTreeState* newState);

    // The curve's output at each input; empty for a type with no curve.
    std::vector<float> curveValues (const std::vector<float>& inputs) const;
    // The 201 inputs the curve is drawn through, -range .. range.
    std::vector<float> curveInputs() const;
    static float tubeCurve (float input, float drive);

    void resized() override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    juce::AudioProcessorValueTreeState* state = nullptr;
    bool curveDimmed = false;
    juce::Colour curveColour { 0xff00b8f8 };
    Parameter* firstParameter = nullptr;
    Parameter* secondParameter = nullptr;
    juce::RangedAudioParameter* firstHostParameter = nullptr;
    juce::RangedAudioParameter* secondHostParameter = nullptr;
    int shapeType = 0;
    float offset = 0.0f;
    float drive = 1.0f;
    float harmonicsAmount = 0.0f;
    float harmonicsRate = 0.0f;
    float range = 1.6f;
    juce::Path gridPath;
    juce::Path offsetPath;
    juce::Path curvePath;
    juce::Point<float> dragStart;
    float firstAtDragStart = 0.0f;
    float secondAtDragStart = 0.0f;

private:
    void drawGrid();
    void drawCurve();
    bool canDrag() const;

    std::unique_ptr<Waveshaper> shaper;
    HostParameterEdit edit;
};
