/*
 * Checks that OverlaysManager builds its alert, about box and preset browser in that order and all
 * hidden, and that showing an alert closes whichever other overlay is open. ManagedOverlays adds
 * every overlay to a visible page as a hidden child covering the whole page, as the editor does.
 * Visibility can then be read back as one flag per overlay, in getOverlays() order, and presses
 * can be hit-tested through the page. SilentBrowserDelegate does nothing, so the manager can be
 * built without any preset storage behind it.
 */
#include "ButtonPainting.h"
#include "OverlayEvents.h"

#include "ui/editor/OverlaysManager.h"

#include <gtest/gtest.h>

using namespace OverlayEvents;

namespace
{
// Every callback ignores its arguments, the three preset actions report success, and no preset has
// categories, so nothing the browser asks for has an effect.
class SilentBrowserDelegate : public PresetBrowserDelegate
{
public:
    void directorySelected (PresetDirectory*) override {}
    void loadPreset (Preset*) override {}
    PresetActionResult savePreset (Preset*) override { return PresetActionResult::success(); }
    PresetActionResult savePresetAs (juce::String, std::vector<juce::String>) override { return PresetActionResult::success(); }
    PresetActionResult deletePreset (Preset*) override { return PresetActionResult::success(); }
    void setCategoryFilter (std::vector<juce::String>) override {}
    void setSearchText (juce::String) override {}
    void favouritesChanged() override {}
    void showAbout() override {}
    std::vector<juce::String> getPresetCategories (const Preset*) override { return {}; }
};

// The manager's overlays laid over an editor's page area, as the editor
// does: hidden children with the same bounds.
struct ManagedOverlays
{
    // The remaining constructor arguments are left empty or false; only the logo varies between
    // tests, and a null logo is the default.
    explicit ManagedOverlays (const juce::XmlElement* logo = nullptr)
        : manager (&browserDelegate, logo, {}, false, {})
    {
        page.setBounds (0, 0, 860, 298);
        page.setVisible (true);
        // Each overlay gets the page's full 860x298 bounds, so a press at the page centre lands in
        // whichever overlay is showing.
        for (auto* overlay : manager.getOverlays())
        {
            page.addChildComponent (overlay);
            overlay->setBounds (page.getLocalBounds());
        }
    }

    // One flag per overlay, in the order getOverlays() returns them: alert, about box, browser, as
    // the first test confirms.
    std::vector<bool> visibility() const
    {
        std::vector<bool> result;
        for (auto* overlay : manager.getOverlays())
            result.push_back (overlay->isVisible());
        return result;
    }

    // Members are built in declaration order, so the delegate exists before the manager takes its
    // address, and it is destroyed after the manager.
    SilentBrowserDelegate browserDelegate;
    OverlaysManager manager;
    juce::Component page;
};
} // namespace

TEST (OverlaysManager, ListsAlertAboutAndBrowserInThatOrderAllHidden)
{
    ManagedOverlays overlays;
    auto& manager = overlays.manager;
    const std::vector<Overlay*> expected { &manager.getAlertOverlay(), &manager.getAboutOverlay(), &manager.getBrowser() };
    EXPECT_EQ (manager.getOverlays(), expected);
    EXPECT_EQ (overlays.visibility(), (std::vector<bool> { false, false, false }));
    // The browser holds a pointer to the fixture's delegate.
    EXPECT_EQ (manager.getBrowser().delegate, &overlays.browserDelegate);
}

TEST (OverlaysManager, AnAlertOverTheBrowserClosesItAndPressingTheMessageLeavesBothClosed)
{
    ManagedOverlays overlays;
    auto& manager = overlays.manager;
    // The browser is shown directly, so the alert must close an overlay it did not open itself.
    manager.getBrowser().setVisible (true);

    manager.showAlert ("The preset folder is not writable.");
    EXPECT_EQ (overlays.visibility(), (std::vector<bool> { true, false, false }));
    EXPECT_EQ (manager.getAlertOverlay().getMessageLabel().getText(), "The preset folder is not writable.");

    // The press lands on the message; the alert listens to its label.
    auto& label = manager.getAlertOverlay().getMessageLabel();
    // clickAt returns the component hit at the page centre; the alert's message label must cover
    // that point.
    EXPECT_EQ (clickAt (overlays.page, { 430, 150 }), &label);
    // The press is delivered to the alert overlay itself, positioned inside the label, which is
    // how the alert hears presses on its message.
    manager.getAlertOverlay().mouseDown (ButtonPainting::mouseEventAt (label, { 10.0f, 10.0f }));
    EXPECT_EQ (overlays.visibility(), (std::vector<bool> { false, false, false }));
}

TEST (OverlaysManager, AnAlertOverTheAboutBoxClosesItToo)
{
    ManagedOverlays overlays;
    overlays.manager.getAboutOverlay().setVisible (true);
    overlays.manager.showAlert ("Saved");
    EXPECT_EQ (overlays.visibility(), (std::vector<bool> { true, false, false }));

    // Twice in a row: still one alert with the latest message.
    overlays.manager.showAlert ("Saved again");
    EXPECT_EQ (overlays.visibility(), (std::vector<bool> { true, false, false }));
    EXPECT_EQ (overlays.manager.getAlertOverlay().getMessageLabel().getText(), "Saved again");
}

TEST (OverlaysManager, HandsTheLogoToTheAboutBox)
{
    // Any parseable drawable is enough here: a 4x4 view box holding one filled rectangle.
    const auto logo = juce::parseXML (R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 4"><rect width="4" height="4" fill="#ff0000"/></svg>)");
    // The parsed XML outlives the overlays because it is declared first, so the about box can keep
    // using the logo.
    ManagedOverlays overlays (logo.get());
    EXPECT_NE (overlays.manager.getAboutOverlay().getLogoDrawable(), nullptr);
}
