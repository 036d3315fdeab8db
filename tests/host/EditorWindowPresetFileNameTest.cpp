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
#include "HostedPlugin.h"
#include "ImageDifference.h"
#include "TemporaryHome.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool) clash with its names.
#include "DisplayInputFixture.h"

#include <filesystem>
#include <fstream>
#include <memory>

namespace
{
using namespace EditorSpots;

// The preset name between the header's arrows.
const juce::Rectangle<float> headerPresetName { 0.40f, 0.0f, 0.2f, 0.09f };
constexpr int userFolderRow = 1;

class EditorWindowPresetFileNameTest : public DisplayInputFixture<testing::Test>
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

        // The plug-in lists the user's presets when it is created.
        plugin = std::make_unique<HostedPlugin>();
        ASSERT_TRUE (plugin->isLoaded()) << plugin->getLoadError();
        window.reset ((*plugin)->createEditorIfNeeded());
        ASSERT_NE (window, nullptr);
        window->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        window->setTopLeftPosition (40, 40);
        window->setVisible (true);
        ASSERT_TRUE (pumpUntil ([&]
                                { return display->colourShare (window->getScreenBounds(), pageBackground) > 0.05; }))
            << "the editor did not draw into its host's window";
    }

    void TearDown() override
    {
        window.reset();
        plugin.reset();
        pumpPending();
        std::filesystem::current_path (previousWorkingFolder);
        std::error_code error;
        std::filesystem::remove_all (workingFolder, error);
        std::filesystem::remove (presetFile, error);
    }

    juce::Rectangle<int> part (juce::Rectangle<float> fractions) const { return partOf (window->getScreenBounds(), fractions); }

    void click (Spot spot) const
    {
        const auto point = pointIn (window->getScreenBounds(), spot);
        XTestInput::click (input, point.x, point.y);
    }

    bool showsNothingIn (juce::Rectangle<float> fractions) const { return display->brightShare (part (fractions)) < 0.01; }

    juce::String stateName() const
    {
        const auto state = plugin->getPluginState();
        const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
        return xml != nullptr ? xml->getStringAttribute ("PresetName") : juce::String ("<no state>");
    }

    std::filesystem::path presetFile;
    std::filesystem::path workingFolder;
    std::filesystem::path previousWorkingFolder;
    std::unique_ptr<HostedPlugin> plugin;
    std::unique_ptr<juce::AudioProcessorEditor> window;
};

TEST_F (EditorWindowPresetFileNameTest, APresetFileNamedLikeAHomeFolderLoadsWhenClicked)
{
    ASSERT_TRUE (pumpUntil ([&]
                            { return display->brightShare (part (headerPresetName)) > 0.01; }))
        << "the header shows no preset name";
    const auto defaultName = display->grab (part (headerPresetName));
    const auto defaultShare = TestDisplay::brightShareOf (defaultName);
    ASSERT_NE (plugin->getParameterText ("DryWet"), "42%") << "the preset's value already set: the case checks nothing";

    const auto closed = display->grab (part (presetList));
    click (presetName);
    ASSERT_TRUE (pumpUntil ([&]
                            { return ImageDifference (display->grab (part (presetList)), closed, 24).getChangedShare() > 0.3; }))
        << "the preset browser did not open";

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
    EXPECT_GT (display->colourShare (window->getScreenBounds(), pageBackground), 0.05);

    EXPECT_TRUE (std::filesystem::is_empty (workingFolder)) << "a file went to the working folder";
    EXPECT_TRUE (std::filesystem::is_regular_file (presetFile));
}
} // namespace
