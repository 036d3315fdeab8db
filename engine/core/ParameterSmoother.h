#pragma once

#include "ParameterRamp.h"

#include <memory>

// Holds either a ramp (smoothed parameters) or a plain value (Immediate
// parameters) of one Parameter.
class ParameterSmoother
{
public:
    ParameterSmoother (bool withRamp, bool roundTargetsToInteger);

    bool hasRamp() const noexcept { return ramp != nullptr; }

    // The value last set: the ramp's lastSetValue, or plainValue.
    float getValue() const noexcept { return ramp != nullptr ? ramp->lastSetValue : plainValue; }

    std::unique_ptr<ParameterRamp> ramp;
    float plainValue = 0.0f;
    // Integer parameters without a value list ramp to whole numbers.
    const bool roundToInteger;
};
