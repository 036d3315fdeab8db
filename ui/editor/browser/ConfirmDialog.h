#pragma once

#include "ui/editor/browser/ConfirmDialogDelegate.h"
#include "ui/editor/overlays/Dialog.h"

#include <memory>

// Asks whether to delete (mode 0) or overwrite (mode 1) the selected preset.
class ConfirmDialog : public Dialog
{
public:
    static constexpr int32_t deleteMode = 0;
    static constexpr int32_t overwriteMode = 1;

    explicit ConfirmDialog (ConfirmDialogDelegate* delegate);
    ~ConfirmDialog() override;

    // Switches the question and the confirm button between the two modes; any
    // other mode is ignored.
    void setMode (int32_t newMode);
    int32_t getMode() const noexcept { return mode; }

    // The confirm button's action: asks the delegate, then closes, or stays
    // open with the reason when the delegate could not do it.
    void onConfirm();

    void resized() override;
    void visibilityChanged() override;

    juce::Label& getMessageLabel() noexcept { return *messageLabel; }
    juce::TextButton& getConfirmButton() noexcept { return *confirmButton; }
    juce::TextButton& getCancelButton() noexcept { return *cancelButton; }

private:
    ConfirmDialogDelegate* delegate;
    std::unique_ptr<juce::Label> messageLabel;
    std::unique_ptr<juce::TextButton> confirmButton;
    std::unique_ptr<juce::TextButton> cancelButton;
    int32_t mode = deleteMode;
};
