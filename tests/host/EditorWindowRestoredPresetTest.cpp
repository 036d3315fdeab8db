// The built bundle in the framework's own VST3 hosting, its editor in a real
// X window driven with real X input (XTest): the host restores a project
// while the editor and its preset browser stay open, as a host's own preset
// menu or A/B compare does. The browser then highlights the restored
// preset, a click on the preset the user had before loads it again, and
// DELETE removes that preset's file and no other.
//
// Needs an X display with the XTEST extension: CTest runs these under the
// Xvfb its fixture starts.

#include "EditorSpots.h"
#include "Eventually.h"
#include "ImageDifference.h"
#include "TemporaryHome.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool) clash with its names.
#include "HostedEditorFixture.h"

#include <filesystem>

namespace
{
using namespace EditorSpots;
namespace fs = std::filesystem;

constexpr int userFolderRow = 1;
// The USER folder's rows, by name.
constexpr int alphaRow = 0, bravoRow = 1;
constexpr float alphaDryWet = 37.0f, bravoDryWet = 81.0f;

class EditorWindowRestoredPresetTest : public HostedEditorFixture
{
protected:
    void SetUp() override
    {
        DisplayInputFixture::SetUp();

        if (HasFatalFailure())
            return;

        folder = useTemporaryHome() + "/Documents/KAVRON/KAVRON Vorlen FX/Presets";
        fs::create_directories (folder);
        writePreset ("Alpha", alphaDryWet);
        writePreset ("Bravo", bravoDryWet);

        ASSERT_NO_FATAL_FAILURE (openEditorWindow());
    }

    void TearDown() override { closeEditorWindow(); }

    fs::path presetFile (const std::string& name) const { return folder / (name + ".msprs"); }

    void writePreset (const std::string& name, float dryWetValue) const { writeDryWetPreset (presetFile (name), dryWetValue); }

    double selectedShareOf (juce::Rectangle<float> fractions) const { return display->colourShare (part (fractions), accent, accentTolerance); }
    bool showsSelected (int row) const { return selectedShareOf (presetRowPastStar (row)) > 0.5; }
    bool showsNameIn (int row) const { return display->brightShare (part (presetRowPastStar (row))) > 0.001; }

    void showUserFolder() const
    {
        click (centreOf (folderRow (userFolderRow).withWidth (0.06f)));
        ASSERT_TRUE (pumpUntil ([&]
                                { return showsNameIn (alphaRow) && showsNameIn (bravoRow); }))
            << "the USER folder does not list ALPHA and BRAVO";
    }

    // A click on a row of the USER folder, which loads its preset.
    void loadUserPreset (int row, const juce::String& name, float dryWetValue) const
    {
        click (centreOf (presetRow (row)));
        ASSERT_TRUE (pumpUntil ([&]
                                { return dryWet() == percent (dryWetValue) && stateName() == name && showsSelected (row); }))
            << "the click on " << name << " did not load it (DryWet " << dryWet() << ", preset " << stateName() << ")";
    }

    fs::path folder;
};

TEST_F (EditorWindowRestoredPresetTest, AfterARestoreTheBrowserHighlightsTheRestoredPresetAndDeleteTakesTheOneClicked)
{
    ASSERT_NO_FATAL_FAILURE (openBrowser());
    ASSERT_NO_FATAL_FAILURE (showUserFolder());
    ASSERT_NO_FATAL_FAILURE (loadUserPreset (alphaRow, "ALPHA", alphaDryWet));
    const auto projectNamingAlpha = plugin->getPluginState();
    ASSERT_NO_FATAL_FAILURE (loadUserPreset (bravoRow, "BRAVO", bravoDryWet));

    // The host restores the project with the browser open.
    plugin->setPluginState (projectNamingAlpha.getData(), projectNamingAlpha.getSize());
    ASSERT_TRUE (pumpUntil ([&]
                            { return dryWet() == percent (alphaDryWet) && stateName() == "ALPHA"; }))
        << "the project did not restore (DryWet " << dryWet() << ", preset " << stateName() << ")";
    EXPECT_TRUE (pumpUntil ([&]
                            { return showsSelected (alphaRow) && ! showsSelected (bravoRow); }))
        << "the browser does not highlight the restored ALPHA alone (ALPHA "
        << selectedShareOf (presetRowPastStar (alphaRow)) * 100.0 << "% accent, BRAVO "
        << selectedShareOf (presetRowPastStar (bravoRow)) * 100.0 << "%)";

    // The user takes BRAVO again, and deletes it.
    ASSERT_NO_FATAL_FAILURE (loadUserPreset (bravoRow, "BRAVO", bravoDryWet));
    const auto unasked = display->grab (part (confirmDialog));
    click (browserDelete);
    ASSERT_TRUE (pumpUntil ([&]
                            { return ImageDifference (display->grab (part (confirmDialog)), unasked, 24).getChangedShare() > 0.3; }))
        << "DELETE did not ask";
    click (confirmButton);
    ASSERT_TRUE (pumpUntil ([&]
                            { return ! fs::exists (presetFile ("Bravo")); }))
        << "Bravo.msprs is still there";
    EXPECT_TRUE (fs::is_regular_file (presetFile ("Alpha"))) << "DELETE removed Alpha.msprs, which the user did not choose";
    EXPECT_EQ (dryWet(), percent (bravoDryWet)) << "the sound changed";
}
} // namespace
