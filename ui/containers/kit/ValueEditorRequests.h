#pragma once

#include "ui/containers/UIContainer.h"
#include "ui/containers/UIContainerDelegate.h"

#include "Parameter.h"

#include <initializer_list>

// Asks the value editor for several parameters at once, one row each in the
// order given, named after their identifiers; missing ones are left out.
inline void openValueEditorFor (UIContainerDelegate* delegate, std::initializer_list<Parameter*> entries)
{
    if (delegate == nullptr)
        return;
    std::vector<ControlEditorRequest> requests;
    for (auto* entry : entries)
        if (entry != nullptr)
            requests.emplace_back (juce::String (displayNameFromIdentifier (entry->id)), entry);
    if (! requests.empty())
        delegate->openControlEditor (std::move (requests));
}
