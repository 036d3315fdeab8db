#pragma once

#include "ui/look/kit/XYControlView.h"

// The pad of a time-stop effect: holding the mouse down switches a third
// parameter on (1) and drags a time (vertical) and a curve (horizontal);
// releasing switches it off (0) and clears the point without writing the
// two parameters. It shows a square while stopped, the time in
// milliseconds, the curve's shape and a spiral icon.
class TimeStopXYControlView : public XYControlView
{
public:
    TimeStopXYControlView();

    void resized() override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    // The third parameter's current value in real units; 0 without one.
    float timeValue() const;
    // The curve's exponent for a horizontal proportion: 1 in the middle, 5 at
    // the left edge, 1/2.2 at the right one.
    static float curveExponent (float xProportion);
    // The time text for a vertical proportion: 50 .. 2000 ms.
    static juce::String timeText (float yProportion);
    // The spiral band in its 100 x 100 design box.
    static juce::Path spiralIcon();

    std::unique_ptr<ParameterBinding> timeBinding;
    juce::RangedAudioParameter* timeHostParameter = nullptr;
    Parameter* timeParameter = nullptr;
    float progress = -1.0f;
    juce::Label upperLabel;
    juce::Label lowerLabel;
    juce::Path iconPath;
    float labelHeight = 0.0f;
    float curveBoxWidth = 0.0f;
    float inset = 0.0f;

private:
    void paintStopSquare (juce::Graphics& g, float time) const;
    void paintCurve (juce::Graphics& g) const;
    void paintIcon (juce::Graphics& g);
};
