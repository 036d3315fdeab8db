#pragma once

#include "ui/containers/UIContainer.h"
#include "ui/look/kit/CompressorWindow.h"

#include <memory>
#include <string>

class Parameter;
class ParameterUI;

// A compressor's curve fed by the engine's live values of a display entry
// (threshold, slope, knee, level, make-up gain, in that order), with a drag
// that moves two parameters: the first along the 1:1 diagonal, the second
// across it. The live values are read on every editor tick; the curve is
// repainted when one changed.
class CompressorViewContainer : public UIContainer
{
public:
    CompressorViewContainer (ParameterUI* curve, Parameter* diagonal, Parameter* cross, std::string name);

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void refreshDisplay() override;

    void resized() override;

    CompressorWindow& getView() noexcept { return *view; }

    Parameter* diagonalParameter = nullptr;
    Parameter* crossParameter = nullptr;

private:
    std::unique_ptr<CompressorWindow> view;
};
