#pragma once

#include "ui/containers/UIContainer.h"
#include "ui/look/FilterView.h"

#include <memory>
#include <string>

class Parameter;

// A filter pad over a cutoff (horizontal) and a resonance (vertical)
// parameter. Host changes arrive on any thread and show on the editor's next
// tick, as do the engine's live values of both parameters; a right click
// opens the value editor for both, cutoff first.
class FilterContainer : public UIContainer
    , private juce::AudioProcessorValueTreeState::Listener
{
public:
    FilterContainer (Parameter* cutoff, Parameter* resonance, std::string name);
    ~FilterContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void setDimmed (bool shouldBeDimmed) override;
    void refreshDisplay() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void resized() override;

    FilterView& getView() noexcept { return *view; }

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    std::unique_ptr<FilterView> view;
    juce::AudioProcessorValueTreeState* listenedState = nullptr;
};
