#pragma once

#include "ui/containers/UIContainer.h"
#include "ui/look/kit/MultibandCompressorBandView.h"

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

class Parameter;

// One band of a multiband display: its two thresholds (and, when given, its
// two ratios) as host parameters, its peak and bar levels from two live
// values of the engine. Threshold changes arrive on any thread and repaint
// the band on the next editor tick. A right click asks the value editor for
// both thresholds.
class MultibandCompressorBandContainer : public UIContainer
    , private juce::AudioProcessorValueTreeState::Listener
{
public:
    // parameters: lower threshold, upper threshold and, with exactly four,
    // lower ratio and upper ratio. Missing ones stay null.
    MultibandCompressorBandContainer (std::vector<Parameter*> parameters, std::string name);
    ~MultibandCompressorBandContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void setDimmed (bool shouldBeDimmed) override;
    void refreshDisplay() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void resized() override;

    MultibandCompressorBandView& getView() noexcept { return *view; }

    bool hasRatios = false;
    // The band's peak and bar levels in the engine; null until attached or
    // when the engine keeps none for the band.
    const std::atomic<float>* bandLive = nullptr;
    bool bypassed = false;
    bool regionsOn = true;
    std::array<bool, 2> sectionsShown { true, true };
    bool muted = false;
    bool showRatioLines = false;
    Parameter* lowerThresholdEntry = nullptr;
    Parameter* upperThresholdEntry = nullptr;
    Parameter* lowerRatioEntry = nullptr;
    Parameter* upperRatioEntry = nullptr;
    // Set by the listener on any thread, cleared on the editor's tick.
    std::atomic<bool> thresholdsChanged { false };

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    juce::RangedAudioParameter* listenTo (juce::AudioProcessorValueTreeState& state, const Parameter* entry);

    std::unique_ptr<MultibandCompressorBandView> view;
    juce::AudioProcessorValueTreeState* listenedState = nullptr;
    juce::StringArray listenedIds;
};
