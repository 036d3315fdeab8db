/*
 * Asks, on the Dialog base, whether to delete or overwrite a preset. setMode rewrites the question
 * and the confirm button's text and colour for the chosen mode. onConfirm hands the mode to the
 * delegate and then either hides the dialog or shows the delegate's reason, or a stock reason for
 * the mode, through the base's reason area. The label and both buttons share the dialog's
 * look-and-feel and are detached from it again in the destructor.
 */
#include "ui/editor/browser/ConfirmDialog.h"

#include "ui/look/UIColours.h"

ConfirmDialog::ConfirmDialog (ConfirmDialogDelegate* confirmDelegate)
    : delegate (confirmDelegate)
    , messageLabel (std::make_unique<juce::Label>())
    , confirmButton (std::make_unique<juce::TextButton>())
    , cancelButton (std::make_unique<juce::TextButton>())
{
    messageLabel->setLookAndFeel (&lookAndFeel);
    messageLabel->setJustificationType (juce::Justification::centred);
    addAndMakeVisible (*messageLabel);
    setReasonPlace (*messageLabel);

    for (auto* button : { cancelButton.get(), confirmButton.get() })
    {
        button->setLookAndFeel (&lookAndFeel);
        addAndMakeVisible (*button);
    }
    colourButton (*cancelButton, UIColours::grey);
    cancelButton->setButtonText ("CANCEL");
    cancelButton->onClick = [this]
    { cancel(); };
    confirmButton->onClick = [this]
    { onConfirm(); };

    // Sets the confirm button's text and colour and the question, which the code above leaves
    // unset.
    setMode (deleteMode);
}

ConfirmDialog::~ConfirmDialog()
{
    messageLabel->setLookAndFeel (nullptr);
    confirmButton->setLookAndFeel (nullptr);
    cancelButton->setLookAndFeel (nullptr);
}

void ConfirmDialog::setMode (int32_t newMode)
{
    // An unknown mode leaves everything as it was, the shown reason included.
    if (newMode != deleteMode && newMode != overwriteMode)
        return;

    mode = newMode;
    const auto deleting = mode == deleteMode;
    confirmButton->setButtonText (deleting ? "DELETE" : "SAVE");
    colourButton (*confirmButton, deleting ? UIColours::red : UIColours::accent);
    messageLabel->setText (deleting ? "Are you sure you want to delete this preset?"
                                    : "Are your sure you want to overwrite this preset?",
                           juce::dontSendNotification);
    // A reason from the earlier attempt would not match the new question.
    clearReason();
}

void ConfirmDialog::onConfirm()
{
    // With no delegate a click does nothing and the dialog stays open.
    if (delegate == nullptr)
        return;

    const auto result = delegate->confirmed (mode);
    if (result.succeeded)
    {
        setVisible (false);
        return;
    }

    const auto fallback = mode == deleteMode ? "The preset could not be deleted." : "The preset could not be saved.";
    // An empty reason falls back to the stock message for the current mode.
    showReason (result.reason.isNotEmpty() ? result.reason : juce::String (fallback));
}

void ConfirmDialog::resized()
{
    placeContent (0.3f, 0.4f);

    const auto x = contentArea.getX();
    const auto y = contentArea.getY();
    const auto w = contentArea.getWidth();
    const auto h = contentArea.getHeight();
    const auto half = 0.5f * h;
    const auto margin = 0.1f * half;
    // For a content height of 100: half = 50, margin = 5, gap = 2.5. The label is 47.5 high at the
    // top; the buttons start 55 down, are 45 high and each 2.5 short of half the width, leaving 5
    // between them.
    const auto gap = 0.5f * margin;

    messageLabel->setBounds (truncated (x, y, w, half - gap));
    confirmButton->setBounds (truncated (x, y + half + margin, 0.5f * w - gap, half - margin));
    cancelButton->setBounds (truncated (x + 0.5f * w + gap, y + half + margin, 0.5f * w - gap, half - margin));
    layoutReason();
}

void ConfirmDialog::visibilityChanged()
{
    if (! isVisible())
        return;

    // A reason belongs to the attempt that failed, not to the next question.
    clearReason();
    // Each toFront (true) also asks for keyboard focus, so the focus ends on the confirm button.
    toFront (true);
    confirmButton->toFront (true);
}
