#pragma once

#include "ui/editor/browser/SaveAsDialogDelegate.h"
#include "ui/editor/overlays/Dialog.h"

#include <memory>

class CategoriesSelector;

// Asks for a new preset's name and its categories.
class SaveAsDialog : public Dialog
{
public:
    explicit SaveAsDialog (SaveAsDialogDelegate* delegate);
    ~SaveAsDialog() override;

    // SAVE and Return: checks the trimmed name, hands it to the delegate and
    // closes, or stays open with the name and the reason shown. Nothing
    // happens without a delegate or with an empty field.
    void save();
    // SAVE is enabled while the field holds any character (a name of blanks
    // is refused with its reason by save).
    void updateSaveButton();

    // Why name, trimmed, cannot become a preset file; empty when it can. The
    // rules are the preset files' own, so the dialog never passes on a name
    // the manager would refuse without saying why.
    static juce::String reasonToRefuse (const juce::String& name);

    void resized() override;
    void visibilityChanged() override;

    CategoriesSelector& getCategoriesSelector() noexcept { return *categoriesSelector; }
    juce::Label& getTitleLabel() noexcept { return *titleLabel; }
    juce::TextEditor& getNameEditor() noexcept { return *nameEditor; }
    juce::TextButton& getSaveButton() noexcept { return *saveButton; }
    juce::TextButton& getCancelButton() noexcept { return *cancelButton; }

private:
    std::unique_ptr<CategoriesSelector> categoriesSelector;
    SaveAsDialogDelegate* delegate;
    std::unique_ptr<juce::Label> titleLabel;
    std::unique_ptr<juce::TextEditor> nameEditor;
    std::unique_ptr<juce::TextButton> saveButton;
    std::unique_ptr<juce::TextButton> cancelButton;
    // The field's text when the reason on show was given.
    juce::String refusedText;
};
