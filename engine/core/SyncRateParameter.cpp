/*
 * Turns a parameter value into a musical rate by rounding it to a table index and dividing that
 * entry's numerator by its denominator.
 */
#include "SyncRateParameter.h"

#include <algorithm>
#include <cmath>

SyncRateParameter::SyncRateParameter (int32_t entryIndex, std::string entryId, const ParameterSpec& spec, float defaultParameterValue, const RateTable* rateTable)
    : Parameter (entryIndex, std::move (entryId), spec, defaultParameterValue)
    , rates (rateTable)
{
}

float SyncRateParameter::rateForValue (float value) const
{
    if (rates == nullptr || rates->empty())
        return 0.0f;

    const auto rounded = std::trunc (std::round (value));
    const auto last = rates->size() - 1;
    size_t rateIndex = 0;

    // Example with five entries: 7.4 rounds to 7 and takes index 4, -2 takes 0 and 2.6 takes 3. A
    // NaN passes neither test and takes 0.
    if (rounded >= float (last))
        rateIndex = last;
    else if (rounded > 0.0f)
        rateIndex = size_t (rounded);
    const auto& [numerator, denominator] = (*rates)[rateIndex];

    return denominator != 0 ? float (numerator) / float (denominator) : 0.0f;
}
