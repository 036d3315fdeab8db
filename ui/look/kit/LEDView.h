#pragma once

#include "ui/look/UIView.h"

#include <atomic>
#include <vector>

// A column of round lamps whose brightness follows engine values: lamp i is
// centred in the i-th of count equal rows, at 40 % opacity when off and
// fully lit at level 1.
class LEDView : public UIView
{
public:
    LEDView();

    // Resizes the lamp levels (new lamps start off); fewer than one lamp
    // draws nothing.
    void setCount (int newCount);
    int getCount() const noexcept { return count; }

    // The bounds of lamp i, as painted.
    juce::Rectangle<float> lampBounds (int lamp) const;

    void paint (juce::Graphics& g) override;

    // The kernel's live values of the bound entry, or null; set by the owner.
    std::atomic<float>* source = nullptr;
    // Lamps glow on events and fade instead of following the values.
    bool decaying = false;
    std::vector<float> values;

private:
    int count = 1;
};
