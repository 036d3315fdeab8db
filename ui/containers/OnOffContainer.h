#pragma once

#include "ui/containers/ParameterFollower.h"
#include "ui/containers/UIContainer.h"
#include "ui/look/ButtonLookAndFeel.h"
#include "ui/look/HostParameterEdit.h"

#include <memory>
#include <string>
#include <vector>

class Parameter;

// One toggle button over an on/off parameter. It follows the host value on
// the editor's timer and writes the parameter itself, each click one change
// gesture and one undo step. The button always ends up showing the host's
// value: a click writes what the button now shows and then takes the value
// back from the parameter.
class OnOffContainer : public UIContainer
{
public:
    // Two labels are the on and off texts; one label serves for both.
    OnOffContainer (Parameter* parameter, std::string name, std::vector<std::string> labels);
    ~OnOffContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void setDimmed (bool shouldBeDimmed) override;
    void refreshDisplay() override;

    // The button's click: writes the state the button has just flipped to.
    virtual void toggle();

    void resized() override;

    juce::ToggleButton& getButton() noexcept { return *button; }
    bool isShownOn() const noexcept { return isOn; }

    // Declared before the button, which paints with it.
    ButtonLookAndFeel look;

protected:
    void show (float plainValue);

    ParameterFollower follower;
    HostParameterEdit edit;
    bool isOn = false;

private:
    std::unique_ptr<juce::ToggleButton> button;
};
