// The preset browser asks its owner for a load only for the user's choice: a
// click or a key on a preset row. The rows it selects itself to show a
// preset (after its list was rebuilt, for a restored project, when it opens)
// ask for nothing. The owner here fails every load and rebuilds the list, as
// the catalogue does for a preset that is listed but cannot be opened, and
// the presets' files cannot be opened. A browser that asked for the load of
// every row it selected would go round until the stack ran out; the owner
// stops rebuilding after a while, so that such a browser fails the test
// instead of ending it.

#include "OverlayEvents.h"

#include "ui/editor/browser/PresetBrowser.h"

#include "PresetDirectory.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class FailingLoadOwner : public PresetBrowserDelegate
{
public:
    static constexpr int rebuildsBeforeGivingUp = 50;

    FailingLoadOwner (PresetBrowser& browserToServe, std::vector<Preset*> listed)
        : browser (browserToServe)
        , rows (std::move (listed))
    {
        browser.delegate = this;
    }

    ~FailingLoadOwner() override { browser.delegate = nullptr; }

    // What the editor does whenever the catalogue's list changed: the rows
    // again, and the selected preset shown.
    void rebuild()
    {
        browser.setPresets (rows);
        browser.selectPreset (selected);
    }

    void loadPreset (Preset*) override
    {
        ++loads;

        if (loads <= rebuildsBeforeGivingUp)
            rebuild();
    }

    void directorySelected (PresetDirectory*) override {}
    PresetActionResult savePreset (Preset*) override { return PresetActionResult::failure ("no"); }
    PresetActionResult savePresetAs (juce::String, std::vector<juce::String>) override { return PresetActionResult::failure ("no"); }
    PresetActionResult deletePreset (Preset*) override { return PresetActionResult::failure ("no"); }
    void setCategoryFilter (std::vector<juce::String>) override {}
    void setSearchText (juce::String) override {}
    void favouritesChanged() override {}
    void showAbout() override {}
    std::vector<juce::String> getPresetCategories (const Preset*) override { return {}; }

    PresetBrowser& browser;
    const std::vector<Preset*> rows;
    Preset* selected = nullptr;
    int loads = 0;
};

class PresetBrowserLoadRequestTest : public testing::Test
{
protected:
    PresetBrowserLoadRequestTest()
    {
        // Files that cannot be opened: their folder does not exist.
        const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("vorlen-no-such-folder-" + juce::Uuid().toString());

        for (const auto* name : { "MINE", "STAYS", "OTHER" })
            presets.emplace_back (Preset::createUserPreset (folder.getChildFile (juce::String (name) + ".msprs"), name, &userDirectory, {}));

        owner = std::make_unique<FailingLoadOwner> (browser(), std::vector<Preset*> { preset (0), preset (1), preset (2) });
        owner->selected = preset (0);
        owner->rebuild();
    }

    PresetBrowser& browser() { return placed.component; }
    Preset* preset (size_t index) { return presets[index].get(); }
    juce::ListBox& list() { return browser().getPresetList(); }

    void clickRow (int row) { ASSERT_NE (OverlayEvents::clickListRow (placed.parent, list(), row), nullptr) << "no row " << row; }

    // The row the list shows selected, alone.
    void expectShown (int row)
    {
        EXPECT_EQ (list().getNumSelectedRows(), 1);
        EXPECT_EQ (list().getLastRowSelected(), row);
    }

    PresetDirectory userDirectory { PresetDirectory::Type::user, "USER" };
    std::vector<std::unique_ptr<Preset>> presets;
    OverlayEvents::PlacedOver<PresetBrowser> placed { 800, 400, std::vector<juce::String>(), false };
    std::unique_ptr<FailingLoadOwner> owner;
};

TEST_F (PresetBrowserLoadRequestTest, AClickOrAKeyOnARowAsksForOneLoadWhenEveryLoadFailsAndRebuildsTheList)
{
    ASSERT_EQ (owner->loads, 0) << "showing the current preset asked for a load";
    expectShown (0);

    clickRow (1);
    EXPECT_EQ (owner->loads, 1) << "a click";
    expectShown (0);

    list().keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (owner->loads, 2) << "the down key";
    expectShown (0);

    clickRow (2);
    EXPECT_EQ (owner->loads, 3) << "a click on the last row";
    expectShown (0);
}

TEST_F (PresetBrowserLoadRequestTest, RebuildingRestoringAndOpeningAskForNoLoad)
{
    // The list rebuilt, with the rows in another order and fewer of them.
    browser().setPresets ({ preset (2), preset (0) });
    browser().selectPreset (preset (0));
    expectShown (1);
    owner->rebuild();
    expectShown (0);
    EXPECT_EQ (owner->loads, 0) << "rebuilding the list";

    // A project restored while the browser is closed names another preset;
    // the browser then opens and shows it.
    browser().setVisible (false);
    owner->selected = preset (1);
    owner->rebuild();
    browser().setVisible (true);
    owner->rebuild();
    expectShown (1);
    EXPECT_EQ (owner->loads, 0) << "restoring, then opening";

    // Nothing selected: none shown.
    owner->selected = nullptr;
    owner->rebuild();
    EXPECT_EQ (list().getNumSelectedRows(), 0);
    EXPECT_EQ (owner->loads, 0);

    // The user's click still asks, once.
    clickRow (2);
    EXPECT_EQ (owner->loads, 1);
}
} // namespace
