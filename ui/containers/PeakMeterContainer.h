#pragma once

#include "ui/containers/UIContainer.h"
#include "ui/look/PeakMeterView.h"

#include <memory>
#include <string>

class ParameterUI;

// A level bar fed from the engine's live value of a display entry (the
// sequencer's output). It watches the level on the editor's timer and
// repaints the bar only when what it shows changed.
class PeakMeterContainer : public UIContainer
{
public:
    // The view starts narrow and scaled, with every other flag clear and no
    // source.
    PeakMeterContainer (ParameterUI* parameter, std::string name);

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void refreshDisplay() override;

    void resized() override;

    PeakMeterView& getView() noexcept { return *view; }

private:
    std::unique_ptr<PeakMeterView> view;
    int sourceChannels = 0;
};
