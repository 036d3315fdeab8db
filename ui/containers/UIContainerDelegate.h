#pragma once

#include "ui/containers/ControlEditorRequest.h"

#include <vector>

// How a control reaches the editor that owns it.
class UIContainerDelegate
{
public:
    virtual ~UIContainerDelegate() = default;

    // Shows the value editor for the given parameters.
    virtual void openControlEditor (std::vector<ControlEditorRequest> requests) = 0;
};
