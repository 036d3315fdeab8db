#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

// Shows one group of controls out of several: group k while the watched
// parameter's value is k, none for a value outside the groups. The value and
// the flag are written by the editor's parameter listener on any thread and
// read by its timer; the value is stored before the flag is raised.
class ControlSwitchRule
{
public:
    ControlSwitchRule (int32_t index, std::vector<std::vector<int32_t>> ruleGroups);

    // Every control any group lists, each once per listing.
    std::vector<int32_t> allControls() const;

    // The controls shown for the current value; empty outside the groups.
    std::vector<int32_t> shownControls() const;

    void setValue (int32_t value);

    int32_t parameterIndex = -1;
    std::vector<std::vector<int32_t>> groups;
    std::atomic<bool> dirty { false };
    std::atomic<int32_t> currentValue { 0 };
};
