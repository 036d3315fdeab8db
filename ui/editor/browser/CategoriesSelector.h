#pragma once

#include "ui/editor/browser/CategoriesSelectorDelegate.h"
#include "ui/look/PresetButtonLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

// One toggle per preset category, in one row or in several centred rows. It
// keeps the marked names (lower case, in marking order) and reports every
// change to its delegate. Message thread only.
class CategoriesSelector : public juce::Component
{
public:
    struct ButtonPlacement
    {
        juce::ToggleButton* button = nullptr;
        // From the left edge of the selector.
        float x = 0.0f;
        float row = 0.0f;
        float width = 0.0f;
    };

    using Row = std::vector<ButtonPlacement>;

    CategoriesSelector();
    ~CategoriesSelector() override;

    void setCategories (const std::vector<juce::String>& names);
    // Shows list as the marked names without telling the delegate.
    void setSelected (const std::vector<juce::String>& list);
    const std::vector<juce::String>& getSelected() const noexcept { return selected; }

    // Lays the buttons out for the width the selector is about to get and
    // returns the number of rows (0, with the last layout kept, when there
    // are no buttons). Call it before setting the bounds.
    int layoutButtons (float width);
    const std::vector<Row>& getRows() const noexcept { return rows; }
    const std::vector<std::unique_ptr<juce::ToggleButton>>& getButtons() const noexcept { return buttons; }

    void resized() override;

    CategoriesSelectorDelegate* delegate = nullptr;
    // True: one row, widths in proportion to the names; false: wrapped,
    // centred rows.
    bool singleLine = false;

private:
    void categoryToggled (const juce::String& name, juce::ToggleButton& button);
    void layoutSingleLine (float width);
    void layoutWrapped (float width);

    std::vector<juce::String> selected;
    PresetButtonLookAndFeel lookAndFeel;
    std::vector<std::unique_ptr<juce::ToggleButton>> buttons;
    juce::Rectangle<int> area;
    std::vector<Row> rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CategoriesSelector)
};
