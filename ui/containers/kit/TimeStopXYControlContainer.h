#pragma once

#include "ui/containers/kit/XYControlContainer.h"
#include "ui/look/kit/TimeStopXYControlView.h"

// The time-stop pad bound to its curve (horizontal), time (vertical) and
// on/off (third) parameters. A host change of the third parameter only asks
// for a repaint.
class TimeStopXYControlContainer : public XYControlContainer<TimeStopXYControlView>
{
public:
    TimeStopXYControlContainer (Parameter* x, Parameter* y, Parameter* time, std::string name);
    ~TimeStopXYControlContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
};
