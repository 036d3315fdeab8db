#pragma once

#include "ParameterBase.h"

// An entry that is not a host parameter: display values the kernel writes
// (a meter, a gain-reduction curve) or an editor button. It owns valueCount
// UI values in the kernel (at least one).
class ParameterUI : public ParameterBase
{
public:
    ParameterUI (int32_t entryIndex, std::string entryId, int32_t valueCount = 1)
        : ParameterBase (entryIndex, std::move (entryId), valueCount > 1 ? valueCount : 1)
    {
    }
};
