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

    float rangeStart = 0.0f;
    float rangeEnd = 1.0f;
    std::string parameterID;
};
