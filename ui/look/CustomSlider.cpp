/*
 * Right-button presses are dropped here, before juce::Slider sees them.
 */
#include "ui/look/CustomSlider.h"

void CustomSlider::mouseDown (const juce::MouseEvent& event)
{
    if (! event.mods.isRightButtonDown())
        juce::Slider::mouseDown (event);
}
