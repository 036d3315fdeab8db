#pragma once

#include "UIScaleReset.h"

#include "ui/containers/UIContainer.h"
#include "ui/containers/builder/ContainerBuilder.h"
#include "ui/editor/DescribedControlBuilder.h"
#include "ui/editor/PluginDesign.h"
#include "ui/editor/Section.h"

#include "VorlenFXDesign.h"
#include "VorlenFXProcessor.h"

#include <map>
#include <memory>

namespace DesignTestSupport
{
// The window's page area at a window height, for a design whose scale record
// was written at 330 pixels: the header strip above, no selector or bottom bar.
struct PageArea
{
    explicit PageArea (float windowHeight)
    {
        UIScale::setReferenceHeight (330.0f, 1, false);
        UIScale::currentHeight = windowHeight;
        const auto s = windowHeight / UIScale::referenceHeight;
        top = (int) (s * UIScale::headerHeight);
        height = (int) (windowHeight - s * UIScale::headerHeight);
    }
    ~PageArea() { resetUIScale(); }
    PageArea (const PageArea&) = delete;
    PageArea& operator= (const PageArea&) = delete;

    int top = 0;
    int height = 0;
};

// What the editor does with a design at construction, short of the window:
// one container per described parameter, handed to the section listing it.
struct BuiltDesign
{
    BuiltDesign()
    {
        design.createHeader ("VorlenFX");
        const auto& list = *processor.getParameterList();
        for (int index = 0; index < list.size(); ++index)
        {
            const auto found = design.controls.find (index);
            if (found == design.controls.end())
                continue;
            auto container = buildDescribedControl (list, index, found->second, builder);
            if (container == nullptr)
                continue;
            if (auto* section = sectionListing (index))
            {
                section->addContainer (index, container.get());
                found->second.colour = section->colour;
            }
            containers[index] = std::move (container);
        }
        for (auto* page : design.pages)
            for (auto& cell : page->cells)
                cell.section->applyColour();
    }

    // The first section, page by page and cell by cell, that lists the control.
    Section* sectionListing (int index) const
    {
        for (auto* page : design.pages)
            for (auto& cell : page->cells)
                for (auto listed : cell.section->getControlIndices())
                    if (listed == index)
                        return cell.section;
        return nullptr;
    }

    VorlenFXProcessor processor;
    VorlenFXDesign design;
    ContainerBuilder builder;
    // Declared last: the containers go before the sections they sit in.
    std::map<int, std::unique_ptr<UIContainer>> containers;
};
} // namespace DesignTestSupport
