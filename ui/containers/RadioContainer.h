#pragma once

#include "ui/containers/ParameterFollower.h"
#include "ui/containers/UIContainer.h"
#include "ui/look/ButtonLookAndFeel.h"
#include "ui/look/HostParameterEdit.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Parameter;

// One toggle button per choice, one of them on. It follows the host value on
// the editor's timer and writes the parameter itself, each click one change
// gesture and one undo step.
class RadioContainer : public UIContainer
{
public:
    // One button per label (values 0, 1, ...); without labels one per whole
    // value of the parameter's range, texted by the parameter.
    RadioContainer (Parameter* parameter, std::string name, std::vector<std::string> labels);
    ~RadioContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void setDimmed (bool shouldBeDimmed) override;
    void refreshDisplay() override;

    // A button standing for the whole value `value` (in plain mode).
    void addButton (int value, const juce::String& text);

    // A look of its own per button, with that button's accent; these looks
    // keep their colours through later accent and dimming changes.
    void setButtonColours (const std::vector<uint32_t>& colours);

    void resized() override;

    int getNumButtons() const noexcept { return static_cast<int> (buttons.size()); }
    juce::ToggleButton& getButton (int position) noexcept { return *buttons[static_cast<size_t> (position)]; }
    // The position of the button that is on, or -1.
    int selectedPosition() const;

    // False: button i stands for its plain value; true: for i / (n - 1).
    bool valueIsNormalised = false;
    bool horizontal = false;

    // Declared before the buttons, which paint with them.
    ButtonLookAndFeel look;

private:
    void buttonClicked (int position);
    // The position a host value selects, or -1 when it selects none.
    int positionForValue (float plainValue) const;
    float valueForPosition (int position) const;

    std::vector<std::unique_ptr<ButtonLookAndFeel>> buttonLooks;
    std::vector<std::unique_ptr<juce::ToggleButton>> buttons;
    std::vector<int> buttonValues;
    ParameterFollower follower;
    HostParameterEdit edit;
};
