#pragma once

#include "ui/containers/UIContainer.h"
#include "ui/look/kit/WaveshaperWindow.h"

#include <memory>
#include <string>

class Parameter;

// A waveshaper's transfer curve, optionally bound to two parameters the
// curve's drag moves (both or neither). It follows no host value itself.
class WaveshaperViewContainer : public UIContainer
{
public:
    WaveshaperViewContainer (Parameter* parameter, std::string name);
    ~WaveshaperViewContainer() override;

    // The two parameters a drag moves; both are needed.
    void bindDragParameters (Parameter* first, Parameter* second);

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void setDimmed (bool shouldBeDimmed) override;
    void resized() override;

    WaveshaperWindow& getView() noexcept { return *view; }

private:
    std::unique_ptr<WaveshaperWindow> view;
};
