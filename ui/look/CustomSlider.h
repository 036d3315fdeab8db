#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The slider the containers use. A right-button press belongs to the
// container (it opens the value editor), so neither the slider nor its
// listeners see it.
class CustomSlider : public juce::Slider
{
public:
    CustomSlider() = default;

    void mouseDown (const juce::MouseEvent&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomSlider)
};
