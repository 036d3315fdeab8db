/*
 * Builds one radio toggle per page name, splits the component's width evenly among them, and tells
 * the delegate the page index of a clicked button. The buttons draw with the selector's look and
 * feel, which the destructor detaches before it destroys them.
 */
#include "ui/editor/PageSelector.h"

namespace
{
// A radio group ID shared by every button, so turning one on turns the others off.
constexpr int pageRadioGroup = 1;
}

PageSelector::PageSelector (PageSelectorDelegate* pageDelegate)
    : delegate (pageDelegate)
{
}

PageSelector::~PageSelector()
{
    for (auto& button : buttons)
        button->setLookAndFeel (nullptr);
    buttons.clear();
}

// Appends to any buttons already there.
void PageSelector::setPages (const std::vector<std::string>& names, int32_t current)
{
    for (size_t index = 0; index < names.size(); ++index)
    {
        auto button = std::make_unique<juce::ToggleButton>();
        button->setLookAndFeel (&lookAndFeel);
        button->setButtonText (juce::String (names[index]));
        button->setRadioGroupId (pageRadioGroup);
        addAndMakeVisible (*button);
        if (static_cast<int32_t> (index) == current)
            button->setToggleState (true, juce::dontSendNotification);

        const auto pageIndex = static_cast<int32_t> (index);
        // The index is captured by value; the delegate is checked at click time, and a null one
        // makes the click do nothing.
        button->onClick = [this, pageIndex]
        {
            if (delegate != nullptr)
                delegate->pageSelected (pageIndex);
        };
        buttons.push_back (std::move (button));
    }
    resized();
}

void PageSelector::resized()
{
    if (buttons.empty())
        return;

    // Leaves a 1-pixel border on each side. Example: a width of 302 with 3 buttons gives a step of
    // 100, with buttons at x 1, 101 and 201.
    const auto innerWidth = juce::jmax (0, getWidth() - 2);
    const auto innerHeight = juce::jmax (0, getHeight() - 2);
    const auto step = static_cast<float> (innerWidth) / static_cast<float> (buttons.size());

    auto x = 0.0f;
    for (auto& button : buttons)
    {
        button->setBounds (static_cast<int> (1.0f + x), 1, static_cast<int> (step), innerHeight);
        x += step;
    }
}
