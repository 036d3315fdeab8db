#pragma once

#include "ui/containers/UIContainer.h"
#include "ui/look/kit/LEDView.h"

#include <memory>
#include <string>

class ParameterUI;

// Lamps fed from the live values of a display entry on the editor's timer,
// laid out as the peak meter is. Following, a lamp shows the value; in glow
// mode (the view's decaying flag) a positive value is an event: the lamp
// takes it, the engine's value is cleared, and the lamp fades over the next
// ticks.
class LEDContainer : public UIContainer
{
public:
    LEDContainer (ParameterUI* parameter, std::string name);

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void refreshDisplay() override;

    void resized() override;

    // One glow-mode tick of a lamp without an event: 1 -> 0.88 -> 0.5198 -> 0.
    static float fade (float level);

    LEDView& getView() noexcept { return *view; }

private:
    // Takes lamp i's event (0 when none), leaving 0 behind.
    float takeEvent (size_t lamp);

    std::unique_ptr<LEDView> view;
    // How many live values the source holds; lamps beyond them stay dark.
    int sourceCount = 0;
};
