#pragma once

#include "ui/look/UIColours.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Parameter;

// The base of the kit's looks: JUCE's own look plus the accent colour, the
// bound parameter (the source of value texts) and the dimmed state. The
// owning control writes the members; the look reads them on every paint.
class CommonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    juce::Colour accent = UIColours::accent;
    Parameter* parameter = nullptr;
    bool dimmed = false;
};
