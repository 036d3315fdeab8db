/*
 * Tests the drop-down list container and the two pieces it draws with: the combo box look (popup
 * columns, fonts, item bars, popup background) and the triangular arrow button. Most checks paint
 * a component or a look call into an image and compare pixels with colours worked out from alpha
 * blending, within a small tolerance. Container tests follow the order construct, set bounds,
 * attach to the parameter tree, tick. After that order, host values reach the label only on a
 * tick, while arrow clicks and popup choices write through the parameter as gestures that the undo
 * manager records.
 */
#include "ButtonPainting.h"
#include "ContainerTestSupport.h"

#include "ui/containers/kit/DropdownListContainer.h"
#include "ui/look/UIColours.h"
#include "ui/look/UIFonts.h"
#include "ui/look/UIScale.h"
#include "ui/look/kit/ComboBoxLookAndFeel.h"
#include "ui/look/kit/CustomArrowButton.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <thread>

using namespace ContainerTestSupport;
using ButtonPainting::isNear;
using ButtonPainting::pixelIs;
using ButtonPainting::ScopedScale;

namespace
{
// The image is created cleared and then filled, so pixel checks start from a known ground; with
// transparentBlack every pixel keeps alpha 0, which is what isBlank tests for.
juce::Image blankImage (int width, int height, juce::Colour background)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (background);
    return image;
}

// Each side is clamped to at least 1 so that a zero-sized button still gives an image to inspect;
// paintButton is called directly, not highlighted, with the given pressed state.
juce::Image paintArrow (CustomArrowButton& arrow, bool down = false)
{
    auto image = blankImage (std::max (1, arrow.getWidth()), std::max (1, arrow.getHeight()), juce::Colours::transparentBlack);
    juce::Graphics g (image);
    arrow.paintButton (g, false, down);
    return image;
}

// Stops at the first pixel with non-zero alpha; on an image that began fully transparent this
// means nothing was drawn at all.
bool isBlank (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;
    return true;
}

// Steps per beat: ten whole values texted "4 bars" .. "1/32".
constexpr const char* rateId = "SequencerStepsPerBeat";

// Empty item and colour lists make the items come from the parameter's own value texts, ten of
// them here. Bounds are set before attaching, and the tick afterwards brings the label in line
// with the current host value.
std::unique_ptr<DropdownListContainer> makeRateList (VorlenFXProcessor& processor)
{
    auto list = std::make_unique<DropdownListContainer> (parameterNamed (processor, rateId), "Rate", std::vector<std::string>(), std::vector<uint32_t>());
    list->setBounds (0, 0, 200, 60);
    list->attachToState (processor.getParameterTree());
    tick (*list);
    return list;
}

// Walks the root menu's items in order and collects each item's colour, so tests can see the
// colour every item was built with.
std::vector<juce::Colour> menuItemColours (juce::ComboBox& box)
{
    std::vector<juce::Colour> colours;
    for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu()); it.next();)
        colours.push_back (it.getItem().colour);
    return colours;
}
} // namespace

// Each case pairs an item count with the expected minimum column count, which is the count divided
// by twenty, rounded down, plus one: 19 gives 1, 20 gives 2, 45 gives 2 + 1 = 3, and an empty box
// still gets one column.
TEST (ComboBoxLookAndFeel, PopupOpensOneColumnPerTwentyItems)
{
    ComboBoxLookAndFeel look;
    juce::Label label;
    for (const auto& [itemCount, columns] : std::vector<std::pair<int, int>> { { 0, 1 }, { 19, 1 }, { 20, 2 }, { 39, 2 }, { 45, 3 } })
    {
        juce::ComboBox box;
        for (int i = 0; i < itemCount; ++i)
            box.addItem ("item " + juce::String (i), i + 1);
        EXPECT_EQ (look.getOptionsForComboBoxPopupMenu (box, label).getMinimumNumColumns(), columns) << itemCount << " items";
    }
    // The box is a throwaway that only supplies the reference the call needs.
    EXPECT_EQ (look.getComboBoxFont (*std::make_unique<juce::ComboBox>()).getHeight(), 20.0f);
    EXPECT_EQ (look.getPopupMenuFont().getHeight(), 22.0f);
    look.largeFont = true;
    EXPECT_EQ (look.getPopupMenuFont().getHeight(), 46.0f);
}

// The expected bars follow channel rules: ticked is the full accent; halved halves each channel
// (0xb8 / 2 = 0x5c, 0xf8 / 2 = 0x7c); highlighted raises every channel (0 to 42, 0xb8 = 184 to
// 195, 0xf8 = 248 to 249).
TEST (ComboBoxLookAndFeel, ItemBarsAreFullForTheCurrentItemBrighterUnderTheMouseAndHalvedOtherwise)
{
    ComboBoxLookAndFeel look;
    const auto black = juce::Colours::black;
    // Expected bars from the channel rules, over an opaque black ground.
    const juce::Colour ticked (0x00, 0xb8, 0xf8);
    const juce::Colour highlighted (42, 195, 249);
    const juce::Colour halved (0x00, 0x5c, 0x7c);
    struct Case
    {
        bool isHighlighted, isTicked;
        juce::Colour bar;
    };
    // The second case is both highlighted and ticked and expects the ticked bar, so being ticked
    // takes precedence over being under the mouse.
    for (const auto& c : { Case { false, true, ticked }, Case { true, true, ticked }, Case { true, false, highlighted }, Case { false, false, halved } })
    {
        auto image = blankImage (120, 30, black);
        juce::Graphics g (image);
        look.drawPopupMenuItem (g, { 0, 0, 120, 30 }, false, true, c.isHighlighted, c.isTicked, false, "1/16", {}, nullptr, nullptr);
        // The bar is drawn at alpha 0xb2, so the expected pixel is black overlaid with the bar at
        // that alpha; (2, 2) lies inside the bar, away from the text.
        EXPECT_TRUE (pixelIs (image, { 2, 2 }, black.overlaidWith (c.bar.withAlpha (static_cast<juce::uint8> (0xb2))), 1))
            << "highlighted " << c.isHighlighted << ", ticked " << c.isTicked;
        // The text is white and centred.
        EXPECT_GT (ButtonPainting::countNear (image, { 40, 0, 40, 30 }, juce::Colours::white, 30), 0);
        // No white in the leftmost 30 pixels, while there is some in the middle band, so the text
        // is centred and not left-aligned.
        EXPECT_EQ (ButtonPainting::countNear (image, { 0, 0, 30, 30 }, juce::Colours::white, 30), 0);
    }

    // An item's own colour replaces the menu colour.
    const juce::Colour own (0xffff6759);
    auto image = blankImage (120, 30, black);
    {
        juce::Graphics g (image);
        // The last argument is the item's own colour; when it is given it replaces the menu colour
        // for the bar.
        look.drawPopupMenuItem (g, { 0, 0, 120, 30 }, false, true, false, true, false, "red", {}, nullptr, &own);
    }
    EXPECT_TRUE (pixelIs (image, { 2, 2 }, black.overlaidWith (own.withAlpha (static_cast<juce::uint8> (0xb2))), 1));

    // With an icon the item shows the icon alone, scaled into the item.
    juce::DrawableRectangle icon;
    icon.setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0.0f, 0.0f, 10.0f, 10.0f)));
    icon.setFill (juce::Colours::yellow);
    auto withIcon = blankImage (120, 30, black);
    {
        juce::Graphics g (withIcon);
        // The 10 by 10 icon fills the centre of the 120 by 30 item, so it has been scaled up; no
        // white pixels anywhere shows that the text is left out.
        look.drawPopupMenuItem (g, { 0, 0, 120, 30 }, false, true, false, true, false, "hidden", {}, &icon, nullptr);
    }
    EXPECT_TRUE (pixelIs (withIcon, { 60, 15 }, juce::Colours::yellow, 1));
    EXPECT_EQ (ButtonPainting::countNear (withIcon, withIcon.getBounds(), juce::Colours::white, 30), 0);
}

TEST (ComboBoxLookAndFeel, PopupBackgroundIsDarkWithAFadingTint)
{
    ComboBoxLookAndFeel look;
    look.menuColour = juce::Colour (0xffff6759);
    auto image = blankImage (50, 200, juce::Colours::transparentBlack);
    {
        juce::Graphics g (image);
        look.drawPopupMenuBackground (g, 50, 200);
    }
    // The tint fades from alpha 0x40 at the top row to 0x0d at the bottom row, each blended over
    // the app background.
    EXPECT_TRUE (pixelIs (image, { 25, 0 }, UIColours::background.overlaidWith (look.menuColour.withAlpha (static_cast<juce::uint8> (0x40))), 2));
    EXPECT_TRUE (pixelIs (image, { 25, 199 }, UIColours::background.overlaidWith (look.menuColour.withAlpha (static_cast<juce::uint8> (0x0d))), 2));

    // The combo box itself draws nothing.
    juce::ComboBox box;
    box.setLookAndFeel (&look);
    box.addItem ("one", 1);
    box.setSelectedId (1, juce::dontSendNotification);
    box.setBounds (0, 0, 80, 30);
    EXPECT_TRUE (isBlank (ButtonPainting::paint (box)));
    // The look is detached before the test ends, so the box keeps no pointer to it.
    box.setLookAndFeel (nullptr);
}

TEST (CustomArrowButton, TriangleKeepsItsMarginsIsCentredAndMovesWhilePressed)
{
    const juce::Colour colour (0xff00b8f8);
    // Two sizes: the square of side w - 10 at x 5, centred vertically.
    for (const auto& [width, height] : std::vector<std::pair<int, int>> { { 28, 40 }, { 42, 60 } })
    {
        CustomArrowButton next ("next", 0.0f, colour);
        CustomArrowButton previous ("previous", 0.5f, colour);
        next.setBounds (0, 0, width, height);
        previous.setBounds (0, 0, width, height);
        const auto side = static_cast<float> (width - 10);
        const auto top = (static_cast<float> (height) - side) / 2.0f;

        const auto bounds = next.arrowShape (false).getBounds();
        EXPECT_NEAR (bounds.getX(), 5.0f, 0.01f);
        EXPECT_NEAR (bounds.getY(), top, 0.01f);
        EXPECT_NEAR (bounds.getWidth(), side, 0.01f);
        EXPECT_NEAR (bounds.getHeight(), side, 0.01f);
        // A pressed arrow is the same triangle moved one pixel right and one down.
        EXPECT_EQ (next.arrowShape (true).getBounds(), bounds.translated (1.0f, 1.0f));

        // "next" points right, "previous" left: the tip is at the far side.
        const auto middle = top + side / 2.0f;
        // Points 1.5 pixels inside the tip edge lie inside on the middle line and outside near the
        // top, because the triangle narrows toward its tip.
        EXPECT_TRUE (next.arrowShape (false).contains (5.0f + side - 1.5f, middle));
        EXPECT_FALSE (next.arrowShape (false).contains (5.0f + side - 1.5f, top + 1.0f));
        EXPECT_TRUE (previous.arrowShape (false).contains (6.5f, middle));
        EXPECT_FALSE (previous.arrowShape (false).contains (6.5f, top + 1.0f));

        // Filled in its colour at the centroid, clear outside the shadow.
        const auto image = paintArrow (next);
        // A right-pointing triangle with its base at x 5 has its centroid a third of the way
        // across, 5 + 18 / 3 = 11 for width 28; the top-right corner lies outside both the
        // triangle and its shadow.
        EXPECT_TRUE (pixelIs (image, { 5.0f + side / 3.0f, middle }, colour, 2));
        EXPECT_EQ (image.getPixelAt (width - 1, 0).getAlpha(), 0);
        next.colour = juce::Colour (0xffff6759);
        EXPECT_TRUE (pixelIs (paintArrow (next), { 5.0f + side / 3.0f, middle }, next.colour, 2));
    }
}

TEST (CustomArrowButton, TooNarrowForItsMarginsDrawsNothing)
{
    // Widths up to 10 leave no room inside the two 5-pixel margins, and height 0 leaves none
    // either; the shape is empty and nothing is drawn, pressed or not.
    for (const auto& [width, height] : std::vector<std::pair<int, int>> { { 0, 0 }, { 4, 30 }, { 10, 30 }, { 30, 0 } })
    {
        CustomArrowButton arrow ("next", 0.0f, juce::Colours::white);
        arrow.setBounds (0, 0, width, height);
        EXPECT_TRUE (arrow.arrowShape (false).isEmpty()) << width << " x " << height;
        EXPECT_TRUE (isBlank (paintArrow (arrow))) << width << " x " << height;
        EXPECT_TRUE (isBlank (paintArrow (arrow, true))) << width << " x " << height;
    }
    CustomArrowButton narrowest ("next", 0.0f, juce::Colours::white);
    narrowest.setBounds (0, 0, 11, 30);
    // Width 11 is the smallest that draws: 11 - 10 = 1 pixel of side.
    EXPECT_NEAR (narrowest.arrowShape (false).getBounds().getWidth(), 1.0f, 0.01f);
}

TEST (DropdownListContainer, ItemsComeFromValueTextsOrFromLabelsSplitBeforeCapitals)
{
    VorlenFXProcessor processor;
    auto rates = makeRateList (processor);
    // Item IDs are the index plus one (index 9 has ID 10), so ID 0 is left free to mean no
    // selection.
    ASSERT_EQ (rates->getItems().size(), 10);
    EXPECT_EQ (rates->getItems()[0], "4 bars");
    EXPECT_EQ (rates->getItems()[9], "1/32");
    EXPECT_EQ (rates->getComboBox().getNumItems(), 10);
    EXPECT_EQ (rates->getComboBox().getItemId (9), 10);

    DropdownListContainer shapes (nullptr, "Shape", { "SineWave", "LFO", "saw", "" }, {});
    // A space goes before every capital after the first, so "LFO" becomes "L F O"; lowercase and
    // empty labels are left unchanged.
    EXPECT_EQ (shapes.getItems(), juce::StringArray ({ "Sine Wave", "L F O", "saw", "" }));
    EXPECT_EQ (spacedBeforeCapitals ("X"), "X");
}

TEST (DropdownListContainer, PaintsTheChoiceBetweenTwoArrowsAtBothScales)
{
    VorlenFXProcessor processor;
    const juce::Colour accent (0xff00b8f8);
    for (const auto ratio : { 1.0f, 1.5f })
    {
        ScopedScale scale (ratio);
        auto list = makeRateList (processor);
        list->setBounds (0, 0, static_cast<int> (200.0f * ratio), static_cast<int> (60.0f * ratio));
        tick (*list);
        EXPECT_EQ (list->getLabel().getText(), "1/16");

        // Each coordinate computed in floats and truncated when set.
        const auto title = list->currentTitleHeight;
        const auto width = static_cast<float> (list->getWidth());
        const auto depth = static_cast<float> (list->getHeight()) - title;
        const auto gap = 2.0f * scaledLineWidth();
        const auto arrowSide = std::min ({ 18.0f * scaledLineWidth(), 0.8f * depth, 0.25f * width });
        const auto box = [] (float x, float y, float w, float h)
        { return juce::Rectangle<int> (static_cast<int> (x), static_cast<int> (y), static_cast<int> (w), static_cast<int> (h)); };
        EXPECT_EQ (list->getPreviousButton().getBounds(), box (gap, title, arrowSide, depth)) << ratio;
        EXPECT_EQ (list->getNextButton().getBounds(), box (width - arrowSide, title, arrowSide, depth)) << ratio;
        EXPECT_EQ (list->getLabel().getBounds(), box (arrowSide + gap, title, width - 2.0f * arrowSide - 2.0f * gap, depth - gap)) << ratio;
        EXPECT_EQ (list->getComboBox().getBounds(), box (0.0f, title, width, depth)) << ratio;
        EXPECT_EQ (list->getLabel().getFont().getHeight(), getScaledFont().getHeight());

        const auto image = ButtonPainting::paint (*list);
        // Both arrows in the accent, at the centroids of their triangles.
        const auto previous = list->getPreviousButton().getBounds().toFloat();
        const auto next = list->getNextButton().getBounds().toFloat();
        const auto side = previous.getWidth() - 10.0f;
        const auto middle = previous.getCentreY();
        // The previous arrow points left, so its centroid is two thirds across its square, and the
        // next arrow's is one third across.
        EXPECT_TRUE (pixelIs (image, { previous.getX() + 5.0f + side * 2.0f / 3.0f, middle }, accent, 3)) << ratio;
        EXPECT_TRUE (pixelIs (image, { next.getX() + 5.0f + side / 3.0f, middle }, accent, 3)) << ratio;
        // The text in the accent in the middle; the box itself draws nothing.
        EXPECT_GT (ButtonPainting::countNear (image, list->getLabel().getBounds().reduced (list->getWidth() / 4, 0), accent, 40), 0) << ratio;
        EXPECT_EQ (image.getPixelAt (list->getWidth() / 2, list->getHeight() - 1).getAlpha(), 0) << ratio;
    }
}

TEST (DropdownListContainer, FollowsTheHostOnTheNextTick)
{
    VorlenFXProcessor processor;
    auto list = makeRateList (processor);
    // Index 7 of the ten items, shown as ID 8.
    EXPECT_EQ (list->getSelectedIndex(), 7);
    EXPECT_EQ (list->getComboBox().getSelectedId(), 8);

    std::thread host ([&]
                      { setPlainValue (processor, rateId, 3.0f); });
    host.join();
    // A write from another thread only marks the change; the label still shows the old text until
    // the next tick, which then shows index 3, "1/2", as ID 4.
    EXPECT_EQ (list->getLabel().getText(), "1/16");
    tick (*list);
    EXPECT_EQ (list->getLabel().getText(), "1/2");
    EXPECT_EQ (list->getComboBox().getSelectedId(), 4);

    // A continuous parameter rounds halves away from zero; a value past the
    // items shows no text and selects nothing.
    auto* amount = parameterNamed (processor, "SequencerAmount");
    ASSERT_EQ (amount->valueToTextFunction, nullptr);
    DropdownListContainer modes (amount, "Mode", { "Off", "Slow", "Fast" }, {});
    modes.setBounds (0, 0, 200, 60);
    modes.attachToState (processor.getParameterTree());
    setPlainValue (processor, "SequencerAmount", 1.5f);
    tick (modes);
    EXPECT_EQ (modes.getSelectedIndex(), 2);
    EXPECT_EQ (modes.getLabel().getText(), "Fast");
    setPlainValue (processor, "SequencerAmount", 50.0f);
    tick (modes);
    EXPECT_EQ (modes.getLabel().getText(), "");
    EXPECT_EQ (modes.getComboBox().getSelectedId(), 0);
}

TEST (DropdownListContainer, ArrowClicksStepWrapAroundAndAreEachOneGestureAndUndoStep)
{
    VorlenFXProcessor processor;
    auto list = makeRateList (processor);
    HostReport report (processor);

    // From index 7, next steps to 8 and 9 and then wraps to 0; previous from 0 wraps to 9. Each
    // click is its own begin/end pair, four in all.
    clickOn (list->getNextButton());
    EXPECT_EQ (plainValue (processor, rateId), 8.0f);
    clickOn (list->getNextButton());
    EXPECT_EQ (plainValue (processor, rateId), 9.0f);
    // Past the last item: the first.
    clickOn (list->getNextButton());
    EXPECT_EQ (plainValue (processor, rateId), 0.0f);
    tick (*list);
    EXPECT_EQ (list->getLabel().getText(), "4 bars");
    // Before the first: the last.
    clickOn (list->getPreviousButton());
    EXPECT_EQ (plainValue (processor, rateId), 9.0f);
    tick (*list);
    EXPECT_EQ (list->getLabel().getText(), "1/32");
    EXPECT_EQ (report.begins, 4);
    EXPECT_EQ (report.ends, 4);

    // Undo walks the four steps back in reverse order: 0, 9, 8, then the starting 7.
    for (const auto expected : { 0.0f, 9.0f, 8.0f, 7.0f })
    {
        ASSERT_TRUE (processor.getUndoManager().undo());
        EXPECT_EQ (plainValue (processor, rateId), expected);
    }
    tick (*list);
    EXPECT_EQ (list->getLabel().getText(), "1/16");
}

TEST (DropdownListContainer, APopupChoiceWritesOnceAndTheCurrentChoiceWritesNothing)
{
    VorlenFXProcessor processor;
    auto list = makeRateList (processor);
    HostReport report (processor);
    auto& undo = processor.getUndoManager();
    undo.clearUndoHistory();

    // The popup reports its choice as the combo box does, asynchronously.
    list->getComboBox().setSelectedId (3, juce::sendNotificationAsync);
    deliverPendingMessages();
    EXPECT_EQ (plainValue (processor, rateId), 2.0f);
    EXPECT_EQ (report.begins, 1);
    EXPECT_EQ (report.ends, 1);
    tick (*list);
    EXPECT_EQ (list->getLabel().getText(), "1 bar");
    EXPECT_TRUE (undo.canUndo());

    undo.clearUndoHistory();
    // The value is already index 2, so choosing ID 3 again is the current choice: the begin count
    // stays at 1 and no undo step is added.
    list->getComboBox().setSelectedId (2, juce::dontSendNotification);
    list->getComboBox().setSelectedId (3, juce::sendNotificationAsync);
    deliverPendingMessages();
    EXPECT_EQ (plainValue (processor, rateId), 2.0f);
    EXPECT_EQ (report.begins, 1);
    EXPECT_FALSE (undo.canUndo());
}

TEST (DropdownListContainer, AClearedOrRecolouredBoxKeepsTheChoiceAndWritesNothing)
{
    VorlenFXProcessor processor;
    auto list = makeRateList (processor);
    setPlainValue (processor, rateId, 4.0f);
    tick (*list);
    HostReport report (processor);

    // Rebuilding the items for a new accent keeps the selection, silently.
    list->setAccentColour (juce::Colour (0xffff6759));
    deliverPendingMessages();
    EXPECT_EQ (list->getComboBox().getSelectedId(), 5);
    for (const auto colour : menuItemColours (list->getComboBox()))
        EXPECT_EQ (colour, juce::Colour (0xffff6759));

    // A box that is cleared (the framework reports "no choice" later) or
    // deselected chooses nothing.
    list->getComboBox().setSelectedId (0, juce::sendNotificationAsync);
    deliverPendingMessages();
    list->getComboBox().clear();
    deliverPendingMessages();
    EXPECT_EQ (plainValue (processor, rateId), 4.0f);
    EXPECT_EQ (list->getSelectedIndex(), 4);
    EXPECT_EQ (report.changes, 0);
    EXPECT_EQ (report.begins, 0);
}

TEST (DropdownListContainer, ColoursDimmingAndAListWithoutAHostParameter)
{
    VorlenFXProcessor processor;
    // Fewer colours than items: the rest take the accent.
    DropdownListContainer coloured (nullptr, "Colours", { "Green", "Red", "Blue" }, { 0xff54bd61, 0xffff6759 });
    EXPECT_EQ (menuItemColours (coloured.getComboBox()),
               (std::vector<juce::Colour> { juce::Colour (0xff54bd61), juce::Colour (0xffff6759), coloured.accentColour }));
    coloured.setAccentColour (juce::Colours::white);
    EXPECT_EQ (menuItemColours (coloured.getComboBox())[0], juce::Colour (0xff54bd61));

    // Dimmed: the text, arrows and popup take the accent at alpha 0x66.
    coloured.setDimmed (true);
    // Dimming sets alpha 0x66 on the current accent for the label text, both arrows and the popup
    // menu colour; undimming restores the plain accent.
    const auto dimmedAccent = juce::Colours::white.withAlpha (static_cast<juce::uint8> (0x66));
    EXPECT_EQ (coloured.getLabel().findColour (juce::Label::textColourId), dimmedAccent);
    EXPECT_EQ (coloured.getPreviousButton().colour, dimmedAccent);
    EXPECT_EQ (coloured.getNextButton().colour, dimmedAccent);
    EXPECT_EQ (coloured.look.menuColour, dimmedAccent);
    coloured.setDimmed (false);
    EXPECT_EQ (coloured.getNextButton().colour, juce::Colours::white);

    // Without a parameter: the first item after attachment; choices go to
    // the delegate.
    struct Choices : DropdownListContainerDelegate
    {
        void itemSelected (DropdownListContainer*, int index, std::string text) override { received.emplace_back (index, text); }
        std::vector<std::pair<int, std::string>> received;
    } choices;
    coloured.listDelegate = &choices;
    coloured.setBounds (0, 0, 200, 60);
    coloured.attachToState (processor.getParameterTree());
    // Attaching shows the first item without calling the delegate; previous from index 0 wraps to
    // index 2, "Blue", and that one click is the only call.
    tick (coloured);
    EXPECT_EQ (coloured.getLabel().getText(), "Green");
    clickOn (coloured.getPreviousButton());
    tick (coloured);
    EXPECT_EQ (coloured.getLabel().getText(), "Blue");
    ASSERT_EQ (choices.received.size(), 1u);
    EXPECT_EQ (choices.received[0], std::make_pair (2, std::string ("Blue")));
}

TEST (DropdownListContainer, BadInputGivesAnEmptySafeListThatWritesNothing)
{
    VorlenFXProcessor processor;
    HostReport report (processor);

    // No parameter and no items; zero and negative sizes.
    DropdownListContainer empty (nullptr, "", {}, {});
    empty.attachToState (processor.getParameterTree());
    // The sizes cover empty, too short and too narrow; every child must end up with a non-negative
    // size, and painting must still work.
    for (const auto& bounds : { juce::Rectangle<int> (0, 0, 0, 0), juce::Rectangle<int> (0, 0, 200, 10), juce::Rectangle<int> (0, 0, 3, 60) })
    {
        empty.setBounds (bounds);
        tick (empty);
        for (auto* child : { static_cast<juce::Component*> (&empty.getLabel()), static_cast<juce::Component*> (&empty.getPreviousButton()), static_cast<juce::Component*> (&empty.getNextButton()) })
        {
            EXPECT_GE (child->getWidth(), 0);
            EXPECT_GE (child->getHeight(), 0);
        }
        ButtonPainting::paint (empty);
    }
    empty.setBounds (0, 0, 200, 60);
    // With no items, the arrows and a popup selection change nothing: the label stays empty and
    // the index stays 0.
    clickOn (empty.getNextButton());
    clickOn (empty.getPreviousButton());
    empty.getComboBox().setSelectedId (1, juce::sendNotificationAsync);
    deliverPendingMessages();
    tick (empty);
    EXPECT_EQ (empty.getLabel().getText(), "");
    EXPECT_EQ (empty.getSelectedIndex(), 0);

    // A non-finite host value keeps the last choice.
    auto list = makeRateList (processor);
    auto* host = processor.getParameterTree().getParameter (rateId);
    // A NaN host value must leave the last valid choice shown: the label text is still one of the
    // items, and the index stays between 0 and 9.
    host->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
    tick (*list);
    EXPECT_TRUE (list->getItems().contains (list->getLabel().getText()));
    EXPECT_GE (list->getSelectedIndex(), 0);
    EXPECT_LT (list->getSelectedIndex(), 10);
}
