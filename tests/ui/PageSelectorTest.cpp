/*
 * Checks PageSelector, which lays out one toggle button per page name inside a one-pixel border,
 * puts every button in radio group 1, and reports presses to a PageSelectorDelegate.
 * PlacedSelector puts the selector over the whole of a visible parent. It sizes the selector
 * before calling setPages with three names and the current index, and states() reads the toggle
 * states in button order. RecordingPages stores every index the delegate receives, so the order of
 * pageSelected calls within a single click can be checked.
 */
#include "ButtonPainting.h"
#include "OverlayEvents.h"

#include "ui/editor/PageSelector.h"

#include <gtest/gtest.h>

using namespace OverlayEvents;

namespace
{
class RecordingPages : public PageSelectorDelegate
{
public:
    void pageSelected (int32_t pageIndex) override { pages.push_back (pageIndex); }
    std::vector<int32_t> pages;
};

struct PlacedSelector
{
    // The default 302x25 leaves 300x23 inside the border, which is exactly 100 pixels per button.
    PlacedSelector (PageSelectorDelegate* delegate, int current, int width = 302, int height = 25)
        : selector (delegate)
    {
        parent.setBounds (0, 0, width, height);
        parent.setVisible (true);
        parent.addAndMakeVisible (selector);
        selector.setBounds (parent.getLocalBounds());
        selector.setPages ({ "MAIN", "MOD", "FX" }, current);
    }

    std::vector<bool> states() const
    {
        std::vector<bool> result;
        for (const auto& button : selector.getButtons())
            result.push_back (button->getToggleState());
        return result;
    }

    juce::Component parent;
    PageSelector selector;
};
} // namespace

TEST (PageSelector, ThreePagesShareTheWidthInsideAOnePixelBorder)
{
    PlacedSelector placed (nullptr, 0);
    const auto& buttons = placed.selector.getButtons();
    ASSERT_EQ (buttons.size(), 3u);
    // Inner width 302 - 2 = 300, divided by 3 gives 100, so the buttons start at x = 1, 101 and
    // 201.
    const int expectedX[] = { 1, 101, 201 };
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        EXPECT_EQ (buttons[i]->getBounds(), juce::Rectangle<int> (expectedX[i], 1, 100, 23));
        EXPECT_EQ (buttons[i]->getRadioGroupId(), 1);
        // Every button shares the selector's own look-and-feel object.
        EXPECT_EQ (&buttons[i]->getLookAndFeel(), &placed.selector.getButtonLookAndFeel());
    }
    EXPECT_EQ (buttons[2]->getButtonText(), "FX");
    EXPECT_EQ (placed.states(), (std::vector<bool> { true, false, false }));
}

TEST (PageSelector, AccumulatedStepsTruncateLikeTheEditorDoes)
{
    // 100 / 3 = 33.33: the positions drift by the fractions, the widths do not.
    PlacedSelector placed (nullptr, 0, 102, 10);
    const auto& buttons = placed.selector.getButtons();
    // Inner width 100 gives a step of 33.33, so the left edges are 1 + 0 = 1, 1 + 33.33 = 34.33,
    // truncated to 34, and 1 + 66.67 = 67.67, truncated to 67. Each width truncates to 33, and the
    // height is 10 - 2 = 8.
    EXPECT_EQ (buttons[0]->getBounds(), juce::Rectangle<int> (1, 1, 33, 8));
    EXPECT_EQ (buttons[1]->getBounds(), juce::Rectangle<int> (34, 1, 33, 8));
    EXPECT_EQ (buttons[2]->getBounds(), juce::Rectangle<int> (67, 1, 33, 8));
}

TEST (PageSelector, ClickingAnotherPageTurnsTheShownOneOffThenSelectsTheNewOne)
{
    RecordingPages delegate;
    PlacedSelector placed (&delegate, 0);
    const auto& buttons = placed.selector.getButtons();

    EXPECT_EQ (clickOn (placed.parent, *buttons[2]), buttons[2].get());
    // A single click gives two calls: 0 as the shown page's button turns off, then 2 for the new
    // one.
    EXPECT_EQ (delegate.pages, (std::vector<int32_t> { 0, 2 }));
    EXPECT_EQ (placed.states(), (std::vector<bool> { false, false, true }));

    // The shown page's button stays on and asks again.
    delegate.pages.clear();
    // Pressing the button that is already on leaves it on, because it belongs to a radio group,
    // and reports 2 exactly once.
    clickOn (placed.parent, *buttons[2]);
    EXPECT_EQ (delegate.pages, std::vector<int32_t> { 2 });
    EXPECT_EQ (placed.states(), (std::vector<bool> { false, false, true }));
}

TEST (PageSelector, ACurrentIndexOutsideThePagesLeavesEveryButtonOff)
{
    // These indices are one below the range, one past the last page, and far past it.
    for (const auto current : { -1, 3, 1000 })
    {
        PlacedSelector placed (nullptr, current);
        EXPECT_EQ (placed.states(), (std::vector<bool> { false, false, false })) << current;
    }
}

TEST (PageSelector, WithoutADelegateAClickOnlyMovesTheSelection)
{
    PlacedSelector placed (nullptr, 0);
    clickOn (placed.parent, *placed.selector.getButtons()[1]);
    EXPECT_EQ (placed.states(), (std::vector<bool> { false, true, false }));
}

TEST (PageSelector, NoPagesOrNoRoomLaysOutNothingAndDrawsSafely)
{
    PageSelector empty (nullptr);
    empty.setBounds (0, 0, 100, 20);
    // With no names there are no buttons, even though index 0 is passed.
    empty.setPages ({}, 0);
    EXPECT_TRUE (empty.getButtons().empty());

    // A 1x1 selector has no room inside its border, so each button is sized 0x0; painting the
    // parent afterwards must still succeed.
    PlacedSelector tiny (nullptr, 1, 1, 1);
    for (const auto& button : tiny.selector.getButtons())
    {
        EXPECT_EQ (button->getWidth(), 0);
        EXPECT_EQ (button->getHeight(), 0);
    }
    ButtonPainting::paint (tiny.parent);
}
