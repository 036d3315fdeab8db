#pragma once

#include "ui/containers/UIContainer.h"
#include "ui/containers/kit/StepSequencerStep.h"

#include <memory>
#include <string>
#include <vector>

class Parameter;

// A row of bar-graph steps, one per parameter, each bound to its own
// parameter. The row itself takes no clicks: its steps do, and a right click
// on a step opens the value editor for that step's parameter.
class StepSequencerContainer : public UIContainer
{
public:
    StepSequencerContainer (Parameter* first, const std::vector<Parameter*>& others, std::string name);
    ~StepSequencerContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void refreshDisplay() override;

    void mouseDown (const juce::MouseEvent&) override {}
    void resized() override;

    int getNumSteps() const noexcept { return static_cast<int> (steps.size()); }
    StepSequencerStep& getStep (int index) noexcept { return *steps[static_cast<size_t> (index)]; }

    int visibleSteps = 16;

private:
    std::vector<std::unique_ptr<StepSequencerStep>> steps;
};
