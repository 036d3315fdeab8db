#pragma once

#include "ui/containers/UIContainer.h"
#include "ui/look/kit/DoubleCompressorWindow.h"

#include <memory>
#include <string>

class Parameter;
class ParameterUI;

// A two-threshold transfer curve: the thresholds come from two host
// parameters, the level from the engine's live value of a display entry.
// Both are compared with what is drawn on every editor tick and the view is
// repainted when something changed. A right click asks the value editor for
// both thresholds, the upper first.
class DoubleCompressorViewContainer : public UIContainer
{
public:
    DoubleCompressorViewContainer (ParameterUI* level, Parameter* upperThreshold, Parameter* lowerThreshold, std::string name);

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void setDimmed (bool shouldBeDimmed) override;
    void refreshDisplay() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void resized() override;

    DoubleCompressorWindow& getView() noexcept { return *view; }

    const std::atomic<float>* levelLive = nullptr;
    // The view's level shading follows this switch.
    bool meterOn = true;
    Parameter* upperThresholdEntry = nullptr;
    Parameter* lowerThresholdEntry = nullptr;

private:
    std::unique_ptr<DoubleCompressorWindow> view;
};
