#pragma once

#include "ParameterSpec.h"

#include <cstdint>

// A parameter description with only its range, unit and flags set.
inline ParameterSpec makeSpec (float minimum, float maximum, int32_t unit, int32_t flags = 0)
{
    ParameterSpec spec;
    spec.minimum = minimum;
    spec.maximum = maximum;
    spec.unit = unit;
    spec.flags = flags;
    return spec;
}
