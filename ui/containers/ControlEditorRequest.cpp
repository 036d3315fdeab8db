/*
 * Carries what a control passes to the value editor and converts between normalised and display
 * values, using the request's callbacks when they are set and a straight line between min and max
 * otherwise.
 */
#include "ui/containers/ControlEditorRequest.h"

#include <utility>

ControlEditorRequest::ControlEditorRequest (juce::String requestName, Parameter* requestParameter)
    : name (std::move (requestName))
    , parameter (requestParameter)
{
}

ControlEditorRequest::ControlEditorRequest (juce::String requestName,
                                            Parameter* requestParameter,
                                            float defaultDisplayValue,
                                            juce::String unitSuffix,
                                            float displayMin,
                                            float displayMax,
                                            DisplayCallback fromDisplayCallback,
                                            DisplayCallback toDisplayCallback)
    : name (std::move (requestName))
    , parameter (requestParameter)
    , hasDisplayScale (true)
    , defaultValue (defaultDisplayValue)
    , suffix (std::move (unitSuffix))
    , min (displayMin)
    , max (displayMax)
    , fromDisplay (fromDisplayCallback)
    , toDisplay (toDisplayCallback)
{
}

float ControlEditorRequest::toDisplayValue (float normalised) const
{
    if (toDisplay != nullptr)
    {
        // The callback converts in place, so the argument itself carries the result back.
        toDisplay (min, max, &normalised, 1);
        return normalised;
    }
    // With min 20 and max 120, normalised 0.25 gives 20 + 0.25 * 100 = 45.
    return min + normalised * (max - min);
}

float ControlEditorRequest::fromDisplayValue (float display) const
{
    if (fromDisplay != nullptr)
    {
        fromDisplay (min, max, &display, 1);
        return display;
    }
    // Equal ends have no inverse: every display value maps to the low end.
    if (max == min)
        return 0.0f;
    // This undoes the line above: 45 with the same ends gives (45 - 20) / 100 = 0.25, and values
    // outside the ends land outside 0 to 1.
    return (display - min) / (max - min);
}
