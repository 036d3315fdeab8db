#pragma once

#include "ui/containers/KnobContainer.h"
#include "ui/containers/MutableModeMap.h"
#include "ui/containers/OnOffContainer.h"
#include "ui/containers/ParameterFollower.h"
#include "ui/containers/RadioContainer.h"
#include "ui/containers/SliderContainer.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// One panel over up to three parameters whose visible controls change with a
// mode name. It owns three sliders, three knobs, a radio group and an on/off
// button, all bound at once, and shows the subset the mode map gives for the
// current mode, stacked by weight, re-titled, with value texts in display
// units.
class MutableContainer : public UIContainer
{
public:
    static constexpr int parameterCount = 3;

    // params[0..2] are the panel's parameters; missing ones are treated as
    // absent (their controls show defaults and edit nothing).
    MutableContainer (std::vector<Parameter*> params, std::string name);
    ~MutableContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void refreshDisplay() override;

    // Shows the mode's controls. A mode the map does not hold (or no map)
    // shows none.
    void setMode (std::string newMode);
    const std::string& getMode() const noexcept { return mode; }

    // The mode's entry, created empty when missing (in a map of the
    // container's own when the owner gave none).
    std::vector<MutableControlSpec*>& modeControls (const std::string& modeName);

    // Display texts and dimming for parameter i at plain value v.
    void showValue (int index, float value);

    const std::vector<std::pair<UIContainer*, int>>& getVisibleControls() const noexcept { return visibleControls; }

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics&) override {}
    void resized() override;

    // Set by the owner before the first setMode; not owned.
    MutableModeMap* modeMap = nullptr;

    std::array<std::unique_ptr<SliderContainer>, parameterCount> sliders;
    std::array<std::unique_ptr<KnobContainer>, parameterCount> knobs;
    std::unique_ptr<RadioContainer> radio;
    std::unique_ptr<OnOffContainer> onOff;

private:
    // The current mode's specs; empty when the map has none.
    const std::vector<MutableControlSpec*>& currentSpecs() const;
    void rebuildVisibleControls();
    void layoutVisibleControls();
    int visiblePositionAt (int y) const;

    std::string mode { "Volume" };
    std::vector<UIContainer*> allControls;
    std::vector<std::pair<UIContainer*, int>> visibleControls;
    std::vector<Parameter*> params;
    // Holds the modes when the owner gives no map.
    MutableModeMap ownModeMap;
    // One per parameter: the latest host value waits for the next tick.
    std::array<ParameterFollower, parameterCount> followers;
};
