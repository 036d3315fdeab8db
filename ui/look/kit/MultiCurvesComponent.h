#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include <array>

// A decorative oscilloscope: sine curves in four colours, two layers each,
// scrolling across a faintly tinted panel. It reads no parameter; a click
// (any button) pauses and resumes the scrolling.
//
// Message thread only: the animation runs on a framework timer.
class MultiCurvesComponent : public juce::AnimatedAppComponent
{
public:
    MultiCurvesComponent();

    void update() override;
    // Moves the curves on by the milliseconds of one frame, unless paused.
    void advance (int milliseconds);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& event) override;

    // The panel's tint: the accent darkened, then lightened by brightness.
    juce::Colour backgroundColour() const;
    // One curve: from the centre line at the left edge through the sine
    // points to the centre line at the right edge.
    juce::Path curvePath (int layer, int curve) const;

    float brightness = 1.0f;
    bool paused = false;
    float pointCount = 70.0f;
    int layerCount = 2;
    int curveCount = 4;
    float colourPhaseStep = 0.4f;
    float layerPhaseStep = 0.6f;
    float backLayerAmplitude = 1.0f;
    float frontLayerAmplitude = 0.4f;
    bool fullAmplitude = false;
    float lineWidthFactor = 0.5f;
    float speed = 5.0f;
    // Per colour: the front layer's colour, then the back layer's darker one.
    std::array<std::array<juce::Colour, 2>, 4> curveColours;
    float elapsed = 0.0f;
    int centreY = 0;
    float xStep = 0.0f;
    float phaseStep = 0.0f;

private:
    float scrollOffset() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiCurvesComponent)
};
