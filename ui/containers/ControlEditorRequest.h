#pragma once

#include "ui/containers/DisplayCallback.h"

#include <juce_core/juce_core.h>

class Parameter;

// What a control asks the value editor to show: the parameter and, for
// controls that show their value in other units, how to convert it.
struct ControlEditorRequest
{
    // A request in the parameter's own units.
    ControlEditorRequest (juce::String name, Parameter* parameter);

    // A request in display units between min (normalised 0) and max (1).
    ControlEditorRequest (juce::String name,
                          Parameter* parameter,
                          float defaultValue,
                          juce::String suffix,
                          float min,
                          float max,
                          DisplayCallback fromDisplay,
                          DisplayCallback toDisplay);

    // The display value of a normalised value, and back.
    float toDisplayValue (float normalised) const;
    float fromDisplayValue (float display) const;

    juce::String name;
    Parameter* parameter = nullptr;
    bool hasDisplayScale = false;
    float defaultValue = 0.0f;
    juce::String suffix;
    float min = 0.0f;
    float max = 0.0f;
    DisplayCallback fromDisplay = nullptr;
    DisplayCallback toDisplay = nullptr;
};
