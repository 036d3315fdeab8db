#pragma once

#include "ui/containers/RadioContainer.h"
#include "ui/containers/UIContainer.h"
#include "ui/look/kit/SimpleCurveView.h"

#include <memory>
#include <string>

class Parameter;
class ParameterUI;

// The curve of a shaping parameter, optionally with dots at the engine's
// output levels of a display entry and a small radio group whose parameter
// switches the curve between 0 .. 1 and -1 .. 1.
class SimpleCurveContainer : public UIContainer
    , private juce::AudioProcessorValueTreeState::Listener
{
public:
    SimpleCurveContainer (Parameter* curve, std::string name, ParameterUI* points, Parameter* mode);
    ~SimpleCurveContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void setDimmed (bool shouldBeDimmed) override;
    void refreshDisplay() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void resized() override;

    SimpleCurveView& getView() noexcept { return *view; }
    // Null without a mode parameter.
    RadioContainer* getRadio() noexcept { return radio.get(); }

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void copyPoints();
    void copyLiveValue();

    std::unique_ptr<SimpleCurveView> view;
    std::unique_ptr<RadioContainer> radio;
    ParameterBase* pointParameter = nullptr;
    juce::AudioProcessorValueTreeState* listenedState = nullptr;
};
