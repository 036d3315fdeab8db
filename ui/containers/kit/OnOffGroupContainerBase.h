#pragma once

#include "ui/containers/UIContainer.h"

#include <memory>
#include <string>
#include <vector>

class Parameter;

// Several on/off buttons in a grid under one title. The group owns the
// buttons' containers, passes the container operations on to them and lays
// them out row by row; the last one fills the rest of its row.
class OnOffGroupContainerBase : public UIContainer
{
public:
    OnOffGroupContainerBase (std::vector<Parameter*> parameters, std::string name);
    ~OnOffGroupContainerBase() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void setDimmed (bool shouldBeDimmed) override;
    void refreshDisplay() override;
    void resized() override;

    int getNumChildren() const noexcept { return static_cast<int> (children.size()); }
    UIContainer& getChild (int index) noexcept { return *children[static_cast<size_t> (index)]; }

    int columns = 2;

protected:
    // Takes the child in as a titleless, marginless cell of the grid.
    void addChild (std::unique_ptr<UIContainer> child);

    std::vector<std::unique_ptr<UIContainer>> children;
};
