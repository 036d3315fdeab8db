#pragma once

#include "ui/containers/SimpleButtonContainerDelegate.h"
#include "ui/containers/UIContainer.h"
#include "ui/look/ButtonLookAndFeel.h"

#include <memory>
#include <string>

class Parameter;

// One push button, bound to no value, that reports its clicks to a delegate.
// It has no title strip: the button carries the name.
class SimpleButtonContainer : public UIContainer
    , private juce::Button::Listener
{
public:
    // The button's text is the name as given (not upper-cased).
    SimpleButtonContainer (Parameter* parameter, const std::string& name);
    ~SimpleButtonContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState&) override {}
    void setAccentColour (juce::Colour colour) override;
    void setDimmed (bool shouldBeDimmed) override;

    void resized() override;

    juce::TextButton& getButton() noexcept { return *button; }

    // The owner that hears the clicks; the base's delegate still receives
    // the value-editor requests.
    SimpleButtonContainerDelegate* clickDelegate = nullptr;

    // Declared before the button, which paints with it.
    ButtonLookAndFeel look;

private:
    void buttonClicked (juce::Button*) override;

    std::unique_ptr<juce::TextButton> button;
};
