#pragma once

#include "ui/look/AxisLabel.h"
#include "ui/look/HostParameterEdit.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CurveSequencerStep;

// The curve sequencer's mouse surface, lying over its steps: draws the value
// axis (lines and labels), the step separators and the outline, and turns
// presses and drags into step values and curve shapes, written to the
// steps' host parameters: everything from a press to its release is one
// undo step and one change gesture per parameter it touches. The owner
// writes the public members directly and repaints.
class CurveSequencerGrid : public juce::Component
{
public:
    CurveSequencerGrid();
    ~CurveSequencerGrid() override;

    void setAxisLabels (std::vector<AxisLabel> newLabels);

    // The step under x, limited to the visible steps; nothing when the grid
    // has no width or no step to hit.
    std::optional<int32_t> getStepIndexAt (int32_t x) const;

    // The value a drag at y sets: the height inside the value area, snapped
    // to the nearest axis line when snapping is on; nothing when the value
    // area has no height.
    std::optional<float> valueAt (int32_t y) const;

    void resized() override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    juce::AudioProcessorValueTreeState* state = nullptr;
    float valueAreaFraction = 0.88f;
    // Written by the owner as the host changes the snap setting, possibly
    // off the message thread.
    std::atomic<bool> snap { false };
    std::vector<CurveSequencerStep*> steps;
    float referenceLevel = 1.0f;
    bool dimmed = false;
    int32_t numSteps = 16;
    float scale = 1.0f;
    int32_t pressX = 0;
    int32_t pressY = 0;
    bool pressInFooter = false;
    int32_t pressedStep = -1;
    std::vector<AxisLabel> axisLabels;
    bool uniformWeight = false;
    std::vector<std::unique_ptr<juce::Label>> labels;
    juce::Font labelFont;

private:
    void addLabel();
    void drawAxis (juce::Graphics& g, float valueAreaHeight);
    void drawSeparators (juce::Graphics& g, float valueAreaHeight);
    void placeLabel (size_t labelIndex, float y);

    // The y of an axis position, and the value of its line, with the
    // owner's scale and reference level.
    float axisLineY (float position, float valueAreaHeight) const;
    float axisLineValue (float position) const;
    float effectiveScale() const;
    float effectiveReferenceLevel() const;

    float valueAreaHeight() const;
    int32_t visibleStepCount() const;
    CurveSequencerStep* stepAt (std::optional<int32_t> stepIndex) const;
    float snapped (float v) const;
    void setStepValue (CurveSequencerStep& step, float v);
    void setStepShape (CurveSequencerStep& step, int32_t newShape);

    HostParameterEdit edit;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurveSequencerGrid)
};
