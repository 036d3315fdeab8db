#pragma once

#include "ui/containers/UIContainer.h"
#include "ui/containers/kit/MultibandCompressorBandContainer.h"

#include <memory>
#include <string>
#include <vector>

class Parameter;
class ParameterUI;

// Three bands side by side ("LOW", "MID", "HIGH"), each over its slice of the
// extra parameters: two thresholds per band (lower, upper), or with exactly
// twelve extras also two ratios (lower, upper). The display entry's live
// values hold a peak and a bar level per band.
class MultibandCompressorContainer : public UIContainer
{
public:
    static constexpr int bandCount = 3;

    MultibandCompressorContainer (ParameterUI* levels, const std::vector<Parameter*>& extras, std::string name);

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void setDimmed (bool shouldBeDimmed) override;
    void refreshDisplay() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void resized() override;

    MultibandCompressorBandContainer& getBand (size_t band) { return *bands.at (band); }

    std::vector<std::unique_ptr<MultibandCompressorBandContainer>> bands;
    bool hasRatios = false;
};
