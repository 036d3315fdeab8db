/*
 * Decides whether a rule dims its targets. Each condition checks its parameter's latest value
 * against a list of values, or against zero when the list is empty, and the rule combines its
 * conditions as any or all. setValue stores a value and raises dirty for the editor's tick to
 * take.
 */
#include "ui/editor/ControlDimRule.h"

#include <algorithm>

ControlDimCondition& ControlDimCondition::operator= (const ControlDimCondition& other)
{
    parameterIndex = other.parameterIndex;
    values = other.values;
    // An atomic cannot be copied, so its current value is loaded instead.
    currentValue = other.currentValue.load();
    return *this;
}

bool ControlDimCondition::holds (bool anyMode) const
{
    const auto value = currentValue.load();
    if (! values.empty())
        return std::find (values.begin(), values.end(), value) != values.end();
    return anyMode ? value > 0 : value != 0;
}

ControlDimRule::ControlDimRule (std::vector<ControlDimCondition> ruleConditions, std::vector<int32_t> ruleTargets, bool any)
    : conditions (std::move (ruleConditions))
    , targets (std::move (ruleTargets))
    , anyMode (any)
{
}

bool ControlDimRule::dimsTargets() const
{
    // In any mode the targets dim when no condition holds. An empty condition list therefore
    // always dims in any mode and never dims in all mode.
    if (anyMode)
        return std::none_of (conditions.begin(), conditions.end(), [] (const auto& c)
                             { return c.holds (true); });
    return ! std::all_of (conditions.begin(), conditions.end(), [] (const auto& c)
                          { return c.holds (false); });
}

bool ControlDimRule::setValue (int32_t parameterIndex, int32_t value)
{
    for (auto& condition : conditions)
    {
        if (condition.parameterIndex == parameterIndex)
        {
            // The value is stored before dirty is raised, and only the first condition with this
            // index is written.
            condition.currentValue = value;
            dirty = true;
            return true;
        }
    }
    return false;
}
