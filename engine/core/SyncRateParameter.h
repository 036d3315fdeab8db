#pragma once

#include "Parameter.h"

#include <utility>
#include <vector>

// A parameter whose whole-numbered value picks a musical rate from a table of
// (numerator, denominator) pairs; an Immediate one reaches the kernel as
// numerator / denominator.
class SyncRateParameter : public Parameter
{
public:
    using RateTable = std::vector<std::pair<int32_t, int32_t>>;

    // rateTable is not owned and must outlive the parameter.
    SyncRateParameter (int32_t entryIndex, std::string entryId, const ParameterSpec& spec, float defaultParameterValue, const RateTable* rateTable);

    // numerator / denominator of the entry nearest to value (clamped into
    // the table); 0 when the table is empty.
    float rateForValue (float value) const;

    const RateTable* const rates;
};
