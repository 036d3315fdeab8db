/*
 * Builds a ramp only when asked; otherwise the value stays plain.
 */
#include "ParameterSmoother.h"

ParameterSmoother::ParameterSmoother (bool withRamp, bool roundTargetsToInteger)
    : ramp (withRamp ? std::make_unique<ParameterRamp>() : nullptr)
    , roundToInteger (roundTargetsToInteger)
{
}
