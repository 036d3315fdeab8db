/*
 * Checks the parameter-bound button containers against a real processor: the on/off switch, the
 * radio selector and the plain button. Each container is attached to the processor's parameter
 * tree and shows a host change only after tick runs, while a click writes straight to the
 * parameter as one gesture and one undo step, watched through HostReport. Further tests cover
 * dimming, right-click requests for a value editor, normalised button values, values no button
 * stands for, and containers without a parameter or without buttons.
 */
#include "ContainerTestSupport.h"

#include "ui/containers/OnOffContainer.h"
#include "ui/containers/RadioContainer.h"
#include "ui/containers/SimpleButtonContainer.h"

#include "VorlenSequencerParameterList.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <thread>

using namespace ContainerTestSupport;

namespace
{
// Builds the snap switch with two labels, attaches it and ticks once so it starts out showing the
// parameter's current value.
std::unique_ptr<OnOffContainer> makeSnapSwitch (VorlenFXProcessor& processor)
{
    auto snap = std::make_unique<OnOffContainer> (parameterNamed (processor, "SequencerSnap"), "Grid", std::vector<std::string> { "SNAP ON", "SNAP OFF" });
    snap->setBounds (0, 0, 90, 60);
    snap->attachToState (processor.getParameterTree());
    tick (*snap);
    return snap;
}

// Builds a horizontal selector with one label per effect type name, wide enough for a single row,
// then attaches and ticks it once.
std::unique_ptr<RadioContainer> makeEffectSelector (VorlenFXProcessor& processor)
{
    std::vector<std::string> labels;
    for (const auto& effect : effectTypeNames)
        labels.push_back (effect);
    auto selector = std::make_unique<RadioContainer> (parameterNamed (processor, "EffectType"), "", labels);
    selector->horizontal = true;
    selector->setBounds (0, 0, 880, 50);
    selector->attachToState (processor.getParameterTree());
    tick (*selector);
    return selector;
}
} // namespace

TEST (OnOffContainer, FollowsTheHostOnTheNextTickAndEachClickIsOneGestureAndUndoStep)
{
    VorlenFXProcessor processor;
    auto snap = makeSnapSwitch (processor);
    // The first label becomes the on text and the second the off text.
    EXPECT_EQ (snap->look.onText, "SNAP ON");
    EXPECT_EQ (snap->look.offText, "SNAP OFF");
    EXPECT_FALSE (snap->getButton().getToggleState());

    // A host change (here from a second thread) shows after one tick.
    std::thread host ([&]
                      { setPlainValue (processor, "SequencerSnap", 1.0f); });
    host.join();
    // The value changes at once, but the button keeps showing the old state until the next tick.
    EXPECT_FALSE (snap->getButton().getToggleState());
    tick (*snap);
    EXPECT_TRUE (snap->getButton().getToggleState());

    // Two quick clicks write 0 then 1, each a gesture and an undo step.
    HostReport report (processor);
    clickOn (snap->getButton());
    EXPECT_EQ (plainValue (processor, "SequencerSnap"), 0.0f);
    clickOn (snap->getButton());
    EXPECT_EQ (plainValue (processor, "SequencerSnap"), 1.0f);
    EXPECT_EQ (report.begins, 2);
    EXPECT_EQ (report.ends, 2);
    EXPECT_TRUE (snap->getButton().getToggleState());

    // Undo walks back one click at a time: first to 0, the value before the second click, then to
    // 1, the value before the first; the button follows each undo only after a tick.
    ASSERT_TRUE (processor.getUndoManager().undo());
    EXPECT_EQ (plainValue (processor, "SequencerSnap"), 0.0f);
    tick (*snap);
    EXPECT_FALSE (snap->getButton().getToggleState());
    ASSERT_TRUE (processor.getUndoManager().undo());
    EXPECT_EQ (plainValue (processor, "SequencerSnap"), 1.0f);
    tick (*snap);
    EXPECT_TRUE (snap->getButton().getToggleState());

    // Dimming reaches the title on the next tick, and the look at once.
    snap->setDimmed (true);
    EXPECT_TRUE (snap->look.dimmed);
    tick (*snap);
    EXPECT_EQ (titleColour (*snap), juce::Colour (0x66ffffff));

    // A right click asks for the value editor of the switch's parameter.
    RecordingDelegate delegate;
    snap->delegate = &delegate;
    snap->mouseDown (pressAt (*snap, { 5, 30 }, juce::ModifierKeys::rightButtonModifier));
    ASSERT_EQ (delegate.received.size(), 1u);
    // The request carries the title in capitals along with the switch's own parameter.
    EXPECT_EQ (delegate.received[0][0].name, "GRID");
    EXPECT_EQ (delegate.received[0][0].parameter, parameterNamed (processor, "SequencerSnap"));
}

// A host change that has not been shown yet when the user clicks: the
// button and the host value must agree afterwards, and after the next tick.
TEST (OnOffContainer, AClickAfterAnUnshownHostChangeLeavesButtonAndHostInAgreement)
{
    // For 1, the button shows off, the host moves to 1 unseen, and the click turns it on and
    // writes 1. For 0, the switch is first shown on, the host moves to 0 unseen, and the click
    // turns it off and writes 0. In both cases the click writes the inverse of what was shown, not
    // of the host value.
    for (const auto hostValue : { 1.0f, 0.0f })
    {
        VorlenFXProcessor processor;
        auto snap = makeSnapSwitch (processor);
        if (hostValue == 0.0f)
        {
            setPlainValue (processor, "SequencerSnap", 1.0f);
            tick (*snap);
        }
        const auto shownBefore = snap->getButton().getToggleState();
        setPlainValue (processor, "SequencerSnap", hostValue); // not shown yet
        clickOn (snap->getButton());

        const auto host = plainValue (processor, "SequencerSnap");
        EXPECT_EQ (host, shownBefore ? 0.0f : 1.0f) << "the click writes what the button now shows";
        EXPECT_EQ (snap->getButton().getToggleState(), host != 0.0f);
        EXPECT_EQ (snap->isShownOn(), host != 0.0f);
        tick (*snap);
        EXPECT_EQ (snap->getButton().getToggleState(), plainValue (processor, "SequencerSnap") != 0.0f);
    }
}

TEST (OnOffContainer, WithoutAParameterItShowsItsDefaultAndEditsNothing)
{
    VorlenFXProcessor processor;
    // With one label, both texts use it; with a null parameter the click reaches no host value,
    // and after a tick the button is still off.
    OnOffContainer orphan (nullptr, "Orphan", { "ONLY" });
    EXPECT_EQ (orphan.look.onText, "ONLY");
    EXPECT_EQ (orphan.look.offText, "ONLY");
    orphan.setBounds (0, 0, 60, 40);
    orphan.attachToState (processor.getParameterTree());
    HostReport report (processor);
    clickOn (orphan.getButton());
    tick (orphan);
    EXPECT_FALSE (orphan.getButton().getToggleState());
    EXPECT_EQ (report.changes, 0);
}

TEST (RadioContainer, TheEffectSelectorFollowsTheHostAndWritesEachClickOnce)
{
    VorlenFXProcessor processor;
    auto selector = makeEffectSelector (processor);
    // Eleven buttons, one per effect type name, and the parameter's starting value selects
    // position 0.
    ASSERT_EQ (selector->getNumButtons(), 11);
    EXPECT_EQ (selector->selectedPosition(), 0);

    // Host automation to 2 turns BAND PASS on at the next tick, without a
    // write back.
    HostReport report (processor);
    std::thread host ([&]
                      { setPlainValue (processor, "EffectType", 2.0f); });
    host.join();
    // Changes counted so far come from the host itself; the tick must not add any.
    const auto changesByHost = report.changes;
    tick (*selector);
    EXPECT_EQ (selector->selectedPosition(), 2);
    EXPECT_EQ (report.changes, changesByHost);

    // Clicking LOW PASS writes 0 once, in one gesture and one undo step.
    clickOn (selector->getButton (0));
    EXPECT_EQ (plainValue (processor, "EffectType"), 0.0f);
    EXPECT_EQ (report.changes, changesByHost + 1);
    EXPECT_EQ (report.begins, 1);
    EXPECT_EQ (report.ends, 1);
    EXPECT_EQ (selector->selectedPosition(), 0);
    // Undo brings back the host's 2, and the selection follows after a tick.
    ASSERT_TRUE (processor.getUndoManager().undo());
    EXPECT_EQ (plainValue (processor, "EffectType"), 2.0f);
    tick (*selector);
    EXPECT_EQ (selector->selectedPosition(), 2);

    // One row: equal widths side by side.
    EXPECT_EQ (selector->getButton (0).getY(), selector->getButton (10).getY());
    // Button 0 ends at or before the point where button 1 starts, so neighbouring buttons do not
    // overlap.
    EXPECT_LT (selector->getButton (0).getRight(), selector->getButton (1).getX() + 1);

    selector->setDimmed (true);
    tick (*selector);
    EXPECT_EQ (titleColour (*selector), juce::Colour (0x66ffffff));
    EXPECT_TRUE (selector->look.dimmed);

    // The unnamed selector's value-editor request carries a derived name.
    RecordingDelegate delegate;
    selector->delegate = &delegate;
    selector->mouseDown (pressAt (*selector, { 3, 3 }, juce::ModifierKeys::rightButtonModifier));
    ASSERT_EQ (delegate.received.size(), 1u);
    // Although the title is empty, the request's name is expected to read EFFECT TYPE.
    EXPECT_EQ (delegate.received[0][0].name, "EFFECT TYPE");
}

TEST (RadioContainer, NormalisedButtonsWriteFractionsAndRoundHostValues)
{
    VorlenFXProcessor processor;
    RadioContainer grid (parameterNamed (processor, "SecondaryParameterTwo"), "", { "Chrom", "Major", "Minor" });
    // In normalised mode, button i of three writes i / (3 - 1), that is 0, 0.5 and 1; they are
    // clicked out of order here.
    grid.valueIsNormalised = true;
    grid.setBounds (0, 0, 60, 120);
    grid.attachToState (processor.getParameterTree());

    const float written[] = { 0.0f, 0.5f, 1.0f };
    for (int position : { 2, 0, 1 })
    {
        clickOn (grid.getButton (position));
        EXPECT_FLOAT_EQ (plainValue (processor, "SecondaryParameterTwo"), written[position]);
    }

    // Host values map back to the nearest button: 0.74 times 2 is 1.48, shown as 1; 0.76 gives
    // 1.52, shown as 2; 0.2 gives 0.4, shown as 0.
    const struct
    {
        float host;
        int shown;
    } rounding[] = { { 0.74f, 1 }, { 0.76f, 2 }, { 0.2f, 0 } };
    for (const auto& row : rounding)
    {
        setPlainValue (processor, "SecondaryParameterTwo", row.host);
        tick (grid);
        EXPECT_EQ (grid.selectedPosition(), row.shown) << row.host;
    }
}

// Values no button stands for, and a selector with no buttons at all.
TEST (RadioContainer, ValuesBeyondTheButtonsAndNoButtonsAreSafe)
{
    VorlenFXProcessor processor;
    RadioContainer grid (parameterNamed (processor, "SecondaryParameterTwo"), "", { "A", "B" });
    grid.setBounds (0, 0, 60, 80);
    grid.attachToState (processor.getParameterTree());
    tick (grid);
    // Button 1 is marked by hand without notification, so the tick below has to move the selection
    // to 0 rather than find it already there.
    grid.getButton (1).setToggleState (true, juce::dontSendNotification);

    // Plain mode: button values 0 and 1; the host's 0.5 truncates to 0.
    setPlainValue (processor, "SecondaryParameterTwo", 0.5f);
    tick (grid);
    EXPECT_EQ (grid.selectedPosition(), 0);

    // A value beyond every button leaves the selection alone.
    RadioContainer effects (parameterNamed (processor, "EffectType"), "", { "A", "B" });
    effects.attachToState (processor.getParameterTree());
    // 7 lies past the two buttons' values, 0 and 1; refreshDisplay is called directly instead of
    // tick, and the selector then reports position -1.
    setPlainValue (processor, "EffectType", 7.0f);
    effects.refreshDisplay();
    EXPECT_EQ (effects.selectedPosition(), -1);

    // With no labels and no parameter there are no buttons; the selector is laid out in both
    // orientations, attached and refreshed, and still reports no selection.
    RadioContainer empty (nullptr, "Empty", {});
    EXPECT_EQ (empty.getNumButtons(), 0);
    empty.horizontal = true;
    empty.setBounds (0, 0, 100, 40);
    empty.horizontal = false;
    empty.setBounds (0, 0, 100, 41);
    empty.attachToState (processor.getParameterTree());
    empty.refreshDisplay();
    EXPECT_EQ (empty.selectedPosition(), -1);
}

TEST (RadioContainer, WithoutLabelsItHasOneButtonPerWholeValue)
{
    VorlenFXProcessor processor;
    auto* effectType = parameterNamed (processor, "EffectType");
    // Without labels, the selector builds one button per whole value of the parameter, eleven for
    // effect type, each named by the parameter's own text for that value.
    RadioContainer selector (effectType, "", {});
    ASSERT_EQ (selector.getNumButtons(), 11);
    EXPECT_EQ (selector.getButton (5).getButtonText(), juce::String (effectType->valueToText (5.0f)));
}

TEST (SimpleButtonContainer, ReportsClicksToItsDelegateAndHasNoTitle)
{
    struct Clicks : SimpleButtonContainerDelegate
    {
        void simpleButtonClicked (SimpleButtonContainer* container) override { clicked.push_back (container); }
        std::vector<SimpleButtonContainer*> clicked;
    } clicks;

    // The button takes the given text, and the container hides its title by default.
    SimpleButtonContainer reset (nullptr, "Reset");
    EXPECT_EQ (reset.getButton().getButtonText(), "Reset");
    EXPECT_FALSE (reset.showTitle);
    // With these margins the button starts at the container's top edge, y 0.
    reset.setMargins (true, true, false, true);
    reset.setBounds (0, 0, 80, 30);
    EXPECT_EQ (reset.getButton().getY(), 0);

    clickOn (reset.getButton()); // no delegate: nothing
    // Once a delegate is set, a click reports the container itself.
    reset.clickDelegate = &clicks;
    clickOn (reset.getButton());
    ASSERT_EQ (clicks.clicked.size(), 1u);
    EXPECT_EQ (clicks.clicked[0], &reset);

    // Dimming sets the look's flag and marks the container for repaint straight away.
    reset.setDimmed (true);
    EXPECT_TRUE (reset.look.dimmed);
    EXPECT_TRUE (reset.needsRepaint);
}
