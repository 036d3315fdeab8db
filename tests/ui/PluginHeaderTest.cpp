/*
 * Tests the plug-in header strip: the preset arrows, randomise with undo and redo, the about,
 * browser and alert overlays, the name and list flags, the address buttons and update notice, the
 * guards on browser requests, version parsing, layout and icon drawing. Each fixture builds a
 * header and a HeaderOwner that stands in for the plug-in window. The owner gives the header a
 * real processor's preset manager and sets itself as the header's delegate. Tests click the
 * header's buttons and call the owner's tick, which plays the window's timer. Save, save-as and
 * delete requests are only recorded, and address opens are captured instead of launched.
 */
#include "ButtonPainting.h"
#include "OverlayEvents.h"
#include "TemporaryHome.h"

#include "ui/editor/PluginHeader.h"
#include "ui/editor/ProductAddresses.h"

#include "VorlenFXProcessor.h"

#include <gtest/gtest.h>

#include <memory>

using namespace OverlayEvents;

namespace
{
// Held at namespace scope, so it is created during static initialisation, before any test builds a
// processor, and lasts for the whole run.
const auto testHome = useTemporaryHome();

// What the plug-in window does with the header's requests, on the real
// processor and preset manager.
class HeaderOwner : public PluginHeaderDelegate
{
public:
    // The order matters: pending refreshes and background tasks finish first so the manager's
    // lists are complete. The manager and delegate are set before the list is pushed, and the
    // header is laid out and shown so clicks land on its buttons. The undo history is cleared
    // last, so the setup itself leaves nothing to undo; the randomise test relies on both buttons
    // starting disabled.
    explicit HeaderOwner (PluginHeader& owned)
        : header (owned)
    {
        manager.performRefreshIfPending();
        manager.waitForBackgroundTasks();
        header.presetManager = &manager;
        header.delegate = this;
        header.getBrowser().setDirectories (manager.getDirectories());
        header.getBrowser().setBounds (0, 0, 800, 400);
        refreshList();
        header.setBounds (0, 0, 600, 40);
        header.setVisible (true);
        processor.getParameterTree().copyState();
        processor.getUndoManager().clearUndoHistory();
    }

    // Fixture members are destroyed in reverse order, so the owner goes before the header;
    // clearing the delegate leaves the header with no pointer to a destroyed owner.
    ~HeaderOwner() override { header.delegate = nullptr; }

    // The window's timer step.
    void tick()
    {
        // The undo and redo buttons change state only here, so tests call tick after each action
        // before checking whether those buttons are enabled.
        header.refresh();
        header.getUndoButton().setEnabled (processor.getUndoManager().canUndo());
        header.getRedoButton().setEnabled (processor.getUndoManager().canRedo());
    }

    // As the window does: the new list, with the selected preset shown in
    // it (or no row selected when it is not there).
    void refreshList()
    {
        header.setPresetList (manager.getFilteredPresets());
        header.getBrowser().selectPreset (manager.getCurrentPreset());
    }

    // Reads the normalised value of every processor parameter in order; tests compare whole
    // vectors to tell whether any parameter changed.
    std::vector<float> hostValues()
    {
        std::vector<float> values;
        for (auto* parameter : processor.getParameters())
            values.push_back (parameter->getValue());
        return values;
    }

    // Each filter change re-pushes the list, as the window does, so the browser's row count
    // follows the manager's filtered presets.
    void directorySelected (PresetDirectory* directory) override
    {
        manager.setDirectoryFilter (directory);
        refreshList();
    }
    void loadPreset (Preset* preset) override
    {
        // The browser's selection moves only when the load succeeds; a failed load leaves the row
        // as it was.
        if (manager.loadPreset (preset))
            header.getBrowser().selectPreset (manager.getCurrentPreset());
    }
    // Records the pointer and reports success without writing anything, so tests see exactly what
    // the header forwarded.
    PresetActionResult savePreset (Preset* preset) override
    {
        overwritten.push_back (preset);
        return PresetActionResult::success();
    }
    // Stores the name as received; the test expecting "MINE" from "  MINE \t" therefore checks
    // trimming done by the header, not here.
    PresetActionResult savePresetAs (juce::String name, std::vector<juce::String>) override
    {
        savedNames.push_back (name);
        return PresetActionResult::success();
    }
    PresetActionResult deletePreset (Preset* preset) override
    {
        deleted.push_back (preset);
        return PresetActionResult::success();
    }
    void setCategoryFilter (std::vector<juce::String> categories) override
    {
        manager.setCategoryFilter (std::move (categories));
        refreshList();
    }
    void setSearchText (juce::String text) override
    {
        manager.setSearchText (text);
        refreshList();
    }
    void favouritesChanged() override {}
    void randomise() override { processor.randomizeParameters(); }
    void undo() override { processor.getUndoManager().undo(); }
    void redo() override { processor.getUndoManager().redo(); }
    // These counters let the overlay test tell a reported close from a browser hidden by another
    // overlay.
    void browserOpened() override { ++openedBrowsers; }
    void browserClosed() override { ++closedBrowsers; }

    // The processor must be declared before the manager reference, because members initialise in
    // declaration order and the reference dereferences the processor.
    VorlenFXProcessor processor;
    PresetManager& manager = *processor.getPresetManager();
    PluginHeader& header;
    std::vector<juce::String> savedNames;
    std::vector<Preset*> overwritten;
    std::vector<Preset*> deleted;
    int openedBrowsers = 0;
    int closedBrowsers = 0;
};

// The header is declared before the owner, so it exists when the owner's constructor wires it and
// is destroyed after the owner.
struct HeaderFixture : public testing::Test
{
    HeaderFixture()
    {
        // Replaces opening with recording: each opened URL is stored as its toString(true) form,
        // which the address tests compare against.
        header.openAddress = [this] (const juce::URL& url)
        { opened.push_back (url.toString (true)); };
    }

    PluginHeader header { nullptr, {}, {}, {}, false, VorlenFXProcessor::productIdentifier };
    HeaderOwner owner { header };
    std::vector<juce::String> opened;
};

bool visible (Overlay& overlay)
{
    return overlay.isVisible();
}
} // namespace

TEST_F (HeaderFixture, PreviousAndNextWalkTheFilteredListAndLoadPresets)
{
    // A factory pack's presets: DEFAULT, the selected preset, is not among
    // them, so next starts at the first row and previous at the last.
    auto directories = owner.manager.getDirectories();
    // Row 3 is the fourth directory, so at least four must exist.
    ASSERT_GT (directories.size(), 3u);
    header.getBrowser().getDirectoryList().selectRow (3);
    // Lets the selection change reach the owner's directorySelected before the filtered list is
    // read.
    deliverPendingMessages();
    const auto list = owner.manager.getFilteredPresets();
    ASSERT_GE (list.size(), 3u);
    // Checks that the header received the very list the manager filtered.
    ASSERT_EQ (header.getBrowser().getPresetModel().getNumRows(), static_cast<int> (list.size()));

    const auto defaults = owner.hostValues();
    clickOn (header, header.getNextButton());
    EXPECT_EQ (owner.manager.getCurrentPreset(), list[0]);
    const auto first = owner.hostValues();

    clickOn (header, header.getNextButton());
    EXPECT_EQ (owner.manager.getCurrentPreset(), list[1]);
    // Passes if either the first load moved the values away from the defaults or the second load
    // moved them away from the first, so a first preset equal to the defaults does not fail the
    // test.
    EXPECT_TRUE (first != defaults || owner.hostValues() != first) << "loading presets changed no host parameter";
    clickOn (header, header.getPreviousButton());
    EXPECT_EQ (owner.manager.getCurrentPreset(), list[0]);
    // From the first row, previous wraps to the last row; the next click wraps from the last row
    // back to row 0.
    clickOn (header, header.getPreviousButton());
    EXPECT_EQ (owner.manager.getCurrentPreset(), list.back());
    clickOn (header, header.getNextButton());
    EXPECT_EQ (owner.manager.getCurrentPreset(), list[0]);

    // The search text narrows the list the arrows walk.
    const auto name = list[1]->name;
    owner.setSearchText (name);
    const auto narrowed = owner.manager.getFilteredPresets();
    ASSERT_FALSE (narrowed.empty());
    ASSERT_LT (narrowed.size(), list.size());
    clickOn (header, header.getNextButton());
    EXPECT_EQ (owner.manager.getCurrentPreset(), narrowed[0]);

    // An empty list: the arrows select and load nothing.
    owner.setSearchText ("no preset is called this");
    // No preset matches, so the list is empty; the two clicks below must leave the current preset
    // untouched.
    ASSERT_EQ (header.getBrowser().getPresetModel().getNumRows(), 0);
    auto* before = owner.manager.getCurrentPreset();
    clickOn (header, header.getNextButton());
    clickOn (header, header.getPreviousButton());
    EXPECT_EQ (owner.manager.getCurrentPreset(), before);
}

TEST_F (HeaderFixture, RandomiseIsOneUndoStepAndUndoRedoEnableAndAct)
{
    // After the constructor cleared the history, tick shows both buttons disabled.
    owner.tick();
    EXPECT_FALSE (header.getUndoButton().isEnabled());
    EXPECT_FALSE (header.getRedoButton().isEnabled());
    const auto before = owner.hostValues();
    clickOn (header, header.getUndoButton());
    EXPECT_EQ (owner.hostValues(), before) << "a disabled undo button acted";

    clickOn (header, header.getRandomiseButton());
    const auto randomised = owner.hostValues();
    EXPECT_NE (randomised, before);
    owner.tick();
    EXPECT_TRUE (header.getUndoButton().isEnabled());
    EXPECT_FALSE (header.getRedoButton().isEnabled());

    clickOn (header, header.getUndoButton());
    // A single undo restores every value, so the whole randomisation was recorded as one undo
    // step.
    EXPECT_EQ (owner.hostValues(), before) << "one undo did not take back the whole randomisation";
    owner.tick();
    EXPECT_FALSE (header.getUndoButton().isEnabled());
    EXPECT_TRUE (header.getRedoButton().isEnabled());

    clickOn (header, header.getRedoButton());
    EXPECT_EQ (owner.hostValues(), randomised);
    owner.tick();
    EXPECT_TRUE (header.getUndoButton().isEnabled());
    EXPECT_FALSE (header.getRedoButton().isEnabled());
}

TEST_F (HeaderFixture, AboutAndBrowserTogglesShowOneOverlayAtATime)
{
    auto& overlays = header.getOverlaysManager();
    auto& about = overlays.getAboutOverlay();
    auto& alert = overlays.getAlertOverlay();
    auto& browser = header.getBrowser();
    EXPECT_EQ (&header.getLogoButton(), static_cast<juce::Button*> (&header.getLogoButton()));

    // The product name toggles the about box: the first click shows it, the second hides it.
    clickOn (header, header.getAppNameButton());
    EXPECT_TRUE (visible (about));
    EXPECT_FALSE (visible (browser));
    EXPECT_FALSE (visible (alert));
    clickOn (header, header.getAppNameButton());
    EXPECT_FALSE (visible (about));

    clickOn (header, header.getPresetNameButton());
    EXPECT_TRUE (visible (browser));
    EXPECT_EQ (owner.closedBrowsers, 0) << "opening the browser reported a close";
    EXPECT_EQ (owner.openedBrowsers, 1);
    // Showing the about box hides the browser, but this is not reported as a close: after the
    // explicit toggle below, the counts are 2 opens and only 1 close.
    clickOn (header, header.getLogoButton());
    EXPECT_TRUE (visible (about));
    EXPECT_FALSE (visible (browser));
    clickOn (header, header.getLogoButton());
    EXPECT_FALSE (visible (about));

    // An alert showing while the browser opens is hidden by it.
    overlays.showAlert ("message");
    clickOn (header, header.getPresetNameButton());
    EXPECT_TRUE (visible (browser));
    EXPECT_FALSE (visible (alert));
    clickOn (header, header.getPresetNameButton());
    EXPECT_FALSE (visible (browser));
    EXPECT_EQ (owner.closedBrowsers, 1);
    EXPECT_EQ (owner.openedBrowsers, 2);

    // The browser's own request for the about box toggles it the same way.
    header.showAbout();
    EXPECT_TRUE (visible (about));
}

TEST_F (HeaderFixture, NameAndListFlagsAreTakenBeforeActing)
{
    auto* current = owner.manager.getCurrentPreset();
    ASSERT_NE (current, nullptr);

    // With both flags set, tick prefixes the name with "*" and consumes nameChanged.
    owner.manager.modified = true;
    owner.manager.nameChanged = true;
    owner.tick();
    EXPECT_EQ (header.getPresetNameButton().getButtonText(), "*" + current->name);
    EXPECT_FALSE (owner.manager.nameChanged.load());

    // Nothing changed: the shown name stays, even when modified clears.
    owner.manager.modified = false;
    // Without nameChanged, tick keeps the old text even though modified is now false; the shown
    // name is rebuilt only when that flag is set.
    owner.tick();
    EXPECT_EQ (header.getPresetNameButton().getButtonText(), "*" + current->name);
    owner.manager.nameChanged = true;
    owner.tick();
    EXPECT_EQ (header.getPresetNameButton().getButtonText(), current->name);

    owner.manager.listChanged = false;
    EXPECT_FALSE (header.refreshPresetListIfChanged());
    // The search is set on the manager directly, not through the owner, so nothing re-pushes the
    // list. The row count below then proves that the header fetched the list itself.
    owner.manager.setSearchText (current->name);
    owner.manager.listChanged = true;
    EXPECT_TRUE (header.refreshPresetListIfChanged());
    EXPECT_FALSE (owner.manager.listChanged.load());
    EXPECT_EQ (header.getBrowser().getPresetModel().getNumRows(), static_cast<int> (owner.manager.getFilteredPresets().size()));
}

// With no addresses nothing leads anywhere: no link, no help, no update
// notice even when a newer version is known, and no link in the about box.
void expectNoAddressShown (PluginHeader& header)
{
    EXPECT_FALSE (header.getLinkButton().isVisible());
    EXPECT_FALSE (header.getHelpButton().isVisible());
    EXPECT_FALSE (header.getUpdateButton().isVisible());
    EXPECT_FALSE (header.getOverlaysManager().getAboutOverlay().getLinkButton().isVisible());
}

// A new header offers the addresses the build was configured with, each
// only when given; a build with the default (empty) settings shows none.
TEST_F (HeaderFixture, ShowsTheBuildsAddressesAndNothingWithoutThem)
{
    const auto build = ProductAddresses::ofThisBuild();
    // A high latest version, so the update button depends only on whether the build has an update
    // address.
    header.latestVersion = "9.0.0";
    owner.tick();
    EXPECT_EQ (header.getLinkButton().isVisible(), build.link.isNotEmpty());
    EXPECT_EQ (header.getHelpButton().isVisible(), build.help.isNotEmpty());
    EXPECT_EQ (header.getUpdateButton().isVisible(), build.update.isNotEmpty());
    EXPECT_EQ (header.getOverlaysManager().getAboutOverlay().getLinkButton().isVisible(), build.link.isNotEmpty());
    if (build.link.isEmpty() && build.help.isEmpty() && build.update.isEmpty())
        expectNoAddressShown (header);

    header.openLinkPage();
    header.openHelpPage();
    // The update page is the update address followed by the given text, as the expected list below
    // assumes.
    header.openUpdatePage ("kvrnvorlenfx");
    std::vector<juce::String> expected;
    // Built in the same order as the three calls above, skipping empty addresses; with no
    // addresses configured, nothing is expected to open.
    for (const auto& address : { build.link, build.help, build.update.isNotEmpty() ? build.update + "kvrnvorlenfx" : juce::String() })
        if (address.isNotEmpty())
            expected.push_back (juce::URL (address).toString (true));
    EXPECT_EQ (opened, expected);
}

TEST_F (HeaderFixture, LinksShowWithTheirAddressesAndOpenOnlyOnAClick)
{
    header.linkAddress = header.helpAddress = header.updateAddress = {};
    owner.tick();
    expectNoAddressShown (header);

    header.linkAddress = "https://www.example.org/vorlen-fx/";
    header.helpAddress = "https://help.example/vorlen";
    header.updateAddress = "https://www.example.org/downloads/";
    // Not newer than the running version (see the version test), so the update button stays
    // hidden.
    header.latestVersion = "1.2.2";
    owner.tick();
    EXPECT_TRUE (header.getLinkButton().isVisible());
    EXPECT_TRUE (header.getHelpButton().isVisible());
    EXPECT_FALSE (header.getUpdateButton().isVisible());
    auto& aboutLink = header.getOverlaysManager().getAboutOverlay().getLinkButton();
    EXPECT_TRUE (aboutLink.isVisible());
    // The about box shows the address without its scheme and trailing slash, but links to the full
    // address.
    EXPECT_EQ (aboutLink.getButtonText(), "www.example.org/vorlen-fx");
    EXPECT_EQ (aboutLink.getURL().toString (false), "https://www.example.org/vorlen-fx/");
    EXPECT_TRUE (opened.empty()) << "something opened an address without a click";

    // Changed after the last tick and clicked without another tick: the click uses the address
    // held at that moment.
    header.helpAddress = "https://help.example/other";
    clickOn (header, header.getHelpButton());
    clickOn (header, header.getLinkButton());
    ASSERT_EQ (opened.size(), 2u);
    EXPECT_EQ (opened[0], "https://help.example/other");
    EXPECT_EQ (opened[1], "https://www.example.org/vorlen-fx/");

    // Newer because the parts compare as numbers: 10 is greater than 2, whereas a text comparison
    // of "10" and "2" would say the opposite.
    header.latestVersion = "1.2.10";
    owner.tick();
    ASSERT_TRUE (header.getUpdateButton().isVisible());
    header.latestVersion = "0.1";
    owner.tick();
    // Once shown, the update notice stays even when a lower version is set.
    EXPECT_TRUE (header.getUpdateButton().isVisible()) << "the update notice hid again";

    // It covers the product name: a click opens the update page, not the
    // about box.
    clickOn (header, header.getAppNameButton());
    ASSERT_EQ (opened.size(), 3u);
    EXPECT_EQ (opened[2], "https://www.example.org/downloads/kvrnvorlenfx");
    EXPECT_FALSE (header.getOverlaysManager().getAboutOverlay().isVisible());

    // A link taken away again hides the button and the about box's link.
    header.linkAddress = {};
    owner.tick();
    EXPECT_FALSE (header.getLinkButton().isVisible());
    EXPECT_FALSE (aboutLink.isVisible());
}

TEST_F (HeaderFixture, BrowserRequestsActOnlyOnTheCurrentPreset)
{
    auto* current = owner.manager.getCurrentPreset();
    ASSERT_NE (current, nullptr);
    EXPECT_TRUE (header.savePreset (current).succeeded);
    EXPECT_TRUE (header.deletePreset (current).succeeded);
    ASSERT_EQ (owner.overwritten.size(), 1u);
    EXPECT_EQ (owner.overwritten[0], current);
    ASSERT_EQ (owner.deleted.size(), 1u);
    EXPECT_EQ (owner.deleted[0], current);

    // A preset the browser still highlights after a host restored another
    // is neither overwritten nor deleted.
    auto* other = owner.manager.getPresets().back();
    ASSERT_NE (other, current);
    // The header refuses presets other than the current one before they reach the owner; the
    // counts below stay at 1.
    EXPECT_FALSE (header.savePreset (other).succeeded);
    EXPECT_FALSE (header.deletePreset (other).succeeded);
    EXPECT_EQ (owner.overwritten.size(), 1u);
    EXPECT_EQ (owner.deleted.size(), 1u);

    // Names reach the owner without surrounding blanks and are remembered.
    EXPECT_TRUE (header.savePresetAs ("  MINE \t", {}).succeeded);
    ASSERT_EQ (owner.savedNames.size(), 1u);
    EXPECT_EQ (owner.savedNames[0], "MINE");

    // With nothing current (a deleted preset) neither writes nor deletes
    // anything, and each says so.
    ASSERT_TRUE (owner.manager.savePresetAs ("MINE", {}));
    ASSERT_TRUE (owner.manager.deletePreset (owner.manager.getCurrentPreset()));
    ASSERT_EQ (owner.manager.getCurrentPreset(), nullptr);

    for (const auto& refused : { header.savePreset (nullptr), header.deletePreset (nullptr) })
    {
        EXPECT_FALSE (refused.succeeded);
        EXPECT_TRUE (refused.reason.isNotEmpty());
    }

    EXPECT_EQ (owner.overwritten.size(), 1u);
    EXPECT_EQ (owner.savedNames.size(), 1u);
    EXPECT_EQ (owner.deleted.size(), 1u);

    // Without an owner nothing is forwarded and nothing claims success.
    header.delegate = nullptr;
    EXPECT_FALSE (header.savePresetAs ("OTHER", {}).succeeded);
    EXPECT_EQ (owner.savedNames.size(), 1u);
    // Clicking with no delegate must simply not crash; nothing else is checked.
    clickOn (header, header.getRandomiseButton());
}

TEST (PluginHeader, VersionsParseAndCompareByNumber)
{
    struct Case
    {
        const char* text;
        std::array<int, 3> parsed;
        bool newer;
    };
    // The expected values show that any non-digit separates parts, missing parts read as 0, and a
    // leading letter gives 0.0.0. The newer flags place the running version above 1.2.2 and below
    // 1.2.10.
    const Case cases[] = {
        { "1.2.10", { 1, 2, 10 }, true },
        { "1.2.2", { 1, 2, 2 }, false },
        { "1.2", { 1, 2, 0 }, false },
        { "2", { 2, 0, 0 }, true },
        { "1-3-0", { 1, 3, 0 }, true },
        { "v2.0.0", { 0, 0, 0 }, false },
        { "", { 0, 0, 0 }, false },
        { " 1.3", { 1, 3, 0 }, true },
        { "1.1.99", { 1, 1, 99 }, false },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (PluginHeader::parseVersion (c.text), c.parsed) << c.text;
        EXPECT_EQ (PluginHeader::isNewerVersion (c.text), c.newer) << c.text;
    }
}

TEST (PluginHeader, LaysOutTheStrip)
{
    PluginHeader header (nullptr, {}, {}, {}, false, VorlenFXProcessor::productIdentifier);
    header.setBounds (0, 0, 600, 40);
    // On a 600×40 strip with a 2-pixel vertical margin, icon buttons are 36 square. The logo ends
    // at x 39, and the product name starts 4 pixels later at 43; it ends at 221, 4 pixels before
    // the preset bar at 225.
    EXPECT_EQ (header.getLogoButton().getBounds(), juce::Rectangle<int> (3, 2, 36, 36));
    EXPECT_EQ (header.getHelpButton().getBounds(), juce::Rectangle<int> (525, 11, 18, 18));
    EXPECT_EQ (header.getLinkButton().getBounds(), juce::Rectangle<int> (561, 2, 36, 36));
    EXPECT_EQ (header.getPresetBar().getBounds(), juce::Rectangle<int> (225, 2, 149, 36));
    // These bounds are relative to the preset bar: next sits flush right at 149 − 21 = 128, and
    // the name fills the space between the arrows.
    EXPECT_EQ (header.getPreviousButton().getBounds(), juce::Rectangle<int> (0, 9, 21, 21));
    EXPECT_EQ (header.getNextButton().getBounds(), juce::Rectangle<int> (128, 9, 21, 21));
    EXPECT_EQ (header.getPresetNameButton().getBounds(), juce::Rectangle<int> (23, 0, 101, 36));
    EXPECT_EQ (header.getAppNameButton().getBounds(), juce::Rectangle<int> (43, 2, 178, 36));
    EXPECT_EQ (header.getUpdateButton().getBounds(), header.getAppNameButton().getBounds());
    EXPECT_EQ (header.getRandomiseButton().getBounds(), juce::Rectangle<int> (395, 2, 36, 36));
    // Undo and redo are adjacent (452 + 36 = 488). The 18-pixel help button is centred vertically:
    // (40 − 18) / 2 = 11.
    EXPECT_EQ (header.getUndoButton().getBounds(), juce::Rectangle<int> (452, 2, 36, 36));
    EXPECT_EQ (header.getRedoButton().getBounds(), juce::Rectangle<int> (488, 2, 36, 36));

    // Too small to hold anything: nothing negative, nothing crashes.
    header.setBounds (0, 0, 3, 2);
    EXPECT_GE (header.getPresetBar().getWidth(), 0);
    ButtonPainting::paint (header);
}

TEST (PluginHeader, IconsAreStrokedInWhite)
{
    juce::Path line;
    line.startNewSubPath (10.0f, 50.0f);
    line.lineTo (90.0f, 50.0f);
    const auto image = PluginHeader::renderIcon (line, 100, 1.5f);
    EXPECT_EQ (image.getWidth(), 100);
    EXPECT_TRUE (ButtonPainting::pixelIs (image, { 50.5f, 50.5f }, juce::Colours::white));
    // A point 5 pixels above the line, outside the stroke.
    EXPECT_TRUE (ButtonPainting::pixelIs (image, { 50.5f, 45.5f }, juce::Colours::transparentBlack));
    // Width 100 / 30 x 1.5 = 5: rows 48 to 52.
    EXPECT_TRUE (ButtonPainting::pixelIs (image, { 50.5f, 48.2f }, juce::Colours::white));
    EXPECT_TRUE (ButtonPainting::pixelIs (image, { 5.5f, 50.5f }, juce::Colours::transparentBlack)) << "ends are butt";
    // An empty path paints no white pixel, within a tolerance of 8.
    const auto empty = PluginHeader::renderIcon ({}, 100, 1.0f);
    EXPECT_EQ (ButtonPainting::countNear (empty, empty.getBounds(), juce::Colours::white, 8), 0);
}
