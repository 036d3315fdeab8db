/*
 * Tests the UIContainer base through PlainContainer, together with HostParameterEdit and
 * PendingValue. Containers are built on a VorlenFXProcessor's parameters, pressed with synthetic
 * mouse events and painted into images. A RecordingDelegate collects value-editor requests, and
 * HostReport counts host gestures. The edit test checks that one begin/end pair makes one undo
 * step, and the pending-value test races a writer thread against a polling reader.
 */
#include "ContainerTestSupport.h"

#include "ui/containers/UIContainer.h"
#include "ui/look/HostParameterEdit.h"
#include "ui/look/PendingValue.h"
#include "ui/look/UIScale.h"

#include "Parameter.h"
#include "ParameterList.h"
#include "VorlenFXProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace ContainerTestSupport;

namespace
{
// Its attachToState does nothing, so these tests exercise only what the base does by itself.
class PlainContainer : public UIContainer
{
public:
    using UIContainer::UIContainer;
    void attachToState (juce::AudioProcessorValueTreeState&) override {}
};
} // namespace

// A left press sends nothing. A right press sends one request with one entry, named from the
// parameter's identifier rather than the container's title. A container without a parameter adds
// no request.
TEST (ContainerBase, TitleIsUpperCasedAndRightClickAsksForTheValueEditor)
{
    VorlenFXProcessor processor;
    auto* amount = entryNamed (processor, "SequencerAmount");
    ASSERT_NE (amount, nullptr);

    PlainContainer named (amount, "Amount");
    EXPECT_EQ (named.getName(), "AMOUNT");
    EXPECT_EQ (named.getTitleLabel().getText(), "AMOUNT");

    PlainContainer unnamed (amount, "");
    RecordingDelegate delegate;
    unnamed.delegate = &delegate;
    unnamed.setBounds (0, 0, 100, 100);

    unnamed.mouseDown (pressAt (unnamed, { 10, 10 }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_TRUE (delegate.received.empty());

    unnamed.mouseDown (pressAt (unnamed, { 10, 10 }, juce::ModifierKeys::rightButtonModifier));
    ASSERT_EQ (delegate.received.size(), 1u);
    ASSERT_EQ (delegate.received[0].size(), 1u);
    EXPECT_EQ (delegate.received[0][0].name, "SEQUENCER AMOUNT");
    EXPECT_EQ (delegate.received[0][0].parameter, dynamic_cast<Parameter*> (amount));
    EXPECT_FALSE (delegate.received[0][0].hasDisplayScale);

    // No parameter, or no delegate: nothing.
    PlainContainer bare ("Bare");
    bare.delegate = &delegate;
    bare.mouseDown (pressAt (bare, { 1, 1 }, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (delegate.received.size(), 1u);
}

// Words split where a lower-case letter meets an upper-case one; digits stay with the word before
// them, and an empty identifier stays empty.
TEST (ContainerBase, DisplayNamesFromIdentifiers)
{
    EXPECT_EQ (displayNameFromIdentifier ("SequencerAmount"), "SEQUENCER AMOUNT");
    EXPECT_EQ (displayNameFromIdentifier ("DryWet"), "DRY WET");
    EXPECT_EQ (displayNameFromIdentifier ("Step01Value"), "STEP01 VALUE");
    EXPECT_EQ (displayNameFromIdentifier (""), "");
}

TEST (ContainerBase, MarginsTitleAndDimming)
{
    PlainContainer container ("Reset");
    container.setBounds (0, 0, 80, 120);
    EXPECT_FLOAT_EQ (container.leftMargin(), scaledSpacing());
    EXPECT_FLOAT_EQ (container.topMargin(), 2.0f * scaledSpacing());

    container.setMargins (true, true, false, true);
    EXPECT_EQ (container.topMargin(), 0.0f);

    container.hideTitle();
    EXPECT_EQ (container.currentTitleHeight, 0.0f);
    EXPECT_EQ (container.titleHeight(), 0.0f);
    EXPECT_FALSE (container.getTitleLabel().isVisible());

    // Dimming and then undimming still leaves a repaint pending. The title colour changes only
    // when applyPendingRepaint runs: opaque white when undimmed, alpha 0x66 (40%) when dimmed.
    container.setDimmed (true);
    container.setDimmed (false);
    EXPECT_TRUE (container.needsRepaint);
    container.applyPendingRepaint();
    EXPECT_FALSE (container.needsRepaint);
    EXPECT_EQ (container.getTitleLabel().findColour (juce::Label::textColourId), juce::Colour (0xffffffff));

    container.setDimmed (true);
    container.applyPendingRepaint();
    EXPECT_EQ (container.getTitleLabel().findColour (juce::Label::textColourId), juce::Colour (0x66ffffff));
}

TEST (ContainerBase, SideLinesAreMirroredAtOneHeight)
{
    PlainContainer container ("Lines");
    container.sideLines = { true, true };
    container.setAccentColour (juce::Colour (0xffff0000));
    container.setBounds (0, 0, 100, 100);

    juce::Image image (juce::Image::ARGB, 100, 100, true);
    {
        juce::Graphics g (image);
        container.paint (g);
    }
    const auto title = container.titleHeight();
    // Probes the vertical middle of the area below the title, where both mirrored lines must be
    // red at the outer columns and the centre must be transparent.
    const auto y = juce::roundToInt (title + (100.0f - title) * 0.5f);
    EXPECT_GT (image.getPixelAt (0, y).getRed(), 128);
    EXPECT_GT (image.getPixelAt (99, y).getRed(), 128);
    EXPECT_EQ (image.getPixelAt (50, y).getAlpha(), 0);
}

TEST (HostParameterEdit, APressToReleaseIsOneGestureAndOneUndoStep)
{
    VorlenFXProcessor processor;
    HostReport gestures (processor);
    auto& tree = processor.getParameterTree();
    auto* amount = tree.getParameter ("SequencerAmount");
    auto* step = tree.getParameter ("Step01Value");
    const auto amountBefore = amount->getValue();
    const auto stepBefore = step->getValue();

    HostParameterEdit edit (&tree);
    // Three writes to two parameters inside one begin/end give one gesture per parameter. The last
    // write to amount wins, which the plain-value check reads back as 0.5.
    edit.begin();
    edit.write (amount, 0.25f);
    edit.write (amount, 0.5f);
    edit.write (step, 0.125f);
    edit.end();

    EXPECT_EQ (gestures.begins, 2);
    EXPECT_EQ (gestures.ends, 2);
    EXPECT_FLOAT_EQ (amount->convertFrom0to1 (amount->getValue()), 0.5f);

    processor.getUndoManager().undo();
    EXPECT_FLOAT_EQ (amount->getValue(), amountBefore);
    EXPECT_FLOAT_EQ (step->getValue(), stepBefore);

    // A click is a complete edit of its own.
    edit.writeOnce (amount, 0.75f);
    EXPECT_EQ (gestures.begins, 3);
    EXPECT_EQ (gestures.ends, 3);
    EXPECT_FALSE (edit.isActive());

    // Values the parameter cannot take are clamped; non-finite ones ignored.
    edit.writeOnce (amount, 1.0e9f);
    EXPECT_FLOAT_EQ (amount->getValue(), 1.0f);
    edit.writeOnce (amount, std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ (amount->getValue(), 1.0f);
}

TEST (PendingValue, TheLastValuePostedFromAnotherThreadWins)
{
    PendingValue<float> pending;
    float shown = -1.0f;
    // take returns false while nothing has been posted.
    EXPECT_FALSE (pending.take (shown));

    constexpr int count = 20000;
    std::thread writer ([&pending]
                        {
                            for (int i = 1; i <= count; ++i)
                                pending.post (static_cast<float> (i)); });
    // The reader spins until it has seen the writer's last value; values posted in between may be
    // skipped, since only the latest is kept.
    while (shown < static_cast<float> (count))
        pending.take (shown);
    writer.join();

    // The reader may see the last value before the writer raised its flag;
    // the flag then still stands, and a further take shows the same value.
    pending.take (shown);
    EXPECT_EQ (shown, static_cast<float> (count));
    EXPECT_FALSE (pending.take (shown));
}
