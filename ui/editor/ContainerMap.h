#pragma once

#include "ui/containers/UIContainer.h"

#include <map>
#include <memory>

// The window's containers by the index of the parameter each is bound to.
using ContainerMap = std::map<int, std::unique_ptr<UIContainer>>;

// The container of a parameter index, or null.
inline UIContainer* findContainer (const ContainerMap& containers, int index)
{
    const auto found = containers.find (index);
    return found != containers.end() ? found->second.get() : nullptr;
}
