#pragma once

#include "ui/editor/PluginDesign.h"
#include "ui/editor/Section.h"

#include <memory>

// The product's window as data: twelve controls, the untitled sequencer
// section beside the "MIX" section on a single page, and the logo.
class VorlenFXDesign : public PluginDesign
{
public:
    VorlenFXDesign();
    ~VorlenFXDesign() override;

    std::vector<Page*> getPages() override;
    std::map<int, ControlDescriptor> getControls() override;
    juce::XmlElement* getLogo() override;

    // Follows the chosen effect; the mix section keeps its grey.
    void setSectionColour (uint32_t colour, const std::vector<int32_t>& excluded);

    Section& getSequencerSection() noexcept { return *sequencerSection; }
    Section& getMixSection() noexcept { return *mixSection; }

private:
    // Declared in construction order; destroyed the other way round.
    std::unique_ptr<juce::XmlElement> logo;
    std::unique_ptr<Section> sequencerSection;
    std::unique_ptr<Section> mixSection;
    std::unique_ptr<Page> page;
};
