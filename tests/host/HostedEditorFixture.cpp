/*
 * Helpers for tests that host the built plug-in's editor in a top-level window. They open and
 * close it, turn fractions and named spots of the editor into screen areas and XTest clicks, check
 * what the screen shows, and read the preset name and DryWet back from the plug-in.
 * openEditorWindow must run before the other member helpers, which read plugin or window.
 */
#include "HostedEditorFixture.h"

#include <fstream>

#include "Eventually.h"
#include "ImageDifference.h"

using namespace EditorSpots;

void HostedEditorFixture::openEditorWindow()
{
    plugin = std::make_unique<HostedPlugin>();
    ASSERT_TRUE (plugin->isLoaded()) << plugin->getLoadError();
    // window owns the editor from here on.
    window.reset ((*plugin)->createEditorIfNeeded());
    ASSERT_NE (window, nullptr);
    window->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    window->setTopLeftPosition (40, 40);
    window->setVisible (true);
    ASSERT_TRUE (pumpUntil ([&]
                            { return showsThePage(); }))
        << "the editor did not draw into its host's window";
}

void HostedEditorFixture::closeEditorWindow()
{
    // The editor goes before the plug-in it belongs to; pumpPending then handles what their
    // destruction left queued.
    window.reset();
    plugin.reset();
    pumpPending();
}

juce::Rectangle<int> HostedEditorFixture::part (juce::Rectangle<float> fractions) const
{
    return partOf (window->getScreenBounds(), fractions);
}

void HostedEditorFixture::click (Spot spot) const
{
    const auto point = pointIn (window->getScreenBounds(), spot);
    XTestInput::click (input, point.x, point.y);
}

bool HostedEditorFixture::showsThePage() const
{
    // The page counts as shown once its background colour covers more than 5 % of the editor's
    // area.
    return display->colourShare (window->getScreenBounds(), pageBackground) > 0.05;
}

juce::String HostedEditorFixture::stateName() const
{
    const auto state = plugin->getPluginState();
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    // State that is not XML gives "<no state>".
    return xml != nullptr ? xml->getStringAttribute ("PresetName") : juce::String ("<no state>");
}

void HostedEditorFixture::openBrowser() const
{
    const auto closed = display->grab (part (presetList));
    click (presetName);
    ASSERT_TRUE (pumpUntil ([&]
                            { return ImageDifference (display->grab (part (presetList)), closed, 24).getChangedShare() > 0.3; }))
        << "the preset browser did not open";
}

void HostedEditorFixture::writeDryWetPreset (const std::filesystem::path& file, float dryWetValue)
{
    std::ofstream (file) << "<plist version=\"1.0\">\n<dict>\n<key>DryWet</key>\n<real>" << dryWetValue << "</real>\n</dict>\n</plist>\n";
    ASSERT_TRUE (std::filesystem::is_regular_file (file));
}

juce::String HostedEditorFixture::dryWet() const
{
    return plugin->getParameterText ("DryWet");
}

juce::String HostedEditorFixture::percent (float value)
{
    // 24.6 gives "25%".
    return juce::String (juce::roundToInt (value)) + "%";
}
