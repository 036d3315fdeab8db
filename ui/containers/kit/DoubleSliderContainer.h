#pragma once

#include "ui/containers/UIContainer.h"
#include "ui/look/kit/DoubleSliderView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Parameter;

// A low and a high frequency parameter on one range slider. Host changes
// arrive on any thread and show on the editor's next tick; a right click
// opens the value editor for both.
class DoubleSliderContainer : public UIContainer
    , private juce::AudioProcessorValueTreeState::Listener
{
public:
    // Colours, when given, replace the view's left, middle and right region
    // colours in order.
    DoubleSliderContainer (Parameter* low, Parameter* high, std::string name, std::vector<uint32_t> colours);
    ~DoubleSliderContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void setDimmed (bool shouldBeDimmed) override;
    void refreshDisplay() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void resized() override;

    DoubleSliderView& getView() noexcept { return *view; }

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void listenTo (juce::AudioProcessorValueTreeState& state, const ParameterBinding* binding, juce::RangedAudioParameter*& host);

    std::unique_ptr<DoubleSliderView> view;
    juce::AudioProcessorValueTreeState* listenedState = nullptr;
};
