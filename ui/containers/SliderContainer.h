#pragma once

#include "ui/containers/UIContainer.h"
#include "ui/look/CustomSlider.h"
#include "ui/look/SliderLookAndFeel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DSPKernel;
class Parameter;

// A vertical bar slider bound to one host parameter through JUCE's slider
// attachment (which keeps slider and host value in step both ways and makes
// every drag one change gesture), showing the engine's live value of the
// parameter while the kernel keeps one.
class SliderContainer : public UIContainer
{
public:
    SliderContainer (Parameter* parameter, std::string name, std::vector<std::string> labels);
    ~SliderContainer() override;

    void setParameter (ParameterBase* newParameter) override;
    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void setDimmed (bool shouldBeDimmed) override;
    void refreshDisplay() override;

    void resized() override;

    juce::Slider& getSlider() noexcept { return *slider; }

    // Declared before the slider, which paints with it.
    SliderLookAndFeel look;

protected:
    // Hands the engine's live value and flag to the look when either changed
    // since the last tick; true when it did.
    bool refreshLiveValue();

    DSPKernel* kernel = nullptr;
    float lastLiveValue = 0.0f;
    std::uint8_t lastLiveFlag = 0;

private:
    // Settles the parameter tree around each drag, so that the drag's value
    // changes land in the undo step the attachment opens for it.
    class EditingSlider : public CustomSlider
    {
    public:
        void startedDragging() override;
        void stoppedDragging() override;

        juce::AudioProcessorValueTreeState* state = nullptr;
    };

    std::unique_ptr<EditingSlider> slider;
    std::unique_ptr<juce::SliderParameterAttachment> attachment;
};
