#pragma once

#include "ui/editor/PageSelectorDelegate.h"
#include "ui/look/ButtonLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

// The row of radio buttons, one per page, between the header and the pages of
// a design with two or more pages. Message thread only.
class PageSelector : public juce::Component
{
public:
    explicit PageSelector (PageSelectorDelegate* delegate);
    ~PageSelector() override;

    // Adds a button per name, in page order; the one at current is on (none
    // when current names no page).
    void setPages (const std::vector<std::string>& names, int32_t current);

    void resized() override;

    // The look of every button, configured by the editor.
    ButtonLookAndFeel& getButtonLookAndFeel() noexcept { return lookAndFeel; }
    const std::vector<std::unique_ptr<juce::ToggleButton>>& getButtons() const noexcept { return buttons; }

private:
    PageSelectorDelegate* delegate;
    // Declared before the buttons so that it outlives them.
    ButtonLookAndFeel lookAndFeel;
    std::vector<std::unique_ptr<juce::ToggleButton>> buttons;
};
