#pragma once

#include "ui/editor/ControlDimRule.h"
#include "ui/editor/SectionColumn.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class LEDContainer;
class OnOffContainer;
class UIContainer;

// A titled group of containers laid out in weighted columns, with an
// optional power switch and LED in the corners of its title row. The
// containers are its children but belong to the editor.
class Section : public juce::Component
{
public:
    Section (std::vector<SectionColumn> sectionColumns, std::string sectionTitle, uint32_t sectionColour, bool isUntitled);
    ~Section() override;

    void setUpTitle();

    void resized() override;
    void layoutTitle();
    void layoutCells();
    void paint (juce::Graphics& g) override;

    // The controls this section places: power and LED first, then every
    // cell's control followed by its extras, column by column.
    std::vector<int32_t> getControlIndices() const;

    void addContainer (int32_t index, UIContainer* container);
    // Gives every container the section's colour and hides the extras,
    // which a switch rule shows later.
    void applyColour();
    // Recolours the section, leaving the cells whose control is excluded.
    void setColour (uint32_t newColour, const std::vector<int32_t>& excluded);
    using juce::Component::setColour;

    const juce::Label& getTitleLabel() const noexcept { return *titleLabel; }

    uint32_t colour;
    std::unique_ptr<ControlDimRule> dimRule;
    std::string title;
    std::vector<SectionColumn> columns;
    juce::Rectangle<int> innerArea;
    float titleHeight = 0.0f;
    std::map<int, UIContainer*> containers;
    bool untitled;
    int32_t powerControlIndex = -1;
    int32_t ledControlIndex = -1;
    OnOffContainer* powerContainer = nullptr;
    bool powerEnabled = false;
    LEDContainer* ledContainer = nullptr;

private:
    std::unique_ptr<juce::Label> titleLabel;

    UIContainer* findContainer (int32_t index) const;
    void colourContainer (int32_t index, juce::Colour accent, bool hide) const;
    void takePowerControl (OnOffContainer& container);
    void takeLedControl (LEDContainer& container);
};
