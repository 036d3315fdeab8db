#pragma once

#include "Parameter.h"

#include <string>

// What a view keeps of a parameter bound to it: its range and identifier.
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

    float rangeStart;
    float rangeEnd;
    std::string parameterID;
};
