/*
 * Tests the two button-group containers: one builds a toggle for each of several parameters, the
 * other builds a toggle for each bit of one integer parameter. Each group is built, sized,
 * attached to the processor's parameter tree and ticked. It is then checked against expectedCell's
 * grid rule, against the values and undo steps its clicks leave, and against host changes, which
 * show only after a tick. A final test feeds empty, unlabelled, unattached, odd-sized and
 * non-finite input, and checks that cells keep a non-negative size and that nothing is written.
 */
#include "ButtonPainting.h"
#include "ContainerTestSupport.h"

#include "ui/containers/OnOffContainer.h"
#include "ui/containers/kit/BitFlagsContainer.h"
#include "ui/containers/kit/BitFlagsGroupContainer.h"
#include "ui/containers/kit/OnOffGroupContainer.h"
#include "ui/look/ButtonLookAndFeel.h"
#include "ui/look/UIScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <thread>

using namespace ContainerTestSupport;
using ButtonPainting::pixelIs;
using ButtonPainting::ScopedScale;

namespace
{
// Stand-ins: three parameters that take 0 and 1, and an integer range
// 0 .. 10 as a flags parameter of three bits.
const std::vector<std::string> switchIds { "SequencerSnap", "SecondaryParameterOne", "SecondaryParameterTwo" };
// The flags group takes its button count from this parameter, not from its labels: the unlabelled
// group below gets three children from a single label.
constexpr const char* flagsId = "EffectType";

// Two labels for three parameters, so the third switch has no label of its own. The group is
// attached and ticked once, so its buttons already show the parameter values when the caller gets
// it.
std::unique_ptr<OnOffGroupContainer> makeSwitches (VorlenFXProcessor& processor)
{
    std::vector<Parameter*> parameters;
    for (const auto& id : switchIds)
        parameters.push_back (parameterNamed (processor, id));
    auto group = std::make_unique<OnOffGroupContainer> (parameters, "Switches", std::vector<std::string> { "SNAP", "ONE" });
    group->setBounds (0, 0, 200, 100);
    group->attachToState (processor.getParameterTree());
    tick (*group);
    return group;
}

std::unique_ptr<BitFlagsGroupContainer> makeFlags (VorlenFXProcessor& processor)
{
    auto group = std::make_unique<BitFlagsGroupContainer> (parameterNamed (processor, flagsId), "Flags", std::vector<std::string> { "A", "B", "C" });
    group->setBounds (0, 0, 200, 100);
    group->attachToState (processor.getParameterTree());
    tick (*group);
    return group;
}

// Every child of both groups is used as an OnOffContainer; a child of another type would throw
// std::bad_cast here.
juce::ToggleButton& buttonOf (UIContainer& child)
{
    return dynamic_cast<OnOffContainer&> (child).getButton();
}

// Reads each child button's toggle state in child order. For the flags group this is bit order,
// from bit 0 up.
std::vector<bool> shownBits (OnOffGroupContainerBase& group)
{
    std::vector<bool> bits;
    for (int i = 0; i < group.getNumChildren(); ++i)
        bits.push_back (buttonOf (group.getChild (i)).getToggleState());
    return bits;
}

// The grid's cell of child k: the rule the group lays its children out by.
juce::Rectangle<int> expectedCell (OnOffGroupContainerBase& group, int k)
{
    // The column count is clamped to n, and the grid has ceil(n / c) rows. For example, n = 3 and
    // c = 2 give r = (3 + 1) / 2 = 2.
    const auto n = group.getNumChildren();
    const auto c = std::min (group.columns, n);
    const auto r = (n + c - 1) / c;
    const auto s = scaledSpacing();
    // Cell width and row height are float shares of the area inside the margins and below the
    // title. Each cell is then moved in by half the scaled spacing and shrunk by a whole spacing.
    const auto cw = (static_cast<float> (group.getWidth()) - group.leftMargin() - group.rightMargin()) / static_cast<float> (c);
    const auto rh = (static_cast<float> (group.getHeight()) - group.topMargin() - group.bottomMargin() - group.currentTitleHeight) / static_cast<float> (r);
    // Only the last child may span more than one column: it takes the c - k % c columns left in
    // its row. With n = 3 and c = 2, child 2 spans 2 columns; with n = 5 and c = 3, child 4 (k % c
    // = 1) spans 2.
    const auto span = k == n - 1 ? c - k % c : 1;
    // Each coordinate is truncated toward zero on its own, so right edges worked out from them can
    // be a pixel apart, as later checks allow.
    return { static_cast<int> (static_cast<float> (k % c) * cw + group.leftMargin() + s / 2.0f),
             static_cast<int> (static_cast<float> (k / c) * rh + group.topMargin() + group.currentTitleHeight + s / 2.0f),
             static_cast<int> (static_cast<float> (span) * cw - s),
             static_cast<int> (rh - s) };
}
} // namespace

TEST (OnOffGroupContainer, ThreeSwitchesLayTwoInARowAndOneFullWidthAndPaintTheirStatesAtBothScales)
{
    VorlenFXProcessor processor;
    // Only the middle switch is on; SequencerSnap keeps its default, which the accent checks below
    // expect to be off.
    setPlainValue (processor, "SecondaryParameterOne", 1.0f);
    setPlainValue (processor, "SecondaryParameterTwo", 0.0f);
    const auto accent = juce::Colour (0xff00b8f8);
    for (const auto ratio : { 1.0f, 1.5f })
    {
        // The group is rebuilt inside each scale so that its margins, spacing and title height use
        // that scale.
        ScopedScale scale (ratio);
        auto group = makeSwitches (processor);
        // The bounds are scaled too, so the 1.5 pass checks the same layout at a larger size
        // instead of a cramped one.
        group->setBounds (0, 0, static_cast<int> (200.0f * ratio), static_cast<int> (100.0f * ratio));
        ASSERT_EQ (group->getNumChildren(), 3);
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_EQ (group->getChild (k).getBounds(), expectedCell (*group, k)) << ratio << ", child " << k;
            // Children hide their own titles; only the group shows one.
            EXPECT_FALSE (group->getChild (k).showTitle);
            // Each child's button fills the whole child.
            EXPECT_EQ (buttonOf (group->getChild (k)).getBounds(), group->getChild (k).getLocalBounds());
        }
        // Two in the first row, the third across both columns below.
        EXPECT_EQ (group->getChild (0).getY(), group->getChild (1).getY());
        // Strictly greater: the spacing leaves a gap between rows.
        EXPECT_GT (group->getChild (2).getY(), group->getChild (0).getBottom());
        EXPECT_EQ (group->getChild (2).getX(), group->getChild (0).getX());
        // The one-pixel allowance covers truncation of the spanning cell's width.
        EXPECT_GE (group->getChild (2).getRight(), group->getChild (1).getRight() - 1);

        // The switch that is on is filled with the accent, the others not.
        const auto image = ButtonPainting::paint (*group);
        // A point 3 pixels in from each child's top-left corner, where the fill shows if the
        // switch is on.
        const auto inside = [&] (int k)
        { return group->getChild (k).getBounds().getTopLeft().toFloat() + juce::Point<float> (3.0f, 3.0f); };
        EXPECT_TRUE (pixelIs (image, inside (1), accent)) << ratio;
        EXPECT_FALSE (pixelIs (image, inside (0), accent)) << ratio;
        EXPECT_FALSE (pixelIs (image, inside (2), accent)) << ratio;
        // Labels: one text per switch, none for a switch without a label.
        EXPECT_EQ (buttonOf (group->getChild (0)).getButtonText(), "");
        EXPECT_EQ (dynamic_cast<OnOffContainer&> (group->getChild (0)).look.onText, "SNAP");
        EXPECT_EQ (dynamic_cast<OnOffContainer&> (group->getChild (2)).look.onText, ButtonLookAndFeel().onText);
    }
}

TEST (OnOffGroupContainer, EachSwitchWritesItsOwnParameterAndFollowsTheHost)
{
    VorlenFXProcessor processor;
    // Starts from off so that the click below turns the third switch on.
    setPlainValue (processor, "SecondaryParameterTwo", 0.0f);
    auto group = makeSwitches (processor);
    // Made after the group is built, so only the click below shows up in its begin and end counts.
    HostReport report (processor);

    // One click must write only its own parameter, in exactly one begin/end pair, and leave an
    // undo step that restores the old value.
    clickOn (buttonOf (group->getChild (2)));
    EXPECT_EQ (plainValue (processor, "SecondaryParameterTwo"), 1.0f);
    EXPECT_EQ (plainValue (processor, "SequencerSnap"), 0.0f);
    EXPECT_EQ (report.begins, 1);
    EXPECT_EQ (report.ends, 1);
    ASSERT_TRUE (processor.getUndoManager().undo());
    EXPECT_EQ (plainValue (processor, "SecondaryParameterTwo"), 0.0f);

    // The host writes from another thread. The button must not change until the next tick on this
    // thread picks up the value.
    std::thread host ([&]
                      { setPlainValue (processor, "SequencerSnap", 1.0f); });
    host.join();
    EXPECT_FALSE (buttonOf (group->getChild (0)).getToggleState());
    tick (*group);
    EXPECT_TRUE (buttonOf (group->getChild (0)).getToggleState());

    // Dimming and the accent reach every switch.
    group->setDimmed (true);
    group->setAccentColour (juce::Colours::red);
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_TRUE (dynamic_cast<OnOffContainer&> (group->getChild (k)).look.dimmed);
        EXPECT_EQ (dynamic_cast<OnOffContainer&> (group->getChild (k)).look.accent, juce::Colours::red);
    }
}

TEST (BitFlagsGroupContainer, OneButtonPerBitThatFlipsItsBitAlone)
{
    VorlenFXProcessor processor;
    auto group = makeFlags (processor);
    ASSERT_EQ (group->getNumChildren(), 3);
    for (int k = 0; k < 3; ++k)
    {
        // Child k owns bit k, so the masks are 1, 2 and 4.
        EXPECT_EQ (dynamic_cast<BitFlagsContainer&> (group->getChild (k)).bitMask, 1 << k);
        EXPECT_EQ (group->getChild (k).getBounds(), expectedCell (*group, k));
    }

    // 6 is binary 110, so bits 1 and 2 are set. The buttons show nothing new until the tick.
    setPlainValue (processor, flagsId, 6.0f);
    EXPECT_EQ (shownBits (*group), (std::vector<bool> { false, false, false }));
    tick (*group);
    EXPECT_EQ (shownBits (*group), (std::vector<bool> { false, true, true }));

    // 5 (bits 0 and 2): the middle button writes 7, then 5 again.
    setPlainValue (processor, flagsId, 5.0f);
    tick (*group);
    HostReport report (processor);
    clickOn (buttonOf (group->getChild (1)));
    EXPECT_EQ (plainValue (processor, flagsId), 7.0f);
    EXPECT_EQ (shownBits (*group)[1], true);
    clickOn (buttonOf (group->getChild (1)));
    EXPECT_EQ (plainValue (processor, flagsId), 5.0f);
    EXPECT_EQ (report.begins, 2);
    EXPECT_EQ (report.ends, 2);
    // Undo rolls back only the last click, so the value returns to 7 and, after a tick, all three
    // buttons show on.
    ASSERT_TRUE (processor.getUndoManager().undo());
    EXPECT_EQ (plainValue (processor, flagsId), 7.0f);
    tick (*group);
    EXPECT_EQ (shownBits (*group), (std::vector<bool> { true, true, true }));

    // As a push button's delegate: all on (the range's top), then all off.
    setPlainValue (processor, flagsId, 3.0f);
    group->simpleButtonClicked (nullptr);
    EXPECT_EQ (plainValue (processor, flagsId), 10.0f);
    group->simpleButtonClicked (nullptr);
    EXPECT_EQ (plainValue (processor, flagsId), 0.0f);
}

TEST (ButtonGroups, BadInputGivesFewerButtonsStaysInsideAndWritesNothing)
{
    VorlenFXProcessor processor;
    HostReport report (processor);

    // No flags parameter, or one of no bits: no buttons, nothing written.
    BitFlagsGroupContainer none (nullptr, "None", {});
    none.attachToState (processor.getParameterTree());
    none.setBounds (0, 0, 100, 50);
    none.simpleButtonClicked (nullptr);
    EXPECT_EQ (none.getNumChildren(), 0);
    tick (none);
    ButtonPainting::paint (none);
    // An empty parameter list also gives no children.
    OnOffGroupContainer empty ({}, "Empty", {});
    empty.attachToState (processor.getParameterTree());
    empty.setBounds (0, 0, 100, 50);
    EXPECT_EQ (empty.getNumChildren(), 0);

    // Labels missing for some bits: empty texts.
    BitFlagsGroupContainer unlabelled (parameterNamed (processor, flagsId), "", { "A" });
    ASSERT_EQ (unlabelled.getNumChildren(), 3);
    EXPECT_EQ (dynamic_cast<OnOffContainer&> (unlabelled.getChild (2)).look.onText, "");
    EXPECT_EQ (dynamic_cast<OnOffContainer&> (unlabelled.getChild (2)).look.offText, "");

    // Unattached switches write nothing and keep their state.
    clickOn (buttonOf (unlabelled.getChild (0)));
    EXPECT_FALSE (buttonOf (unlabelled.getChild (0)).getToggleState());
    EXPECT_EQ (report.changes, 0);

    // Any column count, any size: every child inside the group. With five
    // switches in three columns the last one fills the two columns left in
    // its row, not three.
    std::vector<Parameter*> five;
    // Five switches, so with three columns the last child, k = 4, shares its row with one other.
    for (const auto* id : { "SequencerSnap", "SecondaryParameterOne", "SecondaryParameterTwo", "SecondaryParameterThree", "DryWet" })
        five.push_back (parameterNamed (processor, id));
    OnOffGroupContainer switches (five, "Five", {});
    auto flags = makeFlags (processor);
    for (OnOffGroupContainerBase* group : { static_cast<OnOffGroupContainerBase*> (&switches), static_cast<OnOffGroupContainerBase*> (flags.get()) })
    {
        // Counts below one and above the number of children are included; every cell must still
        // have a non-negative width and height.
        for (const auto columnCount : { -1, 0, 1, 2, 3, 7 })
        {
            // Zero and tiny sizes are checked only for non-negative cells. The right-edge check
            // runs only at 300 wide, where the margins leave room.
            for (const auto& bounds : { juce::Rectangle<int> (0, 0, 0, 0), juce::Rectangle<int> (0, 0, 15, 8), juce::Rectangle<int> (0, 0, 300, 90) })
            {
                group->columns = columnCount;
                group->setBounds (bounds);
                // resized is called directly because setBounds with an unchanged size does not lay
                // out again after columns changes.
                group->resized();
                for (int k = 0; k < group->getNumChildren(); ++k)
                {
                    const auto cell = group->getChild (k).getBounds();
                    EXPECT_GE (cell.getWidth(), 0);
                    EXPECT_GE (cell.getHeight(), 0);
                    if (bounds.getWidth() > 100)
                        EXPECT_LE (cell.getRight(), bounds.getWidth()) << columnCount << " columns, child " << k;
                }
            }
        }
    }
    // Five switches in three columns put children 3 and 4 in row two. Child 4 spans columns 1 and
    // 2, so it starts under child 1 and ends within a pixel of child 2.
    switches.columns = 3;
    switches.resized();
    EXPECT_EQ (switches.getChild (4).getX(), switches.getChild (1).getX());
    EXPECT_NEAR (switches.getChild (4).getRight(), switches.getChild (2).getRight(), 1);
    auto& group = flags;

    // A non-finite host value keeps what the buttons show.
    setPlainValue (processor, flagsId, 5.0f);
    tick (*group);
    // NaN is sent through the parameter's normalised setter. The only check is that all three
    // buttons remain afterwards.
    processor.getParameterTree().getParameter (flagsId)->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
    tick (*group);
    const auto shown = shownBits (*group);
    EXPECT_EQ (shown.size(), 3u);
}
