#pragma once

#include "ui/look/CommonLookAndFeel.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// Draws the kit's sliders: the vertical bar (with its value text) and the
// rotary knob (a ring whose gap points at the value, with the value text or a
// small style graphic in the middle). While the engine modulates the bound
// parameter, a marker shows the live value.
//
// The owning container writes the members directly. The three paths are a
// cache keyed by the slider's value and area; the container drops them when
// the live value changes.
class SliderLookAndFeel : public CommonLookAndFeel
{
public:
    SliderLookAndFeel() = default;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    // The fixed text, else the choice the value truncates to, else the bound
    // parameter's own text (empty without a parameter).
    std::string getValueText (const juce::Slider&) const;

    // Strokes the graphic named by styleName in the current colour.
    void drawStyleGraphic (juce::Graphics&, int x, int y, int width, int height, const juce::Slider&);

    // Builds graphicPath (while empty) as a cross-fade of the listed shapes
    // (WaveShape codes) by the slider's value; with the duty flag the last
    // part of the range narrows the square's duty cycle.
    void drawWaveformGraphic (int width, int height, const juce::Slider&, const std::vector<int>& shapeCodes, bool duty);

    // Empties the three cached paths so the next paint rebuilds them.
    void dropCachedPaths();

    juce::String fixedText;
    std::vector<std::string> choiceTexts;
    bool styleGraphic = false;
    bool centred = false;
    std::string styleName;
    float cachedValue = 0.0f;
    // Written by the container from its timer; read once per paint.
    std::atomic<std::uint8_t> liveFlag { 0 };
    std::atomic<float> liveValue { 0.0f };
    std::int32_t cachedX = 0;
    std::int32_t cachedY = 0;
    std::int32_t cachedWidth = 0;
    std::int32_t cachedHeight = 0;
    juce::Path valuePath;
    juce::Path graphicPath;
    juce::Path livePath;

private:
    void refreshCache (const juce::Slider&, int x, int y, int width, int height);
    bool showsLiveMarker() const;
    juce::Colour halvedAccent() const;
    juce::Colour textColour() const;

    void buildBarPaths (int x, int y, int width, int height, float thumb, bool vertical);
    void drawBarValueText (juce::Graphics&, const juce::Slider&, int y, int width, int height, float thumb, bool vertical) const;
    void buildKnobPaths (float cx, float cy, int r0, float proportion, float angle, float angleRange);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderLookAndFeel)
};
