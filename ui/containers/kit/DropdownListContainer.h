#pragma once

#include "ui/containers/ParameterFollower.h"
#include "ui/containers/UIContainer.h"
#include "ui/containers/kit/DropdownListContainerDelegate.h"
#include "ui/look/HostParameterEdit.h"
#include "ui/look/kit/ComboBoxLookAndFeel.h"
#include "ui/look/kit/CustomArrowButton.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Parameter;

// A parameter's current choice as a centred text between a "previous" and a
// "next" arrow; a click on the text opens a popup of all choices. The popup
// comes from an invisible combo box lying under the arrows. Host values are
// followed on the editor's timer; every choice is one change gesture and one
// undo step.
class DropdownListContainer : public UIContainer
{
public:
    // Items: the parameter's value texts over its whole values when it has a
    // text function, else the labels, split before inner capitals
    // ("SineWave" reads "Sine Wave"). Colours, when given, colour the items
    // one by one; items without one take the accent.
    DropdownListContainer (ParameterBase* parameter,
                           std::string name,
                           std::vector<std::string> labels,
                           std::vector<uint32_t> colours);
    ~DropdownListContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void setDimmed (bool shouldBeDimmed) override;
    void refreshDisplay() override;
    void resized() override;

    // Gives item i colour i from now on (items beyond the list take the
    // accent) and refills the menu, keeping the choice without a change.
    void setItemColours (std::vector<uint32_t> colours);

    // The arrows' actions: the previous or next item, wrapping around.
    void stepBack();
    void stepForward();

    int getSelectedIndex() const noexcept { return selectedIndex; }
    const juce::StringArray& getItems() const noexcept { return items; }
    juce::Label& getLabel() noexcept { return *label; }
    juce::ComboBox& getComboBox() noexcept { return *comboBox; }
    CustomArrowButton& getPreviousButton() noexcept { return *previousButton; }
    CustomArrowButton& getNextButton() noexcept { return *nextButton; }

    DropdownListContainerDelegate* listDelegate = nullptr;
    bool showArrows = true;

    // Declared before the combo box, which paints with it.
    ComboBoxLookAndFeel look;

private:
    void fillItems (const std::vector<std::string>& labels);
    void addMenuItems();
    void refillMenu();
    void comboBoxChanged();
    void choose (int index, bool onlyWhenChanged);
    void showSelection();
    juce::Colour itemColourAt (int index) const;

    Parameter* listParameter = nullptr;
    std::vector<uint32_t> itemColours;
    bool useItemColours = false;
    juce::StringArray items;
    int selectedIndex = 0;
    bool pendingFlag = false;
    std::unique_ptr<juce::Label> label;
    std::unique_ptr<juce::ComboBox> comboBox;
    std::unique_ptr<CustomArrowButton> previousButton;
    std::unique_ptr<CustomArrowButton> nextButton;
    ParameterFollower follower;
    HostParameterEdit edit;
};

// "SineWave" -> "Sine Wave", "LFO" -> "L F O": a space before every
// upper-case letter but the first.
juce::String spacedBeforeCapitals (const std::string& label);
