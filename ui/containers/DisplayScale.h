#pragma once

#include "ui/containers/DisplayCallback.h"

#include <juce_core/juce_core.h>

#include <cstdint>

// How a control shows a normalised parameter value in other units.
struct DisplayScale
{
    DisplayScale() = default;
    DisplayScale (float defaultDisplayValue,
                  float displayMin,
                  float displayMax,
                  juce::String unitSuffix,
                  DisplayCallback toDisplayCallback,
                  DisplayCallback fromDisplayCallback,
                  int32_t dimmedIndex)
        : defaultValue (defaultDisplayValue)
        , min (displayMin)
        , max (displayMax)
        , suffix (std::move (unitSuffix))
        , toDisplay (toDisplayCallback)
        , fromDisplay (fromDisplayCallback)
        , dimIndex (dimmedIndex)
    {
    }

    float defaultValue = 0.5f;
    float min = 0.0f;
    float max = 1.0f;
    juce::String suffix;
    DisplayCallback toDisplay = nullptr;
    DisplayCallback fromDisplay = nullptr;

    // The position, in the mutable container's visible list, of the control
    // dimmed while this one is at 0; -1 for none.
    int32_t dimIndex = -1;
};
