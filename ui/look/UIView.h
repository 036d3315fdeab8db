#pragma once

#include "ui/look/UIColours.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The base of the kit's custom-drawn views: a component with a dimmed state
// and a colour, both written by the view's owner and read when it paints.
class UIView : public juce::Component
{
public:
    bool dimmed = false;
    juce::Colour colour = UIColours::accent;
};
