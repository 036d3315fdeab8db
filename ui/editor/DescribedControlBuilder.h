#pragma once

#include "ui/editor/ControlDescriptor.h"

#include <memory>

class ContainerBuilder;
class ParameterList;
class UIContainer;

// Builds the container a design describes for one parameter, with its
// further parameters taken from the list in the described order. A
// description the list cannot serve (an index outside it, a negative code)
// or the builder does not know gives null, and the parameter simply has no
// control.
std::unique_ptr<UIContainer> buildDescribedControl (const ParameterList& list,
                                                    int index,
                                                    const ControlDescriptor& descriptor,
                                                    ContainerBuilder& builder);
