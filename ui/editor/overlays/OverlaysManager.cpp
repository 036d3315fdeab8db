/*
 * Creates the alert, about and preset-browser overlays and hands the browser its delegate. All
 * three go in one list so showAlert can show the alert and hide the others.
 */
#include "ui/editor/overlays/OverlaysManager.h"

OverlaysManager::OverlaysManager (PresetBrowserDelegate* browserDelegate,
                                  const juce::XmlElement* logo,
                                  juce::Image aboutImage,
                                  bool showsPresetPacks,
                                  std::vector<juce::String> categories)
{
    alertOverlay = std::make_unique<AlertOverlay>();
    aboutOverlay = std::make_unique<AboutOverlay> (logo, std::move (aboutImage));
    browser = std::make_unique<PresetBrowser> (std::move (categories), showsPresetPacks);
    browser->delegate = browserDelegate;
    overlays = { alertOverlay.get(), aboutOverlay.get(), browser.get() };
}

OverlaysManager::~OverlaysManager()
{
    // The list is emptied first so it never holds pointers to freed overlays; the overlays are
    // then destroyed in a fixed order.
    overlays.clear();
    aboutOverlay.reset();
    browser.reset();
    alertOverlay.reset();
}

void OverlaysManager::showAlert (const juce::String& message)
{
    alertOverlay->setMessage (message);
    for (auto* overlay : overlays)
        overlay->setVisible (overlay == alertOverlay.get());
}
