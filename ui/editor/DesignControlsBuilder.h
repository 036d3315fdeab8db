#pragma once

#include "ui/editor/ContainerMap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ContainerBuilder;
class ParameterList;
class PluginDesign;
class PluginProcessor;
class UIContainerDelegate;

// Makes the controls of a design for the window: the container of every
// parameter the design describes (or the ready-made one its descriptor
// carries), bound to the processor's parameter tree and put into the first
// section that lists it. Each control takes its section's colour, which the
// design's descriptors learn too; then the sections are coloured and the
// drop-down lists whose parameters link to others show each item in the
// colour of the linked parameter's control. Message thread only.
class DesignControlsBuilder
{
public:
    DesignControlsBuilder (PluginDesign& design, PluginProcessor& processor);

    // The containers by parameter index; each asks delegate for the value
    // editor.
    ContainerMap build (ContainerBuilder& builder, UIContainerDelegate& delegate);

private:
    std::unique_ptr<UIContainer> makeContainer (int index, ContainerBuilder& builder, std::vector<int>& linkedLists);
    void placeContainer (int index, UIContainer& container);
    void colourSections();
    void colourLinkedListItems (const ContainerMap& containers, const std::vector<int>& linkedLists);
    uint32_t linkColour (const ParameterList& list, const std::string& name) const;

    PluginDesign& design;
    PluginProcessor& processor;
};
