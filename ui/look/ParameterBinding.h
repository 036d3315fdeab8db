#pragma once

#include "Parameter.h"

#include <string>

// What a view keeps of a bound parameter: its range, to turn plain values
// into positions and back, and its id, to recognise the parameter tree's
// change calls.
struct ParameterBinding
{
    explicit ParameterBinding (const Parameter& parameter)
        : rangeStart (parameter.minimum)
        , rangeEnd (parameter.maximum)
        , parameterID (parameter.id)
    {
    }

    ParameterBinding (float start, float end, std::string identifier)
        : rangeStart (start)
        , rangeEnd (end)
        , parameterID (std::move (identifier))
    {
    }

    float rangeStart = 0.0f;
    float rangeEnd = 1.0f;
    std::string parameterID;
};
