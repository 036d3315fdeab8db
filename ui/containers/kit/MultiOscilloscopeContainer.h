#pragma once

#include "ui/containers/UIContainer.h"
#include "ui/look/kit/MultiCurvesComponent.h"

#include <memory>
#include <string>

class ParameterUI;

// Frames the animated curves of MultiCurvesComponent. It binds nothing and
// shows no title, whatever its name; colour and dimming stay the base's and
// do not reach the curves.
class MultiOscilloscopeContainer : public UIContainer
{
public:
    MultiOscilloscopeContainer (ParameterUI* parameter, std::string name);
    ~MultiOscilloscopeContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState&) override {}
    void refreshDisplay() override;

    void resized() override;

    MultiCurvesComponent& getView() noexcept { return *view; }

private:
    std::unique_ptr<MultiCurvesComponent> view;
};
