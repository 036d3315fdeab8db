/*
 * Dialog that asks for a new preset's name and its categories, with the categories offered on a
 * single line. Typing enables SAVE while the field holds text, and it clears a shown refusal
 * unless the text is the one that was refused. SAVE or Return runs save, which first checks the
 * trimmed name against reasonToRefuse and only then calls the delegate's saveAs. On success the
 * dialog hides. On failure it stays open with the typed name and the reason shown.
 */
#include "ui/editor/browser/SaveAsDialog.h"

#include "ui/editor/browser/CategoriesSelector.h"
#include "ui/look/UIColours.h"
#include "ui/look/UIFonts.h"

#include "PresetFiles.h"

namespace
{
const juce::Colour fieldColour { 0xff252525 };

bool containsControlCharacter (const juce::String& name)
{
    // Counts as a control character anything below 0x20 plus 0x7f: "a\tb" holds a tab (0x09) and
    // is refused.
    for (auto character : name)
        if (character < 0x20 || character == 0x7f)
            return true;
    return false;
}
} // namespace

SaveAsDialog::SaveAsDialog (SaveAsDialogDelegate* saveDelegate)
    : categoriesSelector (std::make_unique<CategoriesSelector>())
    , delegate (saveDelegate)
    , titleLabel (std::make_unique<juce::Label> (juce::String(), "Save preset as..."))
    , nameEditor (std::make_unique<juce::TextEditor>())
    , saveButton (std::make_unique<juce::TextButton> ("SAVE"))
    , cancelButton (std::make_unique<juce::TextButton> ("CANCEL"))
{
    categoriesSelector->singleLine = true;

    titleLabel->setLookAndFeel (&lookAndFeel);
    titleLabel->setJustificationType (juce::Justification::centred);
    setReasonPlace (*titleLabel);

    nameEditor->setColour (juce::TextEditor::backgroundColourId, fieldColour);
    nameEditor->setColour (juce::TextEditor::outlineColourId, UIColours::white);
    nameEditor->setColour (juce::TextEditor::focusedOutlineColourId, UIColours::accent);
    nameEditor->setTextToShowWhenEmpty ("ENTER PRESET NAME...", UIColours::grey);
    nameEditor->setSelectAllWhenFocused (true);

    addAndMakeVisible (*titleLabel);
    addAndMakeVisible (*nameEditor);
    addAndMakeVisible (*categoriesSelector);
    for (auto* button : { cancelButton.get(), saveButton.get() })
    {
        button->setLookAndFeel (&lookAndFeel);
        addAndMakeVisible (*button);
    }
    colourButton (*saveButton, UIColours::accent);
    colourButton (*cancelButton, UIColours::grey);

    cancelButton->onClick = [this]
    { cancel(); };
    cancelOnEscape (*nameEditor);
    saveButton->onClick = [this]
    { save(); };
    nameEditor->onReturnKey = [this]
    { save(); };
    nameEditor->onTextChange = [this]
    {
        // Change notices arrive later than keys: one typed just before Return
        // must not wipe the reason for the name it helped to make.
        if (nameEditor->getText() != refusedText)
            clearReason();
        updateSaveButton();
    };

    // The field starts empty, so SAVE starts disabled.
    updateSaveButton();
}

SaveAsDialog::~SaveAsDialog()
{
    titleLabel->setLookAndFeel (nullptr);
    saveButton->setLookAndFeel (nullptr);
    cancelButton->setLookAndFeel (nullptr);
}

void SaveAsDialog::updateSaveButton()
{
    saveButton->setEnabled (nameEditor->getText().isNotEmpty());
}

void SaveAsDialog::save()
{
    // A field of blanks is not empty; it gets past here and is refused by the trimmed check.
    if (delegate == nullptr || nameEditor->isEmpty())
        return;

    const auto typed = nameEditor->getText();
    const auto name = typed.trim();
    auto refusal = reasonToRefuse (name);
    if (refusal.isEmpty())
    {
        const auto result = delegate->saveAs (name, categoriesSelector->getSelected());
        if (result.succeeded)
        {
            setVisible (false);
            return;
        }
        // A failure that gives no reason still shows a message, so the dialog never stays open
        // silently.
        refusal = result.reason.isNotEmpty() ? result.reason : juce::String ("The preset could not be saved.");
    }

    // The untrimmed text is kept, because onTextChange compares it with the field's exact
    // contents.
    refusedText = typed;
    showReason (refusal);
}

juce::String SaveAsDialog::reasonToRefuse (const juce::String& typedName)
{
    const auto name = typedName.trim();
    // The preset files' own test decides. The checks below only choose the message, and the first
    // one that matches wins: "../x" gets the slash message, not the ".." one.
    if (isSafePresetName (name))
        return {};

    if (name.isEmpty())
        return "Please enter a name for the preset.";
    if (name.containsAnyOf ("/\\"))
        return "A preset name cannot contain / or \\.";
    if (name.contains (".."))
        return "A preset name cannot contain \"..\".";
    if (containsControlCharacter (name))
        return "A preset name cannot contain control characters.";
    if (name.containsAnyOf ("<>:\"|?*"))
        return "A preset name cannot contain < > : \" | ? or *.";
    if (name.startsWithChar ('.') || name.endsWithChar ('.'))
        return "A preset name cannot begin or end with a dot.";
    // The preset files leave room for the extension and a temporary suffix.
    if (name.getNumBytesAsUTF8() > 200)
        return "This name is too long for a preset.";
    // Reached for a name the file test rejects that none of the rules above describe.
    return "This name cannot be used for a preset file.";
}

void SaveAsDialog::resized()
{
    placeContent (0.25f, 0.3f);

    const auto x = contentArea.getX();
    const auto y = contentArea.getY();
    const auto w = contentArea.getWidth();
    const auto h = contentArea.getHeight();
    // Four equal rows. With a content height of 200: row = 50, margin = 5 and gap = 2.5, so the
    // title starts at y + 2.5, the field at y + 52.5, the categories at y + 107.5 (35 high) and
    // the buttons at y + 152.5, each half the width less the gap.
    const auto row = 0.25f * h;
    const auto margin = 0.1f * row;
    const auto gap = 0.5f * margin;

    titleLabel->setBounds (truncated (x, y + gap, w, row - margin));
    nameEditor->setBounds (truncated (x, y + row + gap, w, row - margin));
    // The selector lays out its buttons for the width before it gets its bounds.
    categoriesSelector->layoutButtons (w);
    categoriesSelector->setBounds (truncated (x, y + 2.0f * row + 1.5f * margin, w, row - 3.0f * margin));
    saveButton->setBounds (truncated (x, y + 3.0f * row + gap, 0.5f * w - gap, row - margin));
    cancelButton->setBounds (truncated (x + 0.5f * w + gap, y + 3.0f * row + gap, 0.5f * w - gap, row - margin));
    layoutReason();

    // The clamp keeps the font height positive when the content area has no height.
    const auto font = getEmbeddedFont().withHeight (juce::jlimit (0.1f, 10000.0f, 0.75f * row));
    if (nameEditor->getFont() != font)
        nameEditor->setFont (font);
}

void SaveAsDialog::visibilityChanged()
{
    if (! isVisible())
        return;

    // A reason left from an earlier opening is cleared each time the dialog is shown.
    clearReason();
    toFront (true);
    // The dialog comes forward first and the field second, so keyboard focus ends in the field,
    // where any earlier text is selected and typing replaces it.
    nameEditor->toFront (true);
}
