#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

// One condition of a dim rule. The editor's parameter listener writes
// currentValue on whatever thread changed the parameter while its timer
// reads it, hence the atomic; copying takes the value as it stands.
struct ControlDimCondition
{
    ControlDimCondition (int32_t index, std::vector<int32_t> holdingValues, int32_t value = 0)
        : parameterIndex (index)
        , values (std::move (holdingValues))
        , currentValue (value)
    {
    }
    ControlDimCondition (const ControlDimCondition& other)
        : parameterIndex (other.parameterIndex)
        , values (other.values)
        , currentValue (other.currentValue.load())
    {
    }
    ControlDimCondition& operator= (const ControlDimCondition& other);

    // An empty value list holds for a positive value in any mode, and for
    // any non-zero value in all mode.
    bool holds (bool anyMode) const;

    int32_t parameterIndex = -1;
    std::vector<int32_t> values;
    std::atomic<int32_t> currentValue { 0 };
};

// Dims its targets unless its conditions hold: one of them in any mode, all
// of them otherwise. The listener stores the values first and raises `dirty`
// last, so a timer that sees the flag sees the values.
class ControlDimRule
{
public:
    ControlDimRule (std::vector<ControlDimCondition> ruleConditions, std::vector<int32_t> ruleTargets, bool any);

    // Whether the targets are dimmed for the current values.
    bool dimsTargets() const;

    // Stores the value of the first condition watching this parameter and
    // marks the rule dirty. False when no condition watches it.
    bool setValue (int32_t parameterIndex, int32_t value);

    std::vector<ControlDimCondition> conditions;
    std::vector<int32_t> targets;
    bool anyMode = false;
    std::atomic<bool> dirty { false };
};
