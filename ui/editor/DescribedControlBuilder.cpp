/*
 * Resolves a descriptor's parameter indices against the list and hands them, with the name, type
 * code, labels and colours, to the container builder. The side lines are copied onto any container
 * it returns.
 */
#include "ui/editor/DescribedControlBuilder.h"

#include "ui/containers/builder/ContainerBuilder.h"

#include "ParameterList.h"

std::unique_ptr<UIContainer> buildDescribedControl (const ParameterList& list,
                                                    int index,
                                                    const ControlDescriptor& descriptor,
                                                    ContainerBuilder& builder)
{
    auto* parameter = list.getEntry (index);
    if (parameter == nullptr || descriptor.typeCode < 0)
        return nullptr;

    std::vector<ParameterBase*> others;
    // One extra index the list lacks fails the whole control rather than building it with fewer
    // parameters.
    for (auto extra : descriptor.extraParameterIndices)
    {
        auto* other = list.getEntry (extra);
        if (other == nullptr)
            return nullptr;
        others.push_back (other);
    }

    auto container = builder.build (parameter, descriptor.name, descriptor.typeCode, std::move (others), descriptor.labels, descriptor.colours);
    // Null here means the builder did not make a container, so the side lines are set only on a
    // real one.
    if (container != nullptr)
        container->sideLines = descriptor.sideLines;
    return container;
}
