// The preset browser on the real processor and preset manager, in a home
// folder of its own: searching, filtering, loading, saving, deleting and
// favourites, driven by clicks and keys as a user would.

#include "OverlayEvents.h"
#include "PresetBrowserDriver.h"

#include "ui/editor/browser/BrowserListBoxItem.h"

#include "PresetFolders.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
using OverlayEvents::clickOn;
using OverlayEvents::deliverPendingMessages;

// Members are constructed in the order they are declared: the home first, then the processor, then
// the browser. The driver is created in the constructor body, once the browser has its size and is
// visible.
class PresetBrowserTest : public testing::Test
{
protected:
    // The categories become the browser's category toggles; the default fixture passes none, and
    // CategorisedPresetBrowserTest passes three.
    explicit PresetBrowserTest (std::vector<juce::String> categories = {})
        : browser (std::move (categories), false)
    {
        // The layout figures in LaysOutSearchListsAndButtons follow from this 800 x 400 size.
        browser.setBounds (0, 0, 800, 400);
        browser.setVisible (true);
        // The driver connects the processor's preset manager with the browser and counts the save
        // requests it receives, in saveRequests.
        driver = std::make_unique<PresetBrowserDriver> (manager(), browser);
    }

    // The manager is looked up on every call, so after processor is replaced it returns the new
    // processor's manager.
    PresetManager& manager() { return *processor->getPresetManager(); }

    // The names of the preset list's rows in display order, so it reflects the current search,
    // directory and category filters.
    std::vector<juce::String> shownNames()
    {
        std::vector<juce::String> names;
        for (auto* row : browser.getPresetModel().getRows())
            names.push_back (row->name);
        return names;
    }

    // Returns -1 when no row has the name; the deletion tests rely on that.
    int rowOf (const juce::String& name, BrowserListBoxModel& model) { return rowNamed (model, name); }

    // A failed ASSERT inside a helper only returns from the helper; the test records the failure
    // and carries on.
    void clickRow (juce::ListBox& list, int row) { ASSERT_NE (OverlayEvents::clickListRow (browser, list, row), nullptr) << "no row " << row; }

    void clickPreset (const juce::String& name) { clickRow (browser.getPresetList(), rowOf (name, browser.getPresetModel())); }
    void clickDirectory (const juce::String& name) { clickRow (browser.getDirectoryList(), rowOf (name, browser.getDirectoryModel())); }

    // Normalised values of every parameter that has an ID, keyed by that ID. Comparing two
    // snapshots shows whether a click loaded anything.
    std::map<juce::String, float> hostValues()
    {
        std::map<juce::String, float> values;
        for (auto* parameter : processor->getParameters())
            if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
                values[withId->paramID] = parameter->getValue();
        return values;
    }

    juce::File userFolder() const { return getUserDataFolder ("Presets"); }

    // Goes through the dialog the way a user would, so the dialog's own name handling, trimming
    // and refusals are all exercised.
    void saveAs (const juce::String& name)
    {
        clickOn (browser, browser.getSaveAsButton());
        auto& dialog = browser.getSaveAsDialog();
        ASSERT_TRUE (dialog.isVisible());
        // The dialog can already hold the current preset's name, as
        // ClickingAPresetLoadsItIntoTheHostParameters shows. It is cleared with a notification,
        // and the pending messages are delivered before typing, so the typed text replaces that
        // name rather than adding to it.
        dialog.getNameEditor().setText ({}, true);
        deliverPendingMessages();
        // The name is typed key by key into the editor.
        OverlayEvents::type (dialog.getNameEditor(), name);
        clickOn (browser, dialog.getSaveButton());
    }

    ScopedHome home;
    std::unique_ptr<VorlenFXProcessor> processor = std::make_unique<VorlenFXProcessor>();
    PresetBrowser browser;
    std::unique_ptr<PresetBrowserDriver> driver;
};

// Nothing is loaded yet, so Save and Delete start disabled.
TEST_F (PresetBrowserTest, OpensWithTheCatalogueAndNothingToSaveOrDelete)
{
    EXPECT_FALSE (browser.getSaveButton().isEnabled());
    EXPECT_FALSE (browser.getDeleteButton().isEnabled());
    // 14 directory rows with ALL first, and all 144 factory presets with DEFAULT first.
    EXPECT_EQ (browser.getDirectoryModel().getNumRows(), 14);
    EXPECT_EQ (browser.getDirectoryModel().getRows()[0]->name, "ALL");
    EXPECT_EQ (browser.getPresetModel().getNumRows(), 144);
    EXPECT_EQ (browser.getPresetModel().getRows()[0]->name, "DEFAULT");
}

TEST_F (PresetBrowserTest, LaysOutSearchListsAndButtons)
{
    // The margin is 6 on every side: the search field is 800 - 12 = 788 wide and ends at y 39, and
    // the lists start 6 lower at 45.
    EXPECT_EQ (browser.getSearchField().getBounds(), juce::Rectangle<int> (6, 6, 788, 33));
    // The two lists share the row from 45 to 355: 6 + 268 = 274, a 12-pixel gap, then 286 + 508 =
    // 794, which is 800 - 6.
    EXPECT_EQ (browser.getDirectoryList().getBounds(), juce::Rectangle<int> (6, 45, 268, 310));
    EXPECT_EQ (browser.getPresetList().getBounds(), juce::Rectangle<int> (286, 45, 508, 310));
    EXPECT_EQ (browser.getPresetList().getRowHeight(), 35);
    EXPECT_EQ (browser.getDirectoryList().getRowHeight(), 35);

    // The buttons start 200 apart, one per quarter of the width; at y 362 with a height of 32 they
    // end at 394, which is 400 - 6.
    const int xs[] = { 6, 206, 406, 606 };
    juce::TextButton* buttons[] = { &browser.getSaveButton(), &browser.getSaveAsButton(), &browser.getDeleteButton(), &browser.getDoneButton() };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (buttons[i]->getX(), xs[i]);
        EXPECT_EQ (buttons[i]->getY(), 362);
        EXPECT_EQ (buttons[i]->getHeight(), 32);
    }
}

// Each keystroke must leave a non-empty list no longer than before, in which every name contains
// the text typed so far.
TEST_F (PresetBrowserTest, SearchTextNarrowsTheListAtEveryKeystroke)
{
    auto& field = browser.getSearchField();
    size_t previous = shownNames().size();

    for (const auto& typed : { "p", "pu", "pum", "pump" })
    {
        // Only the last character of each prefix is typed, so the field adds up to "p", "pu",
        // "pum" and then "pump".
        OverlayEvents::type (field, juce::String (typed).getLastCharacters (1));
        const auto names = shownNames();
        EXPECT_LE (names.size(), previous) << typed;
        EXPECT_FALSE (names.empty()) << typed;
        for (const auto& name : names)
            EXPECT_TRUE (name.containsIgnoreCase (typed)) << name;
        previous = names.size();
    }

    EXPECT_EQ (manager().getSearchText(), "pump");
    // "pump" leaves fewer than 10 presets.
    EXPECT_LT (previous, 10u);

    // Clearing the field with a notification, then delivering the messages, brings back all 144.
    field.setText ({}, true);
    deliverPendingMessages();
    EXPECT_EQ (shownNames().size(), 144u);
}

TEST_F (PresetBrowserTest, AChangedSearchShowsTheMatchesFromTheFirst)
{
    // A preset far down the list is selected, which scrolls the list to it;
    // it matches the search too, so the search would keep it selected.
    const auto& rows = browser.getPresetModel().getRows();
    // More than 100 rows, so the third row from the end is far enough down to make the list
    // scroll.
    ASSERT_GT (rows.size(), 100u);
    const auto far = rows[rows.size() - 3]->name;
    clickPreset (far);
    auto& list = browser.getPresetList();
    ASSERT_GT (list.getViewport()->getViewPositionY(), 0);

    // Each search text is a prefix of the chosen name, so the preset stays in the list and stays
    // selected while the search changes.
    for (const auto& typed : { far.substring (0, 1), far.substring (0, 2), far })
    {
        SCOPED_TRACE (typed);
        // The list is scrolled to its last row before each change, so a view position of 0
        // afterwards shows that the search moved it back to the top.
        list.scrollToEnsureRowIsOnscreen (browser.getPresetModel().getNumRows() - 1);
        browser.getSearchField().setText (typed, true);
        deliverPendingMessages();
        ASSERT_FALSE (shownNames().empty());
        EXPECT_EQ (list.getViewport()->getViewPositionY(), 0);
    }
}

TEST_F (PresetBrowserTest, ClickingADirectoryShowsItsPresetsAndClearsTheSelection)
{
    clickPreset ("SOFT PUMP");
    ASSERT_GE (browser.getPresetList().getSelectedRow(), 0);

    // Row 4 of the directory list is taken as some pack; the cast relies on directory rows being
    // PresetDirectory objects.
    auto* packRow = browser.getDirectoryModel().getRows()[4];
    auto* pack = static_cast<PresetDirectory*> (packRow);
    clickDirectory (pack->name);

    // The manager's directory filter is that pack, and every row left in the preset list belongs
    // to it.
    EXPECT_EQ (manager().getDirectoryFilter(), pack);
    const auto& rows = browser.getPresetModel().getRows();
    ASSERT_FALSE (rows.empty());
    for (auto* row : rows)
        EXPECT_EQ (static_cast<Preset*> (row)->directory, pack) << row->name;

    // The icon square of a directory row is no button: a click there
    // selects the directory.
    clickDirectory ("USER");
    // The test first moves to USER, so a click on ALL's star must really change the selection,
    // back to ALL and all 144 presets.
    const auto allRow = rowOf ("ALL", browser.getDirectoryModel());
    auto* allItem = dynamic_cast<BrowserListBoxItem*> (browser.getDirectoryList().getComponentForRowNumber (allRow));
    ASSERT_NE (allItem, nullptr);
    clickOn (browser, allItem->starButton);
    EXPECT_EQ (browser.getDirectoryList().getSelectedRow(), allRow);
    EXPECT_EQ (browser.getPresetModel().getNumRows(), 144);
}

TEST_F (PresetBrowserTest, ClickingAPresetLoadsItIntoTheHostParameters)
{
    // A snapshot taken before the click; the load must change at least one host value.
    const auto before = hostValues();
    clickPreset ("SOFT PUMP");

    ASSERT_NE (manager().getCurrentPreset(), nullptr);
    EXPECT_EQ (manager().getCurrentPreset()->name, "SOFT PUMP");
    EXPECT_NE (hostValues(), before);
    EXPECT_EQ (browser.getPresetList().getSelectedRow(), rowOf ("SOFT PUMP", browser.getPresetModel()));
    // A factory preset can be neither overwritten nor deleted.
    EXPECT_FALSE (browser.getSaveButton().isEnabled());
    EXPECT_FALSE (browser.getDeleteButton().isEnabled());
    // Its name is offered for a save under a new name; DEFAULT's is not.
    EXPECT_EQ (browser.getSaveAsDialog().getNameEditor().getText(), "SOFT PUMP");
    clickPreset ("DEFAULT");
    // After DEFAULT is clicked the editor still holds SOFT PUMP.
    EXPECT_EQ (browser.getSaveAsDialog().getNameEditor().getText(), "SOFT PUMP");
}

TEST_F (PresetBrowserTest, SaveAsWritesTheFileAndSelectsIt)
{
    clickPreset ("SOFT PUMP");
    // The name has spaces around it; the file is written as "My Preset.msprs", while the preset
    // list shows the name in upper case.
    saveAs ("  My Preset ");

    EXPECT_TRUE (userFolder().getChildFile ("My Preset.msprs").existsAsFile());
    EXPECT_FALSE (browser.getSaveAsDialog().isVisible());
    auto* current = manager().getCurrentPreset();
    ASSERT_NE (current, nullptr);
    EXPECT_EQ (current->name, "MY PRESET");
    EXPECT_EQ (current->source, Preset::Source::user);
    // The new user preset is current and selected, and being a user preset it can be saved over
    // and deleted.
    EXPECT_EQ (browser.getPresetList().getSelectedRow(), browser.getPresetModel().indexOf (current));
    EXPECT_TRUE (browser.getSaveButton().isEnabled());
    EXPECT_TRUE (browser.getDeleteButton().isEnabled());
}

TEST_F (PresetBrowserTest, OverwriteAsksFirstAndThenWrites)
{
    saveAs ("Mine");
    const auto file = userFolder().getChildFile ("Mine.msprs");
    const auto written = file.loadFileAsString();
    auto* parameter = processor->getParameters()[3];
    // The value is moved to the other side of 0.5, so the state differs from the saved file
    // whatever the value was before.
    parameter->setValueNotifyingHost (parameter->getValue() < 0.5f ? 0.9f : 0.1f);

    clickOn (browser, browser.getSaveButton());
    auto& confirm = browser.getConfirmDialog();
    ASSERT_TRUE (confirm.isVisible());
    EXPECT_EQ (confirm.getMessageLabel().getText(), "Are your sure you want to overwrite this preset?");
    EXPECT_EQ (confirm.getConfirmButton().getButtonText(), "SAVE");
    // Save only opens the confirm dialog; the file keeps its first contents until the save is
    // confirmed.
    EXPECT_EQ (file.loadFileAsString(), written);

    clickOn (browser, confirm.getCancelButton());
    EXPECT_FALSE (confirm.isVisible());
    EXPECT_EQ (file.loadFileAsString(), written);

    clickOn (browser, browser.getSaveButton());
    clickOn (browser, confirm.getConfirmButton());
    EXPECT_FALSE (confirm.isVisible());
    // Once confirmed, the file holds the changed state and the current preset keeps its name.
    EXPECT_NE (file.loadFileAsString(), written);
    EXPECT_EQ (manager().getCurrentPreset()->name, "MINE");
}

TEST_F (PresetBrowserTest, DeleteAsksRemovesFileAndRowAndSaveThenAsksForAName)
{
    saveAs ("Doomed");
    const auto file = userFolder().getChildFile ("Doomed.msprs");
    ASSERT_TRUE (file.existsAsFile());

    clickOn (browser, browser.getDeleteButton());
    auto& confirm = browser.getConfirmDialog();
    ASSERT_TRUE (confirm.isVisible());
    EXPECT_EQ (confirm.getMessageLabel().getText(), "Are you sure you want to delete this preset?");
    EXPECT_TRUE (file.existsAsFile());

    clickOn (browser, confirm.getConfirmButton());
    EXPECT_FALSE (file.existsAsFile());
    EXPECT_EQ (rowOf ("DOOMED", browser.getPresetModel()), -1);
    // With the file and row gone nothing is selected, and Delete is disabled again.
    EXPECT_EQ (browser.getPresetList().getSelectedRow(), -1);
    EXPECT_FALSE (browser.getDeleteButton().isEnabled());

    // Nothing stale is current: SAVE asks for a name instead of writing a
    // nameless file or another preset's.
    const auto requests = driver->saveRequests;
    clickOn (browser, browser.getSaveButton());
    EXPECT_FALSE (confirm.isVisible());
    EXPECT_TRUE (browser.getSaveAsDialog().isVisible());
    EXPECT_EQ (driver->saveRequests, requests);
    // The folder's only file was Doomed, so no new file of any name may appear there.
    EXPECT_EQ (userFolder().findChildFiles (juce::File::findFiles, false).size(), 0);
}

TEST_F (PresetBrowserTest, AFailedDeleteKeepsTheDialogOpenWithTheReason)
{
    saveAs ("Vanishing");
    // The file is removed outside the browser, so the confirmed delete has nothing to delete.
    ASSERT_TRUE (userFolder().getChildFile ("Vanishing.msprs").deleteFile());

    clickOn (browser, browser.getDeleteButton());
    auto& confirm = browser.getConfirmDialog();
    clickOn (browser, confirm.getConfirmButton());

    EXPECT_TRUE (confirm.isVisible());
    EXPECT_TRUE (confirm.getReason().contains ("could not be deleted"));
    // The dialog stays above the list, and the preset stays shown: showing
    // its row again asked for nothing. Once another preset is loaded, a
    // click on it finds the file gone and it leaves the list.
    EXPECT_EQ (clickOn (browser, confirm.getCancelButton()), &confirm.getCancelButton());
    // One tick of the driver leaves VANISHING still selected in the list.
    driver->tick();
    EXPECT_EQ (browser.getPresetList().getLastRowSelected(), rowOf ("VANISHING", browser.getPresetModel()));
    clickPreset ("DEFAULT");
    clickPreset ("VANISHING");
    // The click on VANISHING finds its file gone: the row is removed, the selection stays on
    // DEFAULT and Delete is disabled.
    EXPECT_EQ (rowOf ("VANISHING", browser.getPresetModel()), -1);
    EXPECT_EQ (browser.getPresetList().getLastRowSelected(), rowOf ("DEFAULT", browser.getPresetModel()));
    EXPECT_FALSE (browser.getDeleteButton().isEnabled());
}

TEST_F (PresetBrowserTest, AFailedSaveKeepsTheDialogOpenWithTheReason)
{
    // The user preset folder is a file: nothing can be written there.
    userFolder().deleteRecursively();
    // Deleting the folder and then writing text to its path puts a plain file where the folder
    // was.
    ASSERT_TRUE (userFolder().replaceWithText ("not a folder"));

    saveAs ("Lost");
    auto& dialog = browser.getSaveAsDialog();
    EXPECT_TRUE (dialog.isVisible());
    // The dialog keeps the name exactly as typed, not trimmed or in upper case, so the user can
    // try again.
    EXPECT_EQ (dialog.getNameEditor().getText(), "Lost");
    EXPECT_TRUE (dialog.getReason().contains ("could not be written"));
    // The file in the folder's place is left untouched.
    EXPECT_EQ (userFolder().loadFileAsString(), "not a folder");
}

TEST_F (PresetBrowserTest, NamesThatWouldLeaveTheFolderAreRefusedWithAReason)
{
    // A parent path, a name with a slash and a name of spaces only; each is refused in the dialog
    // with a reason and cancelled before the next one.
    for (const auto* name : { "../escape", "a/b", "   " })
    {
        saveAs (name);
        auto& dialog = browser.getSaveAsDialog();
        EXPECT_TRUE (dialog.isVisible()) << name;
        EXPECT_TRUE (dialog.getReason().isNotEmpty()) << name;
        clickOn (browser, dialog.getCancelButton());
    }

    // No save request reached the driver for any of the three names.
    EXPECT_EQ (driver->saveRequests, 0);
    // "../escape" would land next to the user folder, so the file is looked for in its parent.
    EXPECT_FALSE (userFolder().getParentDirectory().getChildFile ("escape.msprs").exists());
}

TEST_F (PresetBrowserTest, APresetFileDeletedOutsideLoadsNothingAndLeavesTheList)
{
    saveAs ("Gone");
    // SOFT PUMP is loaded after GONE is saved, so GONE is no longer current when its file is
    // deleted.
    clickPreset ("SOFT PUMP");
    ASSERT_TRUE (userFolder().getChildFile ("Gone.msprs").deleteFile());
    const auto before = hostValues();

    clickPreset ("GONE");
    // The click loads nothing: the host values stay as they were and SOFT PUMP stays current.
    EXPECT_EQ (hostValues(), before);
    EXPECT_EQ (manager().getCurrentPreset()->name, "SOFT PUMP");
    EXPECT_EQ (rowOf ("GONE", browser.getPresetModel()), -1);

    driver->tick();
    EXPECT_EQ (rowOf ("GONE", browser.getPresetModel()), -1);
    // After the driver's tick, 144 rows means only the factory presets remain, and the manager no
    // longer lists GONE.
    EXPECT_EQ (browser.getPresetModel().getNumRows(), 144);
    for (const auto* preset : manager().getPresets())
        EXPECT_NE (preset->name, "GONE");
}

TEST_F (PresetBrowserTest, FavouriteStarsPersistToTheNextInstance)
{
    const auto row = rowOf ("SOFT PUMP", browser.getPresetModel());
    // The list only creates components for rows on screen, so the row is scrolled into view before
    // its star is looked up.
    browser.getPresetList().scrollToEnsureRowIsOnscreen (row);
    auto* item = dynamic_cast<BrowserListBoxItem*> (browser.getPresetList().getComponentForRowNumber (row));
    ASSERT_NE (item, nullptr);

    clickOn (browser, item->starButton);
    // The row index is converted to size_t to index the model's rows; the row is the preset the
    // star belongs to.
    auto* preset = static_cast<Preset*> (browser.getPresetModel().getRows()[static_cast<size_t> (row)]);
    EXPECT_TRUE (manager().isFavourite (preset));
    // The star click is a star click, not a load.
    EXPECT_NE (manager().getCurrentPreset(), preset);

    clickDirectory ("FAVOURITES");
    // Only the starred preset appears under FAVOURITES.
    EXPECT_EQ (shownNames(), std::vector<juce::String> { "SOFT PUMP" });

    // The browser's delegate is cleared and the driver, built on the old processor's manager, is
    // destroyed before that processor is replaced.
    browser.delegate = nullptr;
    driver.reset();
    processor = std::make_unique<VorlenFXProcessor>();
    // Makes the new manager run any refresh it has pending, so its presets can be read straight
    // away.
    manager().performRefreshIfPending();

    std::vector<juce::String> favourites;
    for (const auto* p : manager().getPresets())
        if (manager().isFavourite (p))
            favourites.push_back (p->name);
    // The new instance reads the same favourites, so the star was written under the test home, not
    // kept only in memory.
    EXPECT_EQ (favourites, std::vector<juce::String> { "SOFT PUMP" });
}

TEST_F (PresetBrowserTest, DoneHidesTheBrowser)
{
    clickOn (browser, browser.getDoneButton());
    EXPECT_FALSE (browser.isVisible());
}

// Passes three category names, so the browser shows a selector with one toggle for each.
class CategorisedPresetBrowserTest : public PresetBrowserTest
{
protected:
    CategorisedPresetBrowserTest()
        : PresetBrowserTest ({ "ambient", "slow", "rhythmic" })
    {
    }
};

TEST_F (CategorisedPresetBrowserTest, CategoryTogglesNarrowTheList)
{
    auto& toggles = browser.getCategoriesSelector().getButtons();
    // One toggle per category, in the order the names were given.
    ASSERT_EQ (toggles.size(), 3u);
    EXPECT_TRUE (browser.getCategoriesSelector().isVisible());

    clickOn (browser, *toggles[0]);
    // A toggle click sets the manager's category filter to that category, in lower case.
    EXPECT_EQ (manager().getCategoryFilter(), std::vector<juce::String> { "ambient" });
    const auto names = shownNames();
    EXPECT_FALSE (names.empty());
    EXPECT_LT (names.size(), 144u);
    // Every preset still shown carries the chosen category.
    for (auto* row : browser.getPresetModel().getRows())
    {
        const auto categories = manager().getCategories (static_cast<Preset*> (row));
        EXPECT_NE (std::find (categories.begin(), categories.end(), "ambient"), categories.end()) << row->name;
    }

    // A second click on the same toggle clears the filter, and all 144 presets are shown again.
    clickOn (browser, *toggles[0]);
    EXPECT_TRUE (manager().getCategoryFilter().empty());
    EXPECT_EQ (shownNames().size(), 144u);
}

TEST_F (CategorisedPresetBrowserTest, ASelectedPresetMarksItsCategories)
{
    clickPreset ("SOFT PUMP");
    const auto categories = manager().getCategories (manager().getCurrentPreset());

    for (auto& toggle : browser.getCategoriesSelector().getButtons())
    {
        // Toggle texts are lower-cased before they are compared with the preset's categories.
        const auto carried = std::find (categories.begin(), categories.end(), toggle->getButtonText().toLowerCase()) != categories.end();
        // A toggle for one of the preset's categories has a fully transparent text-off colour;
        // every other toggle has opaque white.
        EXPECT_EQ (toggle->findColour (juce::TextButton::textColourOffId), juce::Colour (carried ? 0x00000000u : 0xffffffffu));
    }

    // The Save As dialog's selector starts with the loaded preset's categories.
    EXPECT_EQ (browser.getSaveAsDialog().getCategoriesSelector().getSelected(), categories);
}
} // namespace
