#pragma once

#include "ui/containers/UIContainer.h"
#include "ui/look/AxisLabel.h"
#include "ui/look/CurveSequencerStepDelegate.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CurveSequencerGrid;
class CurveSequencerStep;
class Parameter;

// The sequencer display: sixteen steps bound to their value (and curve)
// parameters, with the grid over them as the mouse surface. On the editor's
// timer it repaints the steps the host changed, keeps each step's view of
// its successor's value, moves the playhead and runs the step-start flash.
// Steps are coloured in alternating groups of a beat; a right click asks
// for the value editor of the step value or curve under the mouse.
//
// Threads: the steps hear the host on any thread and only store what
// changed; everything here runs on the message thread.
class CurveSequencerContainer : public UIContainer
    , public CurveSequencerStepDelegate
{
public:
    static constexpr int32_t maxSteps = 16;

    // The step values come first (the first parameter, then others), then,
    // when there are exactly 32 parameters in all, the sixteen curves.
    // Steps without a parameter show their default and edit nothing.
    CurveSequencerContainer (Parameter* firstStepValue, std::vector<Parameter*> others, std::string name);
    ~CurveSequencerContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void setDimmed (bool shouldBeDimmed) override;
    void refreshDisplay() override;

    void stepValueChanged (int32_t index, float value) override;

    void setAxisLabels (std::vector<AxisLabel> labels);
    void setReferenceLevels (float gridLevel, float stepLevel);

    // The sequence length: hides the steps beyond it, relinks the last
    // visible step to the first and lays the steps out again.
    void setStepCount (int32_t visibleSteps);

    // Colours the steps in groups of one beat (or bar), alternating the
    // accent with a darker shade of it.
    void recolourSteps();

    // Starts the step-start flash on a step, to fade over the given number
    // of ticks. Indices outside the steps are ignored.
    void startFlash (int32_t stepIndex, float lengthInTicks);

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    CurveSequencerGrid& getGrid() noexcept { return *grid; }
    CurveSequencerStep& getStep (int32_t stepIndex) { return *steps.at (static_cast<size_t> (stepIndex)); }
    int32_t getNumSteps() const noexcept { return static_cast<int32_t> (steps.size()); }

    // The playhead as an owner that wants it drawn publishes it: [0] the
    // position in steps (the fraction is the position inside the step), [1]
    // the sequencer's output there. Written on the audio thread, hence
    // atomics; null draws no playhead.
    const std::atomic<float>* playhead = nullptr;
    float valueAreaFraction = 1.0f;
    int32_t stepCount = maxSteps;
    float stepsPerBeat = 1.0f;
    CurveSequencerStep* lastPlayheadStep = nullptr;

private:
    void bindStep (CurveSequencerStep& step, juce::AudioProcessorValueTreeState& state);
    void movePlayhead();
    void advanceFlash (CurveSequencerStep& step);
    int32_t groupLength() const;
    int32_t visibleStepCount() const;

    std::unique_ptr<CurveSequencerGrid> grid;
    std::vector<std::unique_ptr<CurveSequencerStep>> steps;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurveSequencerContainer)
};
