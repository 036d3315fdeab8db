#pragma once

#include "ui/containers/SliderContainer.h"
#include "ui/containers/UIContainer.h"
#include "ui/look/ButtonLookAndFeel.h"
#include "ui/look/kit/WavetableWindow.h"

#include <atomic>
#include <memory>
#include <string>

class Parameter;

// A wavetable display with a vertical slider for the table position on its
// right, a horizontal slider for a second parameter under it and a "3D"/"2D"
// toggle in the corner between them. On every tick it takes a changed table
// and the engine's values of both parameters, and redraws only what changed.
// No title shows.
class WavetableViewContainer : public UIContainer
{
public:
    WavetableViewContainer (Parameter* position, Parameter* other, std::string name);
    ~WavetableViewContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void setDimmed (bool shouldBeDimmed) override;
    void refreshDisplay() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void resized() override;

    WavetableWindow& getView() noexcept { return *view; }
    SliderContainer& getPositionSlider() noexcept { return *positionSlider; }
    SliderContainer& getOtherSlider() noexcept { return *otherSlider; }
    juce::ToggleButton& getModeButton() noexcept { return *modeButton; }

    // An outside flag that follows the toggle, when someone wants it.
    std::atomic<bool>* threeDTarget = nullptr;

private:
    void modeClicked();
    // Takes a new table when its owner raised the changed flag; true when it did.
    bool takeChangedTable();

    // Declared before the button, which paints with it.
    ButtonLookAndFeel buttonLook;
    std::unique_ptr<juce::ToggleButton> modeButton;
    std::unique_ptr<WavetableWindow> view;
    std::unique_ptr<SliderContainer> positionSlider;
    std::unique_ptr<SliderContainer> otherSlider;
    Parameter* positionParameter = nullptr;
    Parameter* otherParameter = nullptr;
};
