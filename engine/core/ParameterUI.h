#pragma once

#include "ParameterBase.h"

// An entry that is not a host parameter: a display value the kernel writes
// (a meter) or an editor button. It owns one UI value in the kernel.
class ParameterUI : public ParameterBase
{
public:
    ParameterUI (int32_t entryIndex, std::string entryId)
        : ParameterBase (entryIndex, std::move (entryId), 1)
    {
    }
};
