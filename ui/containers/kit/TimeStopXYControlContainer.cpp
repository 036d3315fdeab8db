/*
 * Adds a time parameter to the XY pad container. The constructor makes a binding only when a time
 * parameter is given. attachToState resolves the binding's host parameter after the base attach
 * and listens to it. The destructor stops that listening.
 */
#include "ui/containers/kit/TimeStopXYControlContainer.h"

TimeStopXYControlContainer::TimeStopXYControlContainer (Parameter* x, Parameter* y, Parameter* time, std::string containerName)
    : XYControlContainer (x, y, std::move (containerName))
{
    view->timeParameter = time;
    if (time != nullptr)
        view->timeBinding = std::make_unique<ParameterBinding> (*time);
}

TimeStopXYControlContainer::~TimeStopXYControlContainer()
{
    stopListening (view->timeBinding.get());
}

void TimeStopXYControlContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    // The guard comes before the base call, so a second attach adds no second time listener.
    if (listenedState != nullptr)
        return;
    XYControlContainer::attachToState (state);
    view->timeHostParameter = hostFor (state, view->timeBinding.get());
    listenTo (view->timeBinding.get(), view->timeHostParameter);
}
