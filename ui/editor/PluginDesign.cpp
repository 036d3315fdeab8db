/*
 * Supplies the design's default answers: no rules, images, logo, categories or preset packs, and a
 * refresh rate of 60. createHeader stores the pages and controls from the concrete design and
 * builds the header from its answers.
 */
#include "ui/editor/PluginDesign.h"

#include "ui/editor/PluginHeader.h"

PluginDesign::PluginDesign() = default;

PluginDesign::~PluginDesign() = default;

std::vector<ControlDimRule*> PluginDesign::getDimRules()
{
    return {};
}

std::vector<ControlSwitchRule*> PluginDesign::getSwitchRules()
{
    return {};
}

uint32_t PluginDesign::getThemeColour (std::string name)
{
    // One ARGB value for "None" and another for every other name.
    return name == "None" ? 0xff1d1d1d : 0xffeee2df;
}

int32_t PluginDesign::getRefreshRate()
{
    return 60;
}

juce::Image PluginDesign::getHeaderImage()
{
    return {};
}

juce::Image PluginDesign::getAboutImage()
{
    return {};
}

juce::XmlElement* PluginDesign::getLogo()
{
    return nullptr;
}

std::vector<juce::String> PluginDesign::getPresetCategories()
{
    return {};
}

bool PluginDesign::showsPresetPacks()
{
    return false;
}

void PluginDesign::createHeader (std::string productIdentifier)
{
    pages = getPages();
    controls = getControls();
    const auto showsPacks = showsPresetPacks();
    auto categories = getPresetCategories();
    auto aboutImage = getAboutImage();
    auto headerImage = getHeaderImage();
    // May be null; the header then shows headerImage on its image logo button instead.
    const auto* logo = getLogo();
    header = std::make_unique<PluginHeader> (logo, headerImage, aboutImage, std::move (categories), showsPacks, std::move (productIdentifier));
}
