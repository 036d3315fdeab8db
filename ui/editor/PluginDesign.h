#pragma once

#include "ui/editor/ControlDescriptor.h"
#include "ui/editor/ControlDimRule.h"
#include "ui/editor/ControlSwitchRule.h"
#include "ui/editor/Page.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class PluginHeader;

// A product's editor described as data: its size and scale range, one
// control per parameter index, the sections and pages that place them, the
// rules that dim or swap controls, and the header's logo, images and preset
// categories. The concrete design owns its pages, sections and logo; this
// base owns the header it builds.
class PluginDesign
{
public:
    PluginDesign();
    virtual ~PluginDesign();

    virtual std::vector<ControlDimRule*> getDimRules();
    virtual std::vector<ControlSwitchRule*> getSwitchRules();
    virtual uint32_t getThemeColour (std::string name);
    virtual int32_t getRefreshRate();
    virtual std::vector<Page*> getPages() = 0;
    virtual std::map<int, ControlDescriptor> getControls() = 0;
    virtual juce::Image getHeaderImage();
    virtual juce::Image getAboutImage();
    // Not transferred: the design keeps its logo.
    virtual juce::XmlElement* getLogo();
    virtual std::vector<juce::String> getPresetCategories();
    virtual bool showsPresetPacks();

    // Reads the pages and controls and builds the header; called once by
    // the editor. A header built before is replaced.
    void createHeader (std::string productIdentifier);

    std::vector<Page*> pages;
    std::map<int, ControlDescriptor> controls;
    std::unique_ptr<PluginHeader> header;
    int32_t baseWidth = 0;
    int32_t baseHeight = 0;
    float minScale = 1.0f;
    float maxScale = 1.0f;
};
