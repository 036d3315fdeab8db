#pragma once

#include <cstdint>
#include <string>
#include <utility>

// One entry of a ParameterList: its position and identifier. The identifier
// is also the host parameter's ID and name and the preset files' key, so it
// never contains ':'.
class ParameterBase
{
public:
    ParameterBase (int32_t entryIndex, std::string entryId, int32_t valueCount)
        : index (entryIndex)
        , id (std::move (entryId))
        , uiValueCount (valueCount)
    {
    }

    virtual ~ParameterBase() = default;

    const int32_t index;
    const std::string id;
    // Number of display floats the kernel keeps for this entry (DSPKernel
    // uiValues): 0 for host parameters, 1 for display-only entries.
    const int32_t uiValueCount;
};
