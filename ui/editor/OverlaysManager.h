#pragma once

#include "ui/editor/browser/PresetBrowser.h"
#include "ui/editor/overlays/AboutOverlay.h"
#include "ui/editor/overlays/AlertOverlay.h"

#include <memory>
#include <vector>

// Owns the alert, the about box and the preset browser and lists them, so
// that the header and showAlert can show one of them while hiding the
// others. The editor adds them to itself as hidden children and places them.
// Message thread only.
class OverlaysManager
{
public:
    OverlaysManager (PresetBrowserDelegate* browserDelegate,
                     const juce::XmlElement* logo,
                     juce::Image aboutImage,
                     bool showsPresetPacks,
                     std::vector<juce::String> categories);
    virtual ~OverlaysManager();

    // Shows message in the alert and hides the about box and the browser.
    void showAlert (const juce::String& message);

    // Exactly the alert, the about box and the browser, in this order.
    const std::vector<Overlay*>& getOverlays() const noexcept { return overlays; }
    AlertOverlay& getAlertOverlay() noexcept { return *alertOverlay; }
    AboutOverlay& getAboutOverlay() noexcept { return *aboutOverlay; }
    PresetBrowser& getBrowser() noexcept { return *browser; }

private:
    std::vector<Overlay*> overlays;
    std::unique_ptr<AboutOverlay> aboutOverlay;
    std::unique_ptr<PresetBrowser> browser;
    std::unique_ptr<AlertOverlay> alertOverlay;

    JUCE_DECLARE_NON_COPYABLE (OverlaysManager)
};
