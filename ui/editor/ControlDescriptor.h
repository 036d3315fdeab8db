#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class UIContainer;

// What a design says about one parameter's control: which container to build,
// under which title, with which further parameters, texts and colours. The
// editor writes `colour` back once it knows which section took the control.
struct ControlDescriptor
{
    ControlDescriptor() = default;
    ControlDescriptor (std::string controlName,
                       int32_t controlTypeCode,
                       std::vector<int32_t> extraIndices = {},
                       std::vector<std::string> controlLabels = {},
                       std::vector<bool> controlSideLines = { false, false },
                       std::vector<uint32_t> controlColours = {})
        : name (std::move (controlName))
        , typeCode (controlTypeCode)
        , extraParameterIndices (std::move (extraIndices))
        , labels (std::move (controlLabels))
        , sideLines (std::move (controlSideLines))
        , colours (std::move (controlColours))
    {
    }

    std::string name;
    // Negative: no container is built.
    int32_t typeCode = -1;
    std::vector<int32_t> extraParameterIndices;
    std::vector<std::string> labels;
    std::vector<bool> sideLines { false, false };
    std::vector<uint32_t> colours;
    uint32_t colour = 0xff000000;
    // A ready-made container the editor binds instead of building one; not owned.
    UIContainer* container = nullptr;
};
