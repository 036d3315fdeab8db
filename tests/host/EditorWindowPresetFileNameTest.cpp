// The built bundle in the framework's own VST3 hosting, its editor in a real
// X window driven with real X input (XTest), over a user preset folder
// holding "~y.msprs": a valid preset whose file name the framework would
// read as a path of its own ("~y" as a user's home, else relative to the
// host's working folder). Clicked in the browser it must load like any
// other preset, and the host must live.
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
#include <fstream>

namespace
{
using namespace EditorSpots;

// The preset name between the header's arrows.
const juce::Rectangle<float> headerPresetName { 0.40f, 0.0f, 0.2f, 0.09f };
constexpr int userFolderRow = 1;

class EditorWindowPresetFileNameTest : public HostedEditorFixture
{
protected:
    void SetUp() override
    {
        DisplayInputFixture::SetUp();

        if (HasFatalFailure())
            return;

        // Written by path, not through the framework's reading of names.
        const std::filesystem::path folder = useTemporaryHome() + "/Documents/KAVRON/KAVRON Vorlen FX/Presets";
        std::filesystem::create_directories (folder);
        presetFile = folder / "~y.msprs";
        std::ofstream (presetFile) << "<plist version=\"1.0\">\n<dict>\n<key>DryWet</key>\n<real>42</real>\n</dict>\n</plist>\n";
        ASSERT_TRUE (std::filesystem::is_regular_file (presetFile));

        // A name read as a relative path would be looked for here.
        workingFolder = std::filesystem::temp_directory_path() / ("vorlen-working-" + juce::Uuid().toString().toStdString());
        std::filesystem::create_directories (workingFolder);
        previousWorkingFolder = std::filesystem::current_path();
        std::filesystem::current_path (workingFolder);

        ASSERT_NO_FATAL_FAILURE (openEditorWindow());
    }

    void TearDown() override
    {
        closeEditorWindow();
        std::filesystem::current_path (previousWorkingFolder);
        std::error_code error;
        std::filesystem::remove_all (workingFolder, error);
        std::filesystem::remove (presetFile, error);
    }

    bool showsNothingIn (juce::Rectangle<float> fractions) const { return display->brightShare (part (fractions)) < 0.01; }

    std::filesystem::path presetFile;
    std::filesystem::path workingFolder;
    std::filesystem::path previousWorkingFolder;
};

TEST_F (EditorWindowPresetFileNameTest, APresetFileNamedLikeAHomeFolderLoadsWhenClicked)
{
    ASSERT_TRUE (pumpUntil ([&]
                            { return display->brightShare (part (headerPresetName)) > 0.01; }))
        << "the header shows no preset name";
    const auto defaultName = display->grab (part (headerPresetName));
    const auto defaultShare = TestDisplay::brightShareOf (defaultName);
    ASSERT_NE (plugin->getParameterText ("DryWet"), "42%") << "the preset's value already set: the case checks nothing";

    ASSERT_NO_FATAL_FAILURE (openBrowser());

    // USER lists the one preset.
    click (centreOf (folderRow (userFolderRow).withWidth (0.06f)));
    ASSERT_TRUE (pumpUntil ([&]
                            { return ! showsNothingIn (presetRow (0)) && showsNothingIn (presetRow (1)); }))
        << "the USER folder does not list the one preset";

    click (centreOf (presetRow (0)));
    EXPECT_TRUE (pumpUntil ([&]
                            { return plugin->getParameterText ("DryWet") == "42%"; }))
        << "the preset's value did not reach the parameter (DryWet " << plugin->getParameterText ("DryWet") << ")";
    EXPECT_EQ (stateName(), "~Y");

    // The header's name is the short one now; the host still draws the
    // editor and the browser, and answers.
    click (browserDone);
    EXPECT_TRUE (pumpUntil ([&]
                            {
                                const auto share = display->brightShare (part (headerPresetName));
                                return share > 0.0 && share < 0.6 * defaultShare
                                       && ImageDifference (display->grab (part (headerPresetName)), defaultName, 24).getChangedShare() > 0.01; }))
        << "the header does not show the preset's name (" << display->brightShare (part (headerPresetName)) * 100.0
        << "% bright, DEFAULT " << defaultShare * 100.0 << "%)";
    EXPECT_TRUE (showsThePage());

    EXPECT_TRUE (std::filesystem::is_empty (workingFolder)) << "a file went to the working folder";
    EXPECT_TRUE (std::filesystem::is_regular_file (presetFile));
}
} // namespace
