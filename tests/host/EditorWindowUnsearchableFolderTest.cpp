// The built bundle in the framework's own VST3 hosting, its editor in a real
// X window driven with real X input (XTest), over a user preset folder that
// lost its search permission but kept its read permission (mode 0644, as
// after a `chmod -R 644` of the documents): the folder still names its two
// presets, MINE and STAYS, but neither file can be opened any more. A
// preset that cannot be opened must load nothing, and the browser must ask
// for no load of its own, whichever row it shows selected: the host lives,
// the sound stays as it was, a click on such a preset lists the folder
// exactly once and opening the browser not at all (counted by the kernel
// as the folder is opened). The current preset, which leaves the list with
// the others, stays current by name: the header and the host's saved state
// keep naming it.
//
// Root passes over permission bits: CTest runs these without the
// capabilities that allow it (tests/support/respect-file-permissions.sh),
// and a test fails when the files can still be reached.
//
// Needs an X display with the XTEST extension: CTest runs these under the
// Xvfb its fixture starts.

#include "EditorSpots.h"
#include "Eventually.h"
#include "FatalSignalNote.h"
#include "FolderListingCounter.h"
#include "ImageDifference.h"
#include "TemporaryHome.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool) clash with its names.
#include "HostedEditorFixture.h"

#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using namespace EditorSpots;
namespace fs = std::filesystem;

constexpr int userFolderRow = 1;
// The USER folder's rows, by name.
constexpr int mineRow = 0, staysRow = 1;
constexpr float mineDryWet = 25.0f, staysDryWet = 70.0f;
// The second row of A. LOW PASS, after its -Init preset.
constexpr int factoryPresetRow = 1;
const juce::String factoryPresetName { "ACCENT PLUCKS" };

const char* const listingsLabel = "listings of the Presets folder since the folder lost its search permission";

class EditorWindowUnsearchableFolderTest : public HostedEditorFixture
{
protected:
    void SetUp() override
    {
        DisplayInputFixture::SetUp();

        if (HasFatalFailure())
            return;

        folder = useTemporaryHome() + "/Documents/KAVRON/KAVRON Vorlen FX/Presets";
        fs::create_directories (folder);
        writePreset ("Mine", mineDryWet);
        writePreset ("Stays", staysDryWet);

        ASSERT_NO_FATAL_FAILURE (openEditorWindow());
        ASSERT_NE (dryWet(), percent (mineDryWet)) << "MINE's value already set: the case checks nothing";
        ASSERT_NE (dryWet(), percent (staysDryWet)) << "STAYS's value already set: the case checks nothing";
    }

    void TearDown() override
    {
        note.reset();
        listings.reset();
        closeEditorWindow();

        if (folder.empty())
            return;

        // Searchable again, so that the files and the home can be removed.
        std::error_code error;
        fs::permissions (folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec, error);

        for (const auto* name : { "Mine", "Stays" })
            fs::remove (presetFile (name), error);
    }

    fs::path presetFile (const std::string& name) const { return folder / (name + ".msprs"); }

    void writePreset (const std::string& name, float dryWetValue) const { writeDryWetPreset (presetFile (name), dryWetValue); }

    // The folder keeps its read bits and loses its search bits; from here
    // on its listings are counted, and a crash says what it interrupted.
    void takeSearchPermission()
    {
        fs::permissions (folder, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
        ASSERT_FALSE (reaches (presetFile ("Stays")))
            << "the permission did not take: this process still reaches " << presetFile ("Stays")
            << " in a folder of mode 0644 (root with CAP_DAC_OVERRIDE or CAP_DAC_READ_SEARCH; "
               "run it through CTest, which drops both)";

        listings = std::make_unique<FolderListingCounter> (folder);
        ASSERT_TRUE (listings->isWatching()) << listings->getError();
        note = std::make_unique<FatalSignalNote>();
        note->setTally (listingsLabel, [this]
                        { return FatalSignalNote::Tally { listings->count(), listings->overflowed() }; });
    }

    // Whether a look at the file or an opening of it succeeds.
    static bool reaches (const fs::path& file)
    {
        struct stat status = {};
        const auto looked = stat (file.c_str(), &status) == 0;
        const auto descriptor = open (file.c_str(), O_RDONLY | O_CLOEXEC);

        if (descriptor >= 0)
            close (descriptor);

        return looked || descriptor >= 0;
    }

    void setStep (const std::string& text) const
    {
        if (note != nullptr)
            note->setStep (text);
    }

    int countListings() const { return listings != nullptr ? listings->count() : 0; }

    std::string describeListings() const
    {
        const auto atLeast = listings != nullptr && listings->overflowed() ? "at least " : "";
        return atLeast + std::to_string (countListings()) + " " + listingsLabel;
    }

    // The display has taken every click given, and the host has handled
    // what they brought.
    void settle() const
    {
        XTestInput::syncWith (input, []
                              { pumpPending(); });
    }

    // A name takes a few dozen of a row's thousands of pixels; the list
    // shows nothing bright where it has no row.
    double brightShareOf (int row) const { return display->brightShare (part (presetRowPastStar (row))); }
    bool showsNameIn (int row) const { return brightShareOf (row) > 0.001; }
    bool showsNothingIn (int row) const { return brightShareOf (row) < 0.0002; }
    double selectedShareOf (juce::Rectangle<float> fractions) const { return display->colourShare (part (fractions), accent, accentTolerance); }
    bool showsSelected (int row) const { return selectedShareOf (presetRowPastStar (row)) > 0.5; }

    bool listsBothUserPresets() const { return showsNameIn (mineRow) && showsNameIn (staysRow) && showsNothingIn (staysRow + 1); }
    bool listsNoPreset() const { return showsNothingIn (mineRow) && showsNothingIn (staysRow) && selectedShareOf (presetList) < 0.01; }

    void closeBrowser() const
    {
        const auto opened = display->grab (part (presetList));
        click (browserDone);
        ASSERT_TRUE (pumpUntil ([&]
                                { return ImageDifference (display->grab (part (presetList)), opened, 24).getChangedShare() > 0.3; }))
            << "the preset browser did not close";
    }

    void showUserFolder() const
    {
        click (centreOf (folderRow (userFolderRow).withWidth (0.06f)));
        ASSERT_TRUE (pumpUntil ([&]
                                { return listsBothUserPresets(); }))
            << "the USER folder does not list MINE and STAYS";
    }

    // A click on a row of the USER folder, which loads its preset.
    void loadUserPreset (int row, const juce::String& name, float dryWetValue) const
    {
        click (centreOf (presetRow (row)));
        ASSERT_TRUE (pumpUntil ([&]
                                { return dryWet() == percent (dryWetValue) && stateName() == name; }))
            << "the click on " << name << " did not load it (DryWet " << dryWet() << ", preset " << stateName() << ")";
    }

    // The browser opened over the current preset, whose file cannot be
    // opened: it shows that preset selected, and asks for nothing.
    void openBrowserOver (int row, const juce::String& name) const
    {
        setStep ("opening the browser over " + name.toStdString() + ", whose file cannot be opened");
        ASSERT_NO_FATAL_FAILURE (openBrowser());
        EXPECT_TRUE (pumpUntil ([&]
                                { return listsBothUserPresets() && showsSelected (row); }))
            << "the browser does not show " << name << " selected among the two presets ("
            << selectedShareOf (presetRowPastStar (row)) * 100.0 << "% accent)";
        settle();
        EXPECT_EQ (countListings(), 0) << "opening the browser listed the Presets folder: it asked for a load (" << describeListings() << ")";
    }

    // The editor still answers clicks: a factory preset chosen in its
    // folder loads, and lists no user folder.
    void loadFactoryPreset() const
    {
        const auto listed = countListings();
        setStep ("clicking A. LOW PASS, then " + factoryPresetName.toStdString());
        click (lowPassFolder);
        ASSERT_TRUE (pumpUntil ([&]
                                { return showsNameIn (factoryPresetRow) && selectedShareOf (lowPassFolderRow) > 0.5; }))
            << "the click on A. LOW PASS does not show its presets: the editor no longer answers";

        click (centreOf (presetRow (factoryPresetRow)));
        EXPECT_TRUE (pumpUntil ([&]
                                { return stateName() == factoryPresetName; }))
            << "the click on " << factoryPresetName << " did not load it (preset " << stateName() << ")";
        settle();
        EXPECT_EQ (countListings(), listed) << "loading a factory preset listed the Presets folder (" << describeListings() << ")";
        EXPECT_TRUE (showsThePage());
    }

    fs::path folder;
    std::unique_ptr<FolderListingCounter> listings;
    std::unique_ptr<FatalSignalNote> note;
};

TEST_F (EditorWindowUnsearchableFolderTest, AClickOnAPresetThatCannotBeOpenedLoadsNothingAndListsTheFolderOnce)
{
    ASSERT_NO_FATAL_FAILURE (openBrowser());
    ASSERT_NO_FATAL_FAILURE (showUserFolder());
    ASSERT_NO_FATAL_FAILURE (loadUserPreset (mineRow, "MINE", mineDryWet));
    ASSERT_NO_FATAL_FAILURE (closeBrowser());
    ASSERT_NO_FATAL_FAILURE (takeSearchPermission());

    ASSERT_NO_FATAL_FAILURE (openBrowserOver (mineRow, "MINE"));

    // Neither file can be opened: the click loads nothing and lists the
    // folder once, which then names no preset.
    setStep ("clicking STAYS, whose file cannot be opened");
    const auto namingMine = display->grab (part (presetNameText));
    click (centreOf (presetRow (staysRow)));
    EXPECT_TRUE (pumpUntil ([&]
                            { return listsNoPreset(); }))
        << "the USER list still shows a preset or a selected row after the click on STAYS ("
        << describeListings() << ")";
    settle();
    EXPECT_TRUE (listsNoPreset()) << "the rows came back";
    EXPECT_EQ (countListings(), 1) << "the click on STAYS made other than one load request (" << describeListings() << ")";
    EXPECT_EQ (dryWet(), percent (mineDryWet)) << "the sound is no longer MINE's";
    EXPECT_TRUE (showsThePage()) << "the host stopped drawing the editor";

    // MINE, unlisted now, is still what plays: the header and a project
    // saved now both name it.
    EXPECT_EQ (stateName(), "MINE") << "the saved state no longer names the preset the header shows";
    EXPECT_LT (ImageDifference (display->grab (part (presetNameText)), namingMine, 24).getChangedShare(), 0.01)
        << "the header no longer shows MINE";

    ASSERT_NO_FATAL_FAILURE (loadFactoryPreset());
}

TEST_F (EditorWindowUnsearchableFolderTest, ARestoredPresetThatCannotBeOpenedAsksForNoLoadWhenTheBrowserOpens)
{
    ASSERT_NO_FATAL_FAILURE (openBrowser());
    ASSERT_NO_FATAL_FAILURE (showUserFolder());
    ASSERT_NO_FATAL_FAILURE (loadUserPreset (staysRow, "STAYS", staysDryWet));
    const auto projectNamingStays = plugin->getPluginState();
    ASSERT_NO_FATAL_FAILURE (loadUserPreset (mineRow, "MINE", mineDryWet));
    ASSERT_NO_FATAL_FAILURE (closeBrowser());
    ASSERT_NO_FATAL_FAILURE (takeSearchPermission());

    setStep ("restoring a project that names STAYS, whose file cannot be opened");
    plugin->setPluginState (projectNamingStays.getData(), projectNamingStays.getSize());
    ASSERT_TRUE (pumpUntil ([&]
                            { return dryWet() == percent (staysDryWet) && stateName() == "STAYS"; }))
        << "the project did not restore (DryWet " << dryWet() << ", preset " << stateName() << ")";

    ASSERT_NO_FATAL_FAILURE (openBrowserOver (staysRow, "STAYS"));
    EXPECT_EQ (dryWet(), percent (staysDryWet)) << "the restored sound changed";

    ASSERT_NO_FATAL_FAILURE (loadFactoryPreset());
}
} // namespace
