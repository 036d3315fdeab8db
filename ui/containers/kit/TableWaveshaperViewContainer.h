#pragma once

#include "ui/containers/UIContainer.h"
#include "ui/look/ButtonLookAndFeel.h"
#include "ui/look/kit/TableWaveshaperWindow.h"

#include <memory>
#include <string>

class OnOffContainer;
class Parameter;
class SliderContainer;

// A table of waveshapes with a slider for each of its two parameters (the
// first upright at the right, the second under the display), a 3D/2D switch
// in the corner between them and an "Asym"/"Sym" button for a third
// parameter. A right click opens the value editor for the first and second
// parameters.
class TableWaveshaperViewContainer : public UIContainer
{
public:
    TableWaveshaperViewContainer (Parameter* first, Parameter* second, Parameter* third, std::string name);
    ~TableWaveshaperViewContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void setDimmed (bool shouldBeDimmed) override;
    void refreshDisplay() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void resized() override;

    // The switch's click: shows the table flat or in 3D, and mirrors the
    // choice into the shared flag when an owner attached one.
    void switchMode();
    void attachSharedModeFlag (std::atomic<bool>* flag) noexcept { sharedModeFlag = flag; }

    TableWaveshaperWindow& getView() noexcept { return *view; }
    juce::ToggleButton& getModeSwitch() noexcept { return *modeSwitch; }
    SliderContainer& getFirstSlider() noexcept { return *firstSlider; }
    SliderContainer& getSecondSlider() noexcept { return *secondSlider; }
    OnOffContainer& getSymmetry() noexcept { return *symmetry; }

private:
    std::unique_ptr<juce::ToggleButton> modeSwitch;
    // Declared after the switch: destroyed first, once the switch has let
    // go of it in the destructor.
    ButtonLookAndFeel look;
    std::unique_ptr<TableWaveshaperWindow> view;
    std::unique_ptr<SliderContainer> firstSlider;
    std::unique_ptr<SliderContainer> secondSlider;
    std::unique_ptr<OnOffContainer> symmetry;
    std::atomic<bool>* sharedModeFlag = nullptr;
    Parameter* firstParameter = nullptr;
    Parameter* secondParameter = nullptr;
};
