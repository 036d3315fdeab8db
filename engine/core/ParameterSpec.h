#pragma once

#include "ParameterLink.h"

#include <cstdint>
#include <string>
#include <vector>

// Converts a whole buffer in place between normalised (0 .. 1) and plain
// values of the range minimum .. maximum. Both directions clamp first.
using ParameterMappingFunction = void (*) (float minimum, float maximum, float* values, uint32_t count);

// Text of a whole-numbered value, e.g. the name of an effect type.
using ValueToTextFunction = std::string (*) (int index);

// Plain description a Parameter is built from; copied into each parameter.
struct ParameterSpec
{
    float minimum = 0.0f;
    float maximum = 0.0f;
    int32_t unit = 0;
    int32_t flags = 0;
    // Multiplier from the host value to the value the signal code sees.
    float scale = 1.0f;
    // When not empty the host value is an index into this list.
    std::vector<float> valueList;
    // Texts by rounded value.
    std::vector<std::string> labels;
    // Not owned; null unless the parameter refers to others.
    std::vector<ParameterLink>* links = nullptr;
    ParameterMappingFunction fromNormalised = nullptr;
    ParameterMappingFunction toNormalised = nullptr;
    ValueToTextFunction valueToTextFunction = nullptr;
};
