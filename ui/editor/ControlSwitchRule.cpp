/*
 * Reads the rule's groups and its atomic value: every group flattened in order for the full set,
 * or the one group the value indexes for what is shown.
 */
#include "ui/editor/ControlSwitchRule.h"

ControlSwitchRule::ControlSwitchRule (int32_t index, std::vector<std::vector<int32_t>> ruleGroups)
    : parameterIndex (index)
    , groups (std::move (ruleGroups))
{
}

std::vector<int32_t> ControlSwitchRule::allControls() const
{
    std::vector<int32_t> all;
    for (const auto& group : groups)
        all.insert (all.end(), group.begin(), group.end());
    return all;
}

std::vector<int32_t> ControlSwitchRule::shownControls() const
{
    const auto value = currentValue.load();
    // The signed test catches negatives before the cast to size; with three groups, a value of 3
    // or -1 gives an empty set.
    if (value < 0 || value >= (int32_t) groups.size())
        return {};
    return groups[(std::size_t) value];
}

void ControlSwitchRule::setValue (int32_t value)
{
    currentValue = value;
    dirty = true;
}
