/*
 * Builds a row of steps, one per parameter: first, then others in order, each step its own control
 * bound to its own parameter. attachToState and refreshDisplay pass through to every step.
 * attachToState also hands each step this container's current delegate, so a delegate set
 * afterwards reaches the steps only on a later attachToState call.
 */
#include "ui/containers/kit/StepSequencerContainer.h"

#include "Parameter.h"

#include <algorithm>

StepSequencerContainer::StepSequencerContainer (Parameter* first, const std::vector<Parameter*>& others, std::string containerName)
    : UIContainer (first, std::move (containerName))
{
    needsTimerRefresh = true;
    // The row itself takes no clicks, while its children still do.
    setInterceptsMouseClicks (false, true);

    std::vector<Parameter*> parameters { first };
    parameters.insert (parameters.end(), others.begin(), others.end());
    // A null entry still makes a step, one with an empty name.
    for (auto* stepParameter : parameters)
    {
        auto step = std::make_unique<StepSequencerStep> (stepParameter);
        addAndMakeVisible (*step);
        steps.push_back (std::move (step));
    }
}

StepSequencerContainer::~StepSequencerContainer()
{
    // The steps go before the base, whose listeners they are part of.
    steps.clear();
}

void StepSequencerContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    for (auto& step : steps)
    {
        step->attachToState (state);
        step->delegate = delegate;
    }
}

void StepSequencerContainer::refreshDisplay()
{
    repaint();
    for (auto& step : steps)
        step->refreshDisplay();
}

void StepSequencerContainer::resized()
{
    UIContainer::resized();
    for (auto& step : steps)
        step->setVisible (false);
    // Only the steps that exist: a description with fewer parameters than
    // visible steps leaves the rest of the row empty.
    const auto count = std::min (visibleSteps, getNumSteps());
    if (visibleSteps <= 0 || count <= 0)
        return;

    const auto left = leftMargin();
    const auto top = topMargin() + currentTitleHeight;
    // The width is split by visibleSteps, not by the number shown: with 16 visible, 10 steps and a
    // 330 wide row with margins of 5, each step is 20 wide and the ten fill the first 200.
    const auto stepWidth = (static_cast<float> (getWidth()) - left - rightMargin()) / static_cast<float> (visibleSteps);
    const auto height = static_cast<float> (getHeight()) - currentTitleHeight - topMargin() - bottomMargin();
    for (int i = 0; i < count; ++i)
    {
        auto& step = *steps[static_cast<size_t> (i)];
        step.setBounds (static_cast<int> (static_cast<float> (i) * stepWidth + left),
                        static_cast<int> (top),
                        std::max (0, static_cast<int> (stepWidth)),
                        std::max (0, static_cast<int> (height)));
        step.setVisible (true);
    }
}
