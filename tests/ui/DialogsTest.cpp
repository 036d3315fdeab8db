/*
 * Checks the preset browser's confirm and save-as dialogs through their public accessors: exact
 * layout at a fixed size, texts and colours, what reaches the delegate, when the dialog closes,
 * and which reasons it shows. Each behaviour test places a dialog over a parent with PlacedOver
 * and drives it with the OverlayEvents helpers, so clicks go through the parent. The two recording
 * delegates log each call and return a result set beforehand. This lets one test make a single
 * action succeed, fail with a reason or fail without one.
 */
#include "ButtonPainting.h"
#include "OverlayEvents.h"

#include "ui/editor/browser/CategoriesSelector.h"
#include "ui/editor/browser/ConfirmDialog.h"
#include "ui/editor/browser/SaveAsDialog.h"
#include "ui/look/UIColours.h"

#include "PresetFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>

using namespace OverlayEvents;

namespace
{
// The colour the tests expect inside the dialog's box, as distinct from the dimming around it.
const juce::Colour boxColour { 0xff003d52 };

// Logs every mode passed to confirmed and returns the preset result. The result is success unless
// a test changes it, so by default a confirm closes the dialog.
class RecordingConfirmDelegate : public ConfirmDialogDelegate
{
public:
    PresetActionResult confirmed (int32_t mode) override
    {
        modes.push_back (mode);
        return result;
    }

    std::vector<int32_t> modes;
    PresetActionResult result = PresetActionResult::success();
};

class RecordingSaveAsDelegate : public SaveAsDialogDelegate
{
public:
    // Keeps every name but only the latest category list, which is all the tests compare.
    PresetActionResult saveAs (juce::String name, std::vector<juce::String> categories) override
    {
        names.push_back (name);
        lastCategories = std::move (categories);
        return result;
    }

    std::vector<juce::String> names;
    std::vector<juce::String> lastCategories;
    PresetActionResult result = PresetActionResult::success();
};

juce::Image paintDialog (juce::Component& dialog)
{
    return ButtonPainting::paint (dialog, juce::Colours::black);
}
} // namespace

TEST (ConfirmDialog, LaysOutAndDrawsItsBoxAsSpecifiedAt600By400)
{
    ConfirmDialog dialog (nullptr);
    dialog.setBounds (0, 0, 600, 400);

    // The 240 × 80 content area is centred: (600 − 240) / 2 = 180 and (400 − 80) / 2 = 160. The
    // label takes the top 38 pixels and the buttons the bottom 36 (204 + 36 = 240). Each button is
    // 118 wide with a 4-pixel gap: 180 + 118 + 4 = 302, and 302 + 118 = 420.
    EXPECT_EQ (dialog.getContentArea(), juce::Rectangle<float> (180.0f, 160.0f, 240.0f, 80.0f));
    EXPECT_EQ (dialog.getMessageLabel().getBounds(), juce::Rectangle<int> (180, 160, 240, 38));
    EXPECT_EQ (dialog.getConfirmButton().getBounds(), juce::Rectangle<int> (180, 204, 118, 36));
    EXPECT_EQ (dialog.getCancelButton().getBounds(), juce::Rectangle<int> (302, 204, 118, 36));

    juce::Image image (juce::Image::ARGB, 600, 400, true);
    {
        juce::Graphics g (image);
        dialog.paint (g);
    }
    // The box spans (156, 152) to (444, 248); the rest is the dimming.
    EXPECT_TRUE (ButtonPainting::pixelIs (image, { 160.0f, 156.0f }, boxColour, 1));
    EXPECT_TRUE (ButtonPainting::pixelIs (image, { 440.0f, 244.0f }, boxColour, 1));
    EXPECT_TRUE (ButtonPainting::pixelIs (image, { 153.0f, 200.0f }, juce::Colour (0x801d1d1d), 3));
    EXPECT_TRUE (ButtonPainting::pixelIs (image, { 300.0f, 250.0f }, juce::Colour (0x801d1d1d), 3));
}

TEST (ConfirmDialog, ModesSwitchQuestionButtonTextAndColour)
{
    ConfirmDialog dialog (nullptr);
    auto& confirm = dialog.getConfirmButton();
    // A new dialog starts in mode 0, the delete question.
    EXPECT_EQ (dialog.getMode(), 0);
    EXPECT_EQ (dialog.getMessageLabel().getText(), "Are you sure you want to delete this preset?");
    EXPECT_EQ (confirm.getButtonText(), "DELETE");
    EXPECT_EQ (confirm.findColour (juce::TextButton::textColourOnId), juce::Colour (0xffff6759));
    EXPECT_EQ (dialog.getCancelButton().getButtonText(), "CANCEL");
    EXPECT_EQ (dialog.getCancelButton().findColour (juce::TextButton::textColourOnId), juce::Colour (0xff808080));
    for (auto* button : { &confirm, &dialog.getCancelButton() })
    {
        EXPECT_EQ (button->findColour (juce::TextButton::buttonColourId), juce::Colour (0xff252525));
        EXPECT_EQ (button->findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xff1d1d1d));
    }

    dialog.setMode (1);
    EXPECT_EQ (dialog.getMessageLabel().getText(), "Are your sure you want to overwrite this preset?");
    EXPECT_EQ (confirm.getButtonText(), "SAVE");
    EXPECT_EQ (confirm.findColour (juce::TextButton::textColourOnId), juce::Colour (0xff00b8f8));

    // Only the two modes exist: anything else keeps the last one.
    dialog.setMode (7);
    EXPECT_EQ (dialog.getMode(), 1);
    EXPECT_EQ (confirm.getButtonText(), "SAVE");

    // Mode 0 can be entered again after mode 1, which restores the delete question and button
    // text.
    dialog.setMode (0);
    EXPECT_EQ (dialog.getMessageLabel().getText(), "Are you sure you want to delete this preset?");
    EXPECT_EQ (confirm.getButtonText(), "DELETE");
}

TEST (ConfirmDialog, ClickingConfirmAsksTheDelegateOnceAndCloses)
{
    for (const auto mode : { 0, 1 })
    {
        RecordingConfirmDelegate delegate;
        PlacedOver<ConfirmDialog> shown (600, 400, &delegate);
        shown.component.setMode (mode);

        // clickOn's result is compared with the button, so the test fails if the click lands on
        // another component. The delegate must then have been asked exactly once, with the current
        // mode.
        EXPECT_EQ (clickOn (shown.parent, shown.component.getConfirmButton()), &shown.component.getConfirmButton());
        EXPECT_EQ (delegate.modes, std::vector<int32_t> { mode });
        EXPECT_FALSE (shown.component.isVisible());
    }
}

TEST (ConfirmDialog, CancelClosesWithoutAskingAndAClickBesideTheButtonsDoesNothing)
{
    RecordingConfirmDelegate delegate;
    PlacedOver<ConfirmDialog> shown (600, 400, &delegate);

    clickAt (shown.parent, { 20, 20 }); // the dimmed browser behind the box
    clickAt (shown.parent, { 300, 180 }); // the question
    // Neither click closes the dialog; only the buttons act.
    EXPECT_TRUE (shown.component.isVisible());

    clickOn (shown.parent, shown.component.getCancelButton());
    EXPECT_TRUE (delegate.modes.empty());
    EXPECT_FALSE (shown.component.isVisible());
}

TEST (ConfirmDialog, WithoutADelegateConfirmingDoesNothingAndTheDialogStays)
{
    // With no delegate there is nothing to ask, and the dialog stays open instead of closing as if
    // it had succeeded.
    PlacedOver<ConfirmDialog> shown (600, 400, nullptr);
    clickOn (shown.parent, shown.component.getConfirmButton());
    EXPECT_TRUE (shown.component.isVisible());
}

TEST (ConfirmDialog, AFailedActionKeepsTheDialogOpenWithTheReasonUntilItOpensAgain)
{
    RecordingConfirmDelegate delegate;
    delegate.result = PresetActionResult::failure ("The preset folder is not writable.");
    PlacedOver<ConfirmDialog> shown (600, 400, &delegate);
    auto& dialog = shown.component;

    // The failed confirm hides the question and puts the reason label in exactly its bounds.
    clickOn (shown.parent, dialog.getConfirmButton());
    EXPECT_EQ (delegate.modes.size(), 1u);
    EXPECT_TRUE (dialog.isVisible());
    EXPECT_EQ (dialog.getReason(), "The preset folder is not writable.");
    EXPECT_FALSE (dialog.getMessageLabel().isVisible());
    EXPECT_EQ (dialog.getReasonLabel().getBounds(), dialog.getMessageLabel().getBounds());

    // The reason is drawn in red where the question was.
    const auto image = paintDialog (shown.parent);
    EXPECT_GT (ButtonPainting::countNear (image, dialog.getMessageLabel().getBounds(), UIColours::red, 40), 20);

    // A failure without a reason still says what failed.
    delegate.result = PresetActionResult::failure ({});
    clickOn (shown.parent, dialog.getConfirmButton());
    EXPECT_EQ (dialog.getReason(), "The preset could not be deleted.");

    // Hiding and showing again clears the reason and brings the question back. The next confirm
    // then succeeds and closes the dialog.
    dialog.setVisible (false);
    dialog.setVisible (true);
    EXPECT_TRUE (dialog.getReason().isEmpty());
    EXPECT_TRUE (dialog.getMessageLabel().isVisible());

    delegate.result = PresetActionResult::success();
    clickOn (shown.parent, dialog.getConfirmButton());
    EXPECT_FALSE (dialog.isVisible());
}

TEST (ConfirmDialog, ShowingItBringsItToTheFront)
{
    PlacedOver<ConfirmDialog> shown (600, 400, nullptr);
    juce::Component sibling;
    // The dialog is hidden, a sibling is added after it, and the dialog is shown again. It must
    // end up as the last child, which draws above the sibling.
    shown.component.setVisible (false);
    shown.parent.addAndMakeVisible (sibling);
    shown.component.setVisible (true);
    EXPECT_EQ (shown.parent.getIndexOfChildComponent (&shown.component), shown.parent.getNumChildComponents() - 1);
}

TEST (SaveAsDialog, LaysOutAsSpecifiedAt600By500)
{
    SaveAsDialog dialog (nullptr);
    dialog.setBounds (0, 0, 600, 500);

    // The 300 × 200 content area is centred in 600 × 500. The rows are: title 152–197, field
    // 202–247, categories 257–292 and buttons 302–347. Save spans 150–297 and Cancel 302–449.
    EXPECT_EQ (dialog.getContentArea(), juce::Rectangle<float> (150.0f, 150.0f, 300.0f, 200.0f));
    EXPECT_EQ (dialog.getTitleLabel().getBounds(), juce::Rectangle<int> (150, 152, 300, 45));
    EXPECT_EQ (dialog.getNameEditor().getBounds(), juce::Rectangle<int> (150, 202, 300, 45));
    EXPECT_EQ (dialog.getCategoriesSelector().getBounds(), juce::Rectangle<int> (150, 257, 300, 35));
    EXPECT_EQ (dialog.getSaveButton().getBounds(), juce::Rectangle<int> (150, 302, 147, 45));
    EXPECT_EQ (dialog.getCancelButton().getBounds(), juce::Rectangle<int> (302, 302, 147, 45));
    EXPECT_FLOAT_EQ (dialog.getNameEditor().getFont().getHeight(), 37.5f);
    EXPECT_TRUE (dialog.getCategoriesSelector().singleLine);

    EXPECT_EQ (dialog.getTitleLabel().getText(), "Save preset as...");
    EXPECT_EQ (dialog.getNameEditor().getTextToShowWhenEmpty(), "ENTER PRESET NAME...");
    EXPECT_EQ (dialog.getSaveButton().getButtonText(), "SAVE");
    EXPECT_EQ (dialog.getSaveButton().findColour (juce::TextButton::textColourOnId), juce::Colour (0xff00b8f8));
    EXPECT_EQ (dialog.getCancelButton().findColour (juce::TextButton::textColourOnId), juce::Colour (0xff808080));
    EXPECT_EQ (dialog.getNameEditor().findColour (juce::TextEditor::focusedOutlineColourId), juce::Colour (0xff00b8f8));
}

TEST (SaveAsDialog, TheFirstTypedCharacterEnablesSaveAndDeletingTheLastDisablesIt)
{
    RecordingSaveAsDelegate delegate;
    PlacedOver<SaveAsDialog> shown (600, 500, &delegate);
    auto& field = shown.component.getNameEditor();
    auto& save = shown.component.getSaveButton();

    // Save starts disabled, and neither a click on it nor Return in the field reaches the
    // delegate.
    EXPECT_FALSE (save.isEnabled());
    clickOn (shown.parent, save);
    press (field, juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (delegate.names.empty());

    type (field, "A");
    EXPECT_TRUE (save.isEnabled());
    press (field, juce::KeyPress (juce::KeyPress::backspaceKey));
    EXPECT_TRUE (field.isEmpty());
    EXPECT_FALSE (save.isEnabled());

    // A single space enables Save, because enabling follows whether the field is empty, not the
    // trimmed name. The blank name is refused only on save, as the "   " case further down shows.
    type (field, " ");
    EXPECT_TRUE (save.isEnabled());
}

TEST (SaveAsDialog, SaveAndReturnPassTheTrimmedNameAndTheMarkedCategoriesThenClose)
{
    RecordingSaveAsDelegate delegate;
    PlacedOver<SaveAsDialog> shown (600, 500, &delegate);
    auto& dialog = shown.component;
    dialog.getCategoriesSelector().setCategories ({ "Bass", "Lead" });
    // Setting a different width and then the full bounds makes the dialog lay out again, since
    // JUCE calls resized only when the size changes. The toggles for the new categories get their
    // positions only then.
    dialog.setBounds (shown.parent.getLocalBounds().withWidth (599)); // lays the new toggles out
    dialog.setBounds (shown.parent.getLocalBounds());

    // Button 1 is "Lead", which the delegate receives lower-cased as "lead". The name reaches it
    // with the leading spaces and the trailing space and tab trimmed.
    clickOn (shown.parent, *dialog.getCategoriesSelector().getButtons()[1]);
    type (dialog.getNameEditor(), "  Night Drive \t");
    clickOn (shown.parent, dialog.getSaveButton());
    ASSERT_EQ (delegate.names.size(), 1u);
    EXPECT_EQ (delegate.names[0], "Night Drive");
    EXPECT_EQ (delegate.lastCategories, std::vector<juce::String> { "lead" });
    EXPECT_FALSE (dialog.isVisible());

    dialog.setVisible (true);
    // The second save goes through Return instead of the button. setText sends a change notice, as
    // typing would.
    dialog.getNameEditor().setText ("Second  ", juce::sendNotification);
    press (dialog.getNameEditor(), juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_EQ (delegate.names.size(), 2u);
    EXPECT_EQ (delegate.names[1], "Second");
    EXPECT_FALSE (dialog.isVisible());
}

TEST (SaveAsDialog, RefusedNamesStayInTheFieldWithTheReasonAndNeverReachTheDelegate)
{
    struct Case
    {
        const char* typed;
        const char* reason;
    };
    const Case cases[] = {
        { "   ", "Please enter a name for the preset." },
        { "../escape", "A preset name cannot contain / or \\." },
        { "sub/dir", "A preset name cannot contain / or \\." },
        { "back\\slash", "A preset name cannot contain / or \\." },
        { "a..b", "A preset name cannot contain \"..\"." },
        { "what?", "A preset name cannot contain < > : \" | ? or *." },
        { "a:b", "A preset name cannot contain < > : \" | ? or *." },
        { ".hidden", "A preset name cannot begin or end with a dot." },
        { "ends.", "A preset name cannot begin or end with a dot." },
    };

    for (const auto& entry : cases)
    {
        SCOPED_TRACE (entry.typed);
        RecordingSaveAsDelegate delegate;
        PlacedOver<SaveAsDialog> shown (600, 500, &delegate);
        auto& dialog = shown.component;
        type (dialog.getNameEditor(), entry.typed);
        clickOn (shown.parent, dialog.getSaveButton());

        // Each refused name keeps the untrimmed text in the field. The title is hidden while the
        // reason shows in its place.
        EXPECT_TRUE (delegate.names.empty());
        EXPECT_TRUE (dialog.isVisible());
        EXPECT_EQ (dialog.getReason(), entry.reason);
        EXPECT_EQ (dialog.getNameEditor().getText(), entry.typed);
        EXPECT_FALSE (dialog.getTitleLabel().isVisible());
    }
}

TEST (SaveAsDialog, ReasonsCoverControlCharactersAndLengthAndAgreeWithTheFileRules)
{
    // Control characters and a length over 200 are refused. Exactly 200 is accepted, so 200
    // characters is the longest name allowed. Inner spaces, padding, a dot inside the name, a
    // percent sign and an escaped UTF-8 name all pass.
    EXPECT_EQ (SaveAsDialog::reasonToRefuse (juce::String ("tab") + juce::String::charToString (0x01)), "A preset name cannot contain control characters.");
    EXPECT_EQ (SaveAsDialog::reasonToRefuse (juce::String::repeatedString ("x", 201)), "This name is too long for a preset.");
    EXPECT_EQ (SaveAsDialog::reasonToRefuse (juce::String::repeatedString ("x", 200)), "");
    for (const auto* fine : { "Night Drive", "  padded  ", "\xc3\x9cn\xc3\xaf"
                                                           "c\xc3\xb8"
                                                           "d\xc3\xa9 2",
                              "a.b",
                              "100%" })
        EXPECT_EQ (SaveAsDialog::reasonToRefuse (juce::String::fromUTF8 (fine)), "") << fine;

    // The dialog explains exactly the names the preset files refuse.
    for (const auto* name : { "", " ", "a/b", "..", "a..", ".a", "a.", "a\\b", "a<b", "a>b", "a:b", "a\"b", "a|b", "a?b", "a*b", "a\x7f", "ok", "o k", "-x-" })
    {
        const auto text = juce::String::fromUTF8 (name);
        // The dialog must refuse each name exactly when isSafePresetName turns down its trimmed
        // form. So it never lets through a name the preset files would reject, nor refuses one
        // they would take.
        EXPECT_EQ (SaveAsDialog::reasonToRefuse (text).isEmpty(), isSafePresetName (text.trim())) << name;
    }
}

TEST (SaveAsDialog, AFailedSaveKeepsTheNameAndShowsWhyUntilTheNameChanges)
{
    RecordingSaveAsDelegate delegate;
    delegate.result = PresetActionResult::failure ("The preset folder is not writable.");
    PlacedOver<SaveAsDialog> shown (600, 500, &delegate);
    auto& dialog = shown.component;

    // A failed save keeps the dialog open with the typed name intact. The delegate's reason is
    // drawn in red over the title's area.
    type (dialog.getNameEditor(), "Keeper");
    press (dialog.getNameEditor(), juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (delegate.names.size(), 1u);
    EXPECT_TRUE (dialog.isVisible());
    EXPECT_EQ (dialog.getNameEditor().getText(), "Keeper");
    EXPECT_EQ (dialog.getReason(), "The preset folder is not writable.");

    const auto image = paintDialog (shown.parent);
    EXPECT_GT (ButtonPainting::countNear (image, dialog.getTitleLabel().getBounds(), UIColours::red, 40), 20);

    // Any change to the name clears the reason and shows the title again.
    type (dialog.getNameEditor(), "2");
    EXPECT_TRUE (dialog.getReason().isEmpty());
    EXPECT_TRUE (dialog.getTitleLabel().isVisible());

    // A key typed just before Return: its change notice comes after the
    // refusal and must not wipe the reason.
    dialog.getNameEditor().keyPressed (juce::KeyPress (0, {}, '/'));
    // keyPressed inserts '/' directly, making the name Keeper2/. Return refuses it without a
    // delegate call, so the delegate still holds one name.
    press (dialog.getNameEditor(), juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (dialog.getReason(), "A preset name cannot contain / or \\.");
    // Backspace removes the '/' and, being a real change, clears the reason.
    press (dialog.getNameEditor(), juce::KeyPress (juce::KeyPress::backspaceKey));
    EXPECT_TRUE (dialog.getReason().isEmpty());
    EXPECT_TRUE (dialog.getTitleLabel().isVisible());

    // An empty failure reason falls back to a fixed save message. The last name the delegate saw
    // is Keeper2, because the refused Keeper2/ never reached it.
    delegate.result = PresetActionResult::failure ({});
    clickOn (shown.parent, dialog.getSaveButton());
    EXPECT_EQ (dialog.getReason(), "The preset could not be saved.");
    EXPECT_EQ (delegate.names.back(), "Keeper2");
}

TEST (SaveAsDialog, WithoutADelegateSavingDoesNothingAndTheDialogStays)
{
    // Without a delegate, even an invalid name shows no reason and the dialog stays open.
    PlacedOver<SaveAsDialog> shown (600, 500, nullptr);
    type (shown.component.getNameEditor(), "../x");
    clickOn (shown.parent, shown.component.getSaveButton());
    EXPECT_TRUE (shown.component.isVisible());
    EXPECT_TRUE (shown.component.getReason().isEmpty());
}

TEST (SaveAsDialog, TinyOrEmptySizesLayOutWithoutFailing)
{
    SaveAsDialog saveAs (nullptr);
    ConfirmDialog confirm (nullptr);
    // Zero, tiny and one-pixel-wide sizes must still lay out and paint. The field's font height
    // stays at least 0.1 even when there is no room.
    for (const auto size : { juce::Point<int> (0, 0), juce::Point<int> (3, 2), juce::Point<int> (1, 500) })
    {
        saveAs.setBounds (0, 0, size.x, size.y);
        confirm.setBounds (0, 0, size.x, size.y);
        juce::Image image (juce::Image::ARGB, 4, 4, true);
        juce::Graphics g (image);
        saveAs.paintEntireComponent (g, true);
        confirm.paintEntireComponent (g, true);
        EXPECT_GE (saveAs.getNameEditor().getFont().getHeight(), 0.1f);
    }
}

TEST (SaveAsDialog, EscapeCancelsFromTheFieldOrAnyButtonAndSavesNothing)
{
    RecordingSaveAsDelegate delegate;
    PlacedOver<SaveAsDialog> shown (600, 500, &delegate);
    auto& dialog = shown.component;
    dialog.getCategoriesSelector().setCategories ({ "Bass" });
    dialog.setBounds (shown.parent.getLocalBounds().withWidth (599));
    dialog.setBounds (shown.parent.getLocalBounds());

    const auto escape = juce::KeyPress (juce::KeyPress::escapeKey);
    // Escape is tried from the field, both buttons and the first category toggle.
    juce::Component* origins[] = { &dialog.getNameEditor(), &dialog.getSaveButton(), &dialog.getCancelButton(), dialog.getCategoriesSelector().getButtons()[0].get() };

    for (auto* origin : origins)
    {
        // The trace names each origin by its index in the array.
        SCOPED_TRACE ("origin " + std::to_string (std::distance (std::begin (origins), std::find (std::begin (origins), std::end (origins), origin))));
        dialog.setVisible (true);
        // Each round reopens the dialog with a valid name. Pending messages are delivered before
        // the key press, so notices from setText are handled first.
        dialog.getNameEditor().setText ("Night Drive", true);
        deliverPendingMessages();

        if (origin == &dialog.getNameEditor())
            press (dialog.getNameEditor(), escape); // the field's own handling
        else
            pressWhileFocused (*origin, escape);

        EXPECT_FALSE (dialog.isVisible());
    }

    // A valid name was in the field every time, yet no Escape saved anything.
    EXPECT_TRUE (delegate.names.empty());

    // Keys other than Escape leave it open.
    dialog.setVisible (true);
    pressWhileFocused (dialog.getCancelButton(), juce::KeyPress ('x'));
    EXPECT_TRUE (dialog.isVisible());
}

TEST (ConfirmDialog, EscapeCancelsWithoutAsking)
{
    RecordingConfirmDelegate delegate;
    PlacedOver<ConfirmDialog> shown (600, 400, &delegate);
    auto& dialog = shown.component;

    // Escape is sent both to the dialog itself and to its confirm button; neither reaches the
    // delegate.
    for (auto* origin : { static_cast<juce::Component*> (&dialog), static_cast<juce::Component*> (&dialog.getConfirmButton()) })
    {
        dialog.setVisible (true);
        pressWhileFocused (*origin, juce::KeyPress (juce::KeyPress::escapeKey));
        EXPECT_FALSE (dialog.isVisible());
    }

    EXPECT_TRUE (delegate.modes.empty());
}
