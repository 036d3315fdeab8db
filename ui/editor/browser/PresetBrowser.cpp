/*
 * Runs the preset browser panel: a search field, a directory list and a preset list, a category
 * selector, an optional pack info view, four action buttons and two hidden dialogs. The panel
 * passes what the user does in the lists, the selector, the search field and the dialogs on to its
 * delegate, while the owner pushes back rows and the shown preset through setDirectories,
 * setPresets and selectPreset. shownPreset is the preset the owner last showed, and it counts as
 * highlighted only while the preset list's selected row still holds it; SAVE, DELETE and the
 * confirm dialog act only on that. selectingRowsItself marks the selection changes the browser
 * makes itself so that selectionChanged ignores them.
 */
#include "ui/editor/browser/PresetBrowser.h"

#include "ui/look/UIColours.h"
#include "ui/look/UIFonts.h"
#include "ui/look/UIScale.h"

#include <algorithm>

namespace
{
// The background lightened by 25/26.
const juce::Colour fieldColour { 0xff252525 };
const juce::Colour listBackground { 0xb21d1d1d };
const juce::Colour browserColour { 0xe6003d52 };
const juce::Colour unmarkedCategoryText { 0xffffffff };
const juce::Colour markedCategoryText { 0x00000000 };
} // namespace

PresetBrowser::PresetBrowser (std::vector<juce::String> categoryNames, bool showsPackInfo)
    : categoriesSelector (std::make_unique<CategoriesSelector>())
    , showsPacks (showsPackInfo)
    , categories (std::move (categoryNames))
    , packInfoView (std::make_unique<PresetPackInfoView>())
    , directoryList (std::make_unique<juce::ListBox>())
    , presetList (std::make_unique<juce::ListBox>())
    , directoryModel (std::make_unique<BrowserListBoxModel>())
    , presetModel (std::make_unique<BrowserListBoxModel>())
    , searchField (std::make_unique<juce::TextEditor>())
    , saveButton (std::make_unique<juce::TextButton> ("SAVE"))
    , saveAsButton (std::make_unique<juce::TextButton> ("SAVE AS..."))
    , deleteButton (std::make_unique<juce::TextButton> ("DELETE"))
    , doneButton (std::make_unique<juce::TextButton> ("DONE"))
    , confirmDialog (std::make_unique<ConfirmDialog> (this))
    , saveAsDialog (std::make_unique<SaveAsDialog> (this))
{
    opacity = 0.85f;

    // The pack view is added only when packs are shown, although resized sets its bounds either
    // way.
    if (showsPacks)
        addAndMakeVisible (*packInfoView);

    // With no categories the selector stays unattached, and its layoutButtons returns 0 rows in
    // resized.
    if (! categories.empty())
    {
        categoriesSelector->delegate = this;
        categoriesSelector->setCategories (categories);
        // The save-as dialog's own selector gets the same names.
        saveAsDialog->getCategoriesSelector().setCategories (categories);
        addAndMakeVisible (*categoriesSelector);
    }

    setUpSearchField();
    setUpList (*directoryList, *directoryModel);
    setUpList (*presetList, *presetModel);

    setUpButton (*saveButton, UIColours::accent, [this]
                 { onSave(); });
    setUpButton (*saveAsButton, UIColours::accent, [this]
                 { onSaveAs(); });
    setUpButton (*deleteButton, UIColours::red, [this]
                 { onDelete(); });
    setUpButton (*doneButton, UIColours::grey, [this]
                 { onDone(); });
    // Both stay disabled until enableActionsForHighlight finds a suitable highlight.
    saveButton->setEnabled (false);
    deleteButton->setEnabled (false);

    // addChildComponent adds the dialogs hidden.
    addChildComponent (*confirmDialog);
    addChildComponent (*saveAsDialog);
}

PresetBrowser::~PresetBrowser()
{
    // Detaches the shared buttonLook before the buttons go.
    for (auto* button : { saveButton.get(), saveAsButton.get(), deleteButton.get(), doneButton.get() })
        button->setLookAndFeel (nullptr);

    // Clears each list's model so neither list refers to its model while members are torn down.
    directoryList->setModel (nullptr);
    presetList->setModel (nullptr);
}

void PresetBrowser::setUpSearchField()
{
    addAndMakeVisible (*searchField);
    searchField->setColour (juce::TextEditor::backgroundColourId, fieldColour);
    searchField->setColour (juce::TextEditor::outlineColourId, UIColours::background);
    searchField->setColour (juce::TextEditor::focusedOutlineColourId, UIColours::accent);
    searchField->setTextToShowWhenEmpty ("SEARCH...", UIColours::grey);
    searchField->setSelectAllWhenFocused (true);
    // Every keystroke sends the whole text to the delegate.
    searchField->onTextChange = [this]
    { onSearchTextChanged(); };
}

void PresetBrowser::setUpList (juce::ListBox& list, BrowserListBoxModel& model)
{
    addAndMakeVisible (list);
    list.setColour (juce::ListBox::backgroundColourId, listBackground);
    list.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, UIColours::accent);
    model.delegate = this;
    list.setModel (&model);
}

void PresetBrowser::setUpButton (juce::TextButton& button, juce::Colour textOnColour, std::function<void()> onClick)
{
    addAndMakeVisible (button);
    button.setLookAndFeel (&buttonLook);
    button.setColour (juce::TextButton::buttonColourId, fieldColour);
    button.setColour (juce::TextButton::buttonOnColourId, UIColours::background);
    button.setColour (juce::TextButton::textColourOnId, textOnColour);
    button.onClick = std::move (onClick);
}

//==============================================================================
void PresetBrowser::paint (juce::Graphics& g)
{
    const auto height = static_cast<float> (getHeight());
    g.setColour (browserColour);
    // The corner radius is 1.5% of the height: 6 pixels at a height of 400.
    g.fillRoundedRectangle (0.0f, 0.0f, static_cast<float> (getWidth()), height, 0.015f * height);
}

void PresetBrowser::resized()
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    const auto trunc = [] (float value)
    { return static_cast<int> (value); };
    const auto place = [&] (juce::Component& component, float x, float y, float w, float h)
    { component.setBounds (trunc (x), trunc (y), trunc (w), trunc (h)); };

    contentArea = getLocalBounds();
    // m is the margin between neighbours and h half of it. Each component is moved in by h and
    // shrunk by m, so at a height of 400 (m = 12, h = 6) neighbours sit 12 pixels apart.
    const auto m = 0.03f * height;
    const auto h = m / 2.0f;

    // The pack view takes the left 30% of the width, and is placed even when it is not shown.
    place (*packInfoView, h, h, 0.3f * width - m, height - m);

    // Without the pack view the rest of the layout spans the full width.
    const auto ax = showsPacks ? 0.3f * width : 0.0f;
    const auto ay = 0.0f;
    const auto aw = showsPacks ? width - 0.3f * width : width;
    const auto ah = height;
    // The top 89% holds the search field and lists; the remaining 11% holds the buttons.
    const auto bandHeight = 0.89f * ah;
    // The preset list takes 65% of the area; the directory list and the categories share the other
    // 35%.
    const auto presetShare = 0.65f * aw;

    // The selector is laid out first so that its row count can shrink the directory list. f drops
    // by 0.11 per row: with 2 rows f = 0.67, so the directory list ends at 0.78 of the band and
    // the categories fill 0.78 to 1.0. With no rows the categories get no height.
    const auto rowsNeeded = static_cast<float> (categoriesSelector->layoutButtons (0.35f * aw - m));
    const auto f = 0.89f - 0.11f * rowsNeeded;

    place (*searchField, ax + h, ay + h, aw - m, 0.11f * bandHeight - h);
    place (*directoryList, ax + h, ay + 0.11f * bandHeight + h, aw - presetShare - m, f * bandHeight - h);
    place (*presetList, ax + aw - presetShare + h, ay + 0.11f * bandHeight + h, presetShare - m, bandHeight - 0.11f * bandHeight - h);
    place (*categoriesSelector, ax + h, ay + (f + 0.11f) * bandHeight + h, aw - presetShare - m, (1.0f - (f + 0.11f)) * bandHeight - h);

    // The text is 75% of the field's height.
    searchField->applyFontToAllText (getEmbeddedFont().withHeight (0.75f * 0.11f * bandHeight));

    // Each row is 10% of the band, and never less than one pixel.
    const auto rowHeight = std::max (1, trunc (0.1f * bandHeight));
    directoryList->setRowHeight (rowHeight);
    presetList->setRowHeight (rowHeight);

    const auto wholeWidth = trunc (aw);
    juce::TextButton* buttons[] = { saveButton.get(), saveAsButton.get(), deleteButton.get(), doneButton.get() };

    // The integer width is split into quarters: for aw = 600 the buttons start at 0, 150, 300 and
    // 450 (plus h), and each is 150 less the spacing and m/4 wide.
    for (int i = 0; i < 4; ++i)
        place (*buttons[i],
               ax + h + static_cast<float> ((i * wholeWidth) / 4),
               ay + bandHeight + h,
               static_cast<float> (wholeWidth / 4) - scaledSpacing() - m / 4.0f,
               ah - bandHeight - m);

    // Both dialogs cover the whole browser.
    confirmDialog->setBounds (getLocalBounds());
    saveAsDialog->setBounds (getLocalBounds());
}

void PresetBrowser::visibilityChanged()
{
    if (! isVisible())
        return;

    // A hidden dialog cannot take the focus, so with both hidden it stays
    // on the preset list.
    presetList->toFront (true);
    // The dialogs are raised after the list so they stay above it.
    confirmDialog->toFront (true);
    saveAsDialog->toFront (true);
}

//==============================================================================
void PresetBrowser::setDirectories (const std::vector<PresetDirectory*>& directories)
{
    // The range constructor converts each PresetDirectory pointer to a PresetObject pointer.
    directoryModel->setRows ({ directories.begin(), directories.end() });
    updateLists();
}

void PresetBrowser::setPresets (const std::vector<Preset*>& presets)
{
    presetModel->setRows ({ presets.begin(), presets.end() });
    updateLists();

    // The list keeps the highlighted row's number, which now may hold
    // another preset: SAVE and DELETE must not act on it.
    const auto row = presetList->getSelectedRow();

    // updateContent above has already dropped any selection past the new end, so row indexes the
    // new rows.
    if (row >= 0 && presetModel->getRows()[static_cast<size_t> (row)] != shownPreset)
    {
        // Marked as the browser's own change so selectionChanged does not load anything.
        const juce::ScopedValueSetter<bool> own (selectingRowsItself, true);
        presetList->deselectAllRows();
    }

    enableActionsForHighlight();
}

void PresetBrowser::updateLists()
{
    {
        // A list whose rows shrank drops the selected rows past its end and
        // reports the selection that is left.
        const juce::ScopedValueSetter<bool> own (selectingRowsItself, true);
        directoryList->updateContent();
        presetList->updateContent();
    }

    // Repainted even when the row count is unchanged.
    presetList->repaint();
}

void PresetBrowser::selectPreset (Preset* preset)
{
    // The question was asked about the preset shown before.
    if (preset != shownPreset)
        confirmDialog->setVisible (false);

    // Set before the highlight is moved, because highlightShownPreset and getHighlightedPreset
    // both compare against it.
    shownPreset = preset;
    highlightShownPreset();
    enableActionsForHighlight();

    // With no preset the highlight and the buttons are updated, but the categories, pack view and
    // save-as fields keep what they showed.
    if (preset == nullptr)
        return;

    const auto presetCategories = categoriesOf (preset);
    markCategories (presetCategories);
    packInfoView->setPack (preset->directory);

    // For the default entry the save-as name and categories keep their previous content.
    if (preset->source != Preset::Source::defaultEntry)
    {
        saveAsDialog->getNameEditor().setText (preset->name, true);
        saveAsDialog->getCategoriesSelector().setSelected (presetCategories);
    }
}

void PresetBrowser::highlightShownPreset()
{
    const auto row = presetModel->indexOf (shownPreset);

    // Nothing is reselected when the row is already selected.
    if (row == presetList->getLastRowSelected())
        return;

    const juce::ScopedValueSetter<bool> own (selectingRowsItself, true);

    // -1 when the preset is not among the current rows (filtered out, for instance), which clears
    // the highlight.
    if (row >= 0)
        presetList->selectRow (row);
    else
        presetList->deselectAllRows();
}

Preset* PresetBrowser::getHighlightedPreset() const
{
    const auto row = presetList->getSelectedRow();
    const auto& rows = presetModel->getRows();

    // For example, after a search filters the shown preset out, its old row holds another preset,
    // so nothing counts as highlighted.
    if (row < 0 || static_cast<size_t> (row) >= rows.size() || rows[static_cast<size_t> (row)] != shownPreset)
        return nullptr;

    return shownPreset;
}

void PresetBrowser::enableActionsForHighlight()
{
    // With nothing highlighted SAVE asks for a name; a factory preset or
    // DEFAULT can be neither overwritten nor deleted.
    auto* highlighted = getHighlightedPreset();
    const auto ownedByUser = isUserPreset (highlighted);
    saveButton->setEnabled (ownedByUser || highlighted == nullptr);
    deleteButton->setEnabled (ownedByUser);
}

void PresetBrowser::markCategories (const std::vector<juce::String>& presetCategories)
{
    for (const auto& button : categoriesSelector->getButtons())
    {
        const auto name = button->getButtonText().toLowerCase();
        // Only the text colour marks a preset's own categories; the toggles' on state stays the
        // category filter.
        const auto carried = std::find (presetCategories.begin(), presetCategories.end(), name) != presetCategories.end();
        button->setColour (juce::TextButton::textColourOffId, carried ? markedCategoryText : unmarkedCategoryText);
    }
}

std::vector<juce::String> PresetBrowser::categoriesOf (const Preset* preset) const
{
    // Without a delegate the preset has no categories, so every button is shown unmarked.
    return delegate != nullptr ? delegate->getPresetCategories (preset) : std::vector<juce::String>();
}

bool PresetBrowser::isUserPreset (const Preset* preset) const
{
    return preset != nullptr && preset->source == Preset::Source::user;
}

//==============================================================================
void PresetBrowser::selectionChanged (BrowserListBoxModel* model, PresetObject* object, int)
{
    // The list reports the rows the browser selects to show a preset like
    // a click. Only the user's choice asks for anything: a load that fails
    // and has the list rebuilt, with the current preset's row selected
    // again, must not ask for another.
    if (selectingRowsItself)
        return;

    if (model == directoryModel.get())
    {
        // This clears the selection without the guard, but a cleared selection is reported as -1,
        // which the model does not forward.
        presetList->deselectAllRows();

        if (delegate != nullptr)
            delegate->directorySelected (static_cast<PresetDirectory*> (object));
        return;
    }

    if (model != presetModel.get() || object == nullptr)
        return;

    // A preset whose file cannot be opened any more is passed on too: the
    // catalogue drops it, and the owner rebuilds the rows and shows what is
    // selected then before this returns.
    if (delegate != nullptr)
        delegate->loadPreset (static_cast<Preset*> (object));
}

void PresetBrowser::favouritesChanged()
{
    if (delegate != nullptr)
        delegate->favouritesChanged();
}

void PresetBrowser::categoriesChanged (std::vector<juce::String> selected)
{
    // The full marked list replaces the delegate's filter on every change.
    if (delegate != nullptr)
        delegate->setCategoryFilter (std::move (selected));
}

void PresetBrowser::onSearchTextChanged()
{
    if (delegate != nullptr)
        delegate->setSearchText (searchField->getText());

    // The selected preset scrolled the list to itself; what the search found
    // reads from the first match.
    presetList->setVerticalPosition (0.0);
}

void PresetBrowser::onSave()
{
    // With no user preset highlighted (after a delete, for instance) there
    // is nothing to overwrite: ask for a name instead.
    if (! isUserPreset (getHighlightedPreset()))
    {
        onSaveAs();
        return;
    }

    // The dialog asks about the highlighted user preset; confirmed works out the target again when
    // the user answers.
    confirmDialog->setMode (ConfirmDialog::overwriteMode);
    confirmDialog->setVisible (true);
}

void PresetBrowser::onDelete()
{
    // DELETE is enabled only while a user preset is highlighted.
    confirmDialog->setMode (ConfirmDialog::deleteMode);
    confirmDialog->setVisible (true);
}

void PresetBrowser::onSaveAs()
{
    saveAsDialog->setVisible (true);
}

void PresetBrowser::onDone()
{
    // Hiding makes visibilityChanged return at once.
    setVisible (false);
}

PresetActionResult PresetBrowser::confirmed (int32_t mode)
{
    auto result = PresetActionResult::success();

    if (mode == ConfirmDialog::deleteMode)
    {
        if (delegate != nullptr)
            result = delegate->deletePreset (getHighlightedPreset());

        // The preset may be gone: unless the owner has shown another since,
        // nothing is shown.
        if (result.succeeded && getHighlightedPreset() == nullptr)
        {
            shownPreset = nullptr;
            enableActionsForHighlight();
        }
    }
    else if (mode == ConfirmDialog::overwriteMode && delegate != nullptr)
    {
        // As with delete, the preset may be null if the highlight changed while the dialog was
        // open.
        result = delegate->savePreset (getHighlightedPreset());
    }

    // A failed action keeps its dialog open above the list.
    if (result.succeeded)
        refocusPresetList();

    return result;
}

PresetActionResult PresetBrowser::saveAs (juce::String name, std::vector<juce::String> selectedCategories)
{
    // Without a delegate this reports success, so the save-as dialog closes.
    if (delegate == nullptr)
        return PresetActionResult::success();

    return delegate->savePresetAs (std::move (name), std::move (selectedCategories));
}

void PresetBrowser::refocusPresetList()
{
    // Raising the list also moves it above the dialogs in z-order; the confirm dialog raises
    // itself again in visibilityChanged when it is next shown.
    presetList->toFront (true);
}
