#include "ui/editor/DesignControlsBuilder.h"

#include "ui/containers/builder/ContainerBuilder.h"
#include "ui/containers/kit/DropdownListContainer.h"
#include "ui/editor/DescribedControlBuilder.h"
#include "ui/editor/PluginDesign.h"
#include "ui/editor/Section.h"

#include "Parameter.h"
#include "ParameterList.h"
#include "PluginProcessor.h"

#include <algorithm>

DesignControlsBuilder::DesignControlsBuilder (PluginDesign& designToBuild, PluginProcessor& processorToBind)
    : design (designToBuild)
    , processor (processorToBind)
{
}

ContainerMap DesignControlsBuilder::build (ContainerBuilder& builder, UIContainerDelegate& delegate)
{
    const auto& list = *processor.getKernel().getParameterList();
    auto& tree = processor.getParameterTree();
    ContainerMap containers;
    std::vector<int> linkedLists;

    for (int index = 0; index < list.size(); ++index)
    {
        auto container = makeContainer (index, builder, linkedLists);
        if (container == nullptr)
            continue;

        container->delegate = &delegate;
        container->attachToState (tree);
        container->sideLines = design.controls.at (index).sideLines;
        placeContainer (index, *container);
        containers[index] = std::move (container);
    }

    colourSections();
    colourLinkedListItems (containers, linkedLists);
    return containers;
}

// A described parameter's container: the ready-made one, which passes to
// the window with its descriptor, or one built from the description. A
// drop-down list described without labels takes its parameter's; linkedLists
// receives it when that parameter links to others.
std::unique_ptr<UIContainer> DesignControlsBuilder::makeContainer (int index, ContainerBuilder& builder, std::vector<int>& linkedLists)
{
    const auto& list = *processor.getKernel().getParameterList();
    auto* entry = list.getEntry (index);
    const auto found = design.controls.find (index);
    if (entry == nullptr || found == design.controls.end())
        return nullptr;

    if (found->second.container != nullptr)
    {
        std::unique_ptr<UIContainer> container (found->second.container);
        found->second.container = nullptr;
        container->setParameter (entry);
        return container;
    }

    auto descriptor = found->second;
    if (descriptor.typeCode == ContainerBuilder::dropdownList && descriptor.labels.empty())
    {
        if (const auto* parameter = dynamic_cast<const Parameter*> (entry))
        {
            descriptor.labels = parameter->labels;
            if (parameter->links != nullptr && ! parameter->links->empty())
                linkedLists.push_back (index);
        }
    }
    return buildDescribedControl (list, index, descriptor, builder);
}

void DesignControlsBuilder::placeContainer (int index, UIContainer& container)
{
    for (auto* page : design.pages)
    {
        for (auto& cell : page->cells)
        {
            const auto listed = cell.section->getControlIndices();
            if (std::find (listed.begin(), listed.end(), index) == listed.end())
                continue;

            cell.section->addContainer (index, &container);
            auto& descriptor = design.controls[index];
            descriptor.colour = cell.section->colour;
            for (auto extra : descriptor.extraParameterIndices)
                if (auto other = design.controls.find (extra); other != design.controls.end())
                    other->second.colour = cell.section->colour;
            break;
        }
    }
}

void DesignControlsBuilder::colourSections()
{
    for (auto* page : design.pages)
        for (auto& cell : page->cells)
            cell.section->applyColour();
}

// A drop-down list of the parameters a parameter links to shows each item
// in the colour of the section its parameter landed in, so the list reads
// as a key to the sections. Runs once every container has been placed and
// every descriptor knows its section's colour.
void DesignControlsBuilder::colourLinkedListItems (const ContainerMap& containers, const std::vector<int>& linkedLists)
{
    const auto& list = *processor.getKernel().getParameterList();
    for (auto index : linkedLists)
    {
        auto* dropdown = dynamic_cast<DropdownListContainer*> (findContainer (containers, index));
        const auto* parameter = list.getParameter (index);
        if (dropdown == nullptr || parameter == nullptr || parameter->links == nullptr)
            continue;

        std::vector<uint32_t> colours;
        for (const auto& link : *parameter->links)
            colours.push_back (linkColour (list, link.id));
        dropdown->setItemColours (std::move (colours));
    }
}

// The colour of the control of the parameter a link names, or the design's
// theme colour of the name when no parameter has it.
uint32_t DesignControlsBuilder::linkColour (const ParameterList& list, const std::string& name) const
{
    for (int index = 0; index < list.size(); ++index)
    {
        const auto* entry = list.getEntry (index);
        if (entry == nullptr || entry->id != name)
            continue;
        const auto found = design.controls.find (index);
        return found != design.controls.end() ? found->second.colour : ControlDescriptor().colour;
    }
    return design.getThemeColour (name);
}
