#pragma once

#include <string>

class DropdownListContainer;

// Receives the choices of a drop-down list that is bound to no host
// parameter.
class DropdownListContainerDelegate
{
public:
    virtual ~DropdownListContainerDelegate() = default;
    virtual void itemSelected (DropdownListContainer* list, int index, std::string itemText) = 0;
};
