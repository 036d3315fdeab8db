#pragma once

#include "ui/editor/browser/BrowserListBoxModel.h"
#include "ui/editor/browser/BrowserListBoxModelDelegate.h"
#include "ui/editor/browser/CategoriesSelector.h"
#include "ui/editor/browser/CategoriesSelectorDelegate.h"
#include "ui/editor/browser/ConfirmDialog.h"
#include "ui/editor/browser/ConfirmDialogDelegate.h"
#include "ui/editor/browser/PresetBrowserDelegate.h"
#include "ui/editor/browser/PresetPackInfoView.h"
#include "ui/editor/browser/SaveAsDialog.h"
#include "ui/editor/browser/SaveAsDialogDelegate.h"
#include "ui/editor/overlays/Overlay.h"
#include "ui/look/PresetButtonLookAndFeel.h"

#include "Preset.h"
#include "PresetDirectory.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

// The overlay in which the user finds, loads, saves and deletes presets: a
// search field, the directories and the presets of the chosen directory,
// the buttons SAVE, SAVE AS..., DELETE and DONE, and the dialogs they open.
// Every action goes up through the delegate; the rows are the preset
// manager's objects, replaced by the owner whenever the filtered list
// changes. SAVE and DELETE act on the highlighted preset and on nothing
// else. Message thread only.
class PresetBrowser : public Overlay
    , public BrowserListBoxModelDelegate
    , public ConfirmDialogDelegate
    , public SaveAsDialogDelegate
    , public CategoriesSelectorDelegate
{
public:
    PresetBrowser (std::vector<juce::String> categoryNames, bool showsPackInfo);
    ~PresetBrowser() override;

    void setDirectories (const std::vector<PresetDirectory*>& directories);
    // New rows keep a highlight only where it still holds the shown preset;
    // the owner shows the current preset again afterwards.
    void setPresets (const std::vector<Preset*>& presets);
    // Shows preset (or nothing, for null) as the selected one, highlighted
    // when the list holds it. Its row is selected without asking the
    // delegate for anything: only a user's click or key on a row asks for a
    // load. A question about another preset (overwrite, delete) is
    // withdrawn.
    void selectPreset (Preset* preset);
    // What SAVE and DELETE act on: the shown preset while its row is
    // highlighted, else null.
    Preset* getHighlightedPreset() const;
    void updateLists();

    void selectionChanged (BrowserListBoxModel* model, PresetObject* object, int row) override;
    void favouritesChanged() override;
    PresetActionResult confirmed (int32_t mode) override;
    PresetActionResult saveAs (juce::String name, std::vector<juce::String> selectedCategories) override;
    void categoriesChanged (std::vector<juce::String> selected) override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;

    // The header steps through these with its previous and next buttons.
    juce::ListBox& getPresetList() noexcept { return *presetList; }
    BrowserListBoxModel& getPresetModel() noexcept { return *presetModel; }
    juce::ListBox& getDirectoryList() noexcept { return *directoryList; }
    BrowserListBoxModel& getDirectoryModel() noexcept { return *directoryModel; }
    juce::TextEditor& getSearchField() noexcept { return *searchField; }
    juce::TextButton& getSaveButton() noexcept { return *saveButton; }
    juce::TextButton& getSaveAsButton() noexcept { return *saveAsButton; }
    juce::TextButton& getDeleteButton() noexcept { return *deleteButton; }
    juce::TextButton& getDoneButton() noexcept { return *doneButton; }
    ConfirmDialog& getConfirmDialog() noexcept { return *confirmDialog; }
    SaveAsDialog& getSaveAsDialog() noexcept { return *saveAsDialog; }
    CategoriesSelector& getCategoriesSelector() noexcept { return *categoriesSelector; }
    PresetPackInfoView& getPackInfoView() noexcept { return *packInfoView; }

    // The owner; every upward call first tests it.
    PresetBrowserDelegate* delegate = nullptr;

private:
    void setUpSearchField();
    void setUpList (juce::ListBox& list, BrowserListBoxModel& model);
    void setUpButton (juce::TextButton& button, juce::Colour textOnColour, std::function<void()> onClick);
    void markCategories (const std::vector<juce::String>& presetCategories);
    std::vector<juce::String> categoriesOf (const Preset* preset) const;
    bool isUserPreset (const Preset* preset) const;
    void highlightShownPreset();
    void enableActionsForHighlight();
    void refocusPresetList();

    void onSearchTextChanged();
    void onSave();
    void onDelete();
    void onSaveAs();
    void onDone();

    std::unique_ptr<CategoriesSelector> categoriesSelector;
    const bool showsPacks;
    const std::vector<juce::String> categories;
    std::unique_ptr<PresetPackInfoView> packInfoView;
    std::unique_ptr<juce::ListBox> directoryList;
    std::unique_ptr<juce::ListBox> presetList;
    std::unique_ptr<BrowserListBoxModel> directoryModel;
    std::unique_ptr<BrowserListBoxModel> presetModel;
    std::unique_ptr<juce::TextEditor> searchField;
    std::unique_ptr<juce::TextButton> saveButton;
    std::unique_ptr<juce::TextButton> saveAsButton;
    std::unique_ptr<juce::TextButton> deleteButton;
    std::unique_ptr<juce::TextButton> doneButton;
    PresetButtonLookAndFeel buttonLook;
    std::unique_ptr<ConfirmDialog> confirmDialog;
    std::unique_ptr<SaveAsDialog> saveAsDialog;

    // The preset last shown as selected; null after it was deleted. It may
    // have left the catalogue since: only compared, never read, until a
    // row holds it again.
    Preset* shownPreset = nullptr;
    // Set while the browser itself selects rows to show a preset, or has
    // its lists drop rows: the selections the lists report meanwhile are
    // not the user's, and ask the delegate for nothing.
    bool selectingRowsItself = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowser)
};
