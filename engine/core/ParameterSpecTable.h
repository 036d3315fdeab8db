#pragma once

#include "ParameterSpec.h"

#include <vector>

// The catalogue of parameter descriptions a list draws its entries from.
// Built by a list's constructor and dropped once the list is filled.
class ParameterSpecTable
{
public:
    static constexpr int commonSpecCount = 23;
    static constexpr int sequencerSpecCount = 29;

    // Entries 0 .. 22: generic switches, amounts, frequencies and times.
    void buildCommonSpecs();

    // The common entries plus 23 .. 28 of the step sequencer. The effect-type
    // entry spans 0 .. effectTypeCount - 1 and reads through effectTypeText;
    // the steps-per-beat entry reads through syncRateText.
    void buildSequencerSpecs (int effectTypeCount, ValueToTextFunction effectTypeText, ValueToTextFunction syncRateText);

    int size() const noexcept { return int (specs.size()); }

    // Checked: an index outside the table throws std::out_of_range.
    const ParameterSpec& get (int index) const { return specs.at (size_t (index)); }

private:
    std::vector<ParameterSpec> specs;
};
