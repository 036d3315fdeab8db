#pragma once

#include "ui/editor/OverlaysManager.h"
#include "ui/editor/PluginHeaderDelegate.h"
#include "ui/editor/browser/PresetBrowserDelegate.h"
#include "ui/look/AppNameButtonLookAndFeel.h"
#include "ui/look/PresetButtonLookAndFeel.h"

#include "PresetManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

// The strip across the top of the editor: logo, product name, the current
// preset between previous and next arrows, randomise, undo and redo, a link
// (when it has an address), help (once an address is known) and an update
// notice (once a newer version and the update address are known). It owns the alert, the about box and the preset browser
// and passes on the browser's SAVE and DELETE only for the current preset.
// Links open in the system browser only when the user clicks them.
// Message thread only.
class PluginHeader : public juce::Component
    , public PresetBrowserDelegate
{
public:
    static constexpr const char* currentVersion = "1.2.2";

    PluginHeader (const juce::XmlElement* logo,
                  juce::Image headerImage,
                  juce::Image aboutImage,
                  std::vector<juce::String> categories,
                  bool showsPresetPacks,
                  std::string productIdentifier);
    ~PluginHeader() override;

    void resized() override;

    void setPresetName (juce::String name);
    // The current preset's name, listed or not; DEFAULT, as the host state
    // says, when none is current.
    void showCurrentPresetName();
    void setPresetList (std::vector<Preset*> presetList);
    // Rebuilds the browser's list from the manager's filtered presets when
    // the manager says it changed. True when it did.
    bool refreshPresetListIfChanged();

    void toggleAbout();
    void toggleBrowser();
    void selectNextPreset();
    void selectPreviousPreset();
    void openHelpPage();
    void openLinkPage();
    void openUpdatePage (const std::string& productIdentifier);
    // Once per editor tick.
    void refresh();

    static juce::Image renderIcon (const juce::Path& path, int size, float strokeScale);
    static std::array<int, 3> parseVersion (const std::string& text);
    static bool isNewerVersion (const juce::String& version);

    // PresetBrowserDelegate
    void directorySelected (PresetDirectory* directory) override;
    void loadPreset (Preset* preset) override;
    PresetActionResult savePreset (Preset* preset) override;
    PresetActionResult savePresetAs (juce::String name, std::vector<juce::String> categories) override;
    PresetActionResult deletePreset (Preset* preset) override;
    void setCategoryFilter (std::vector<juce::String> categories) override;
    void setSearchText (juce::String text) override;
    void favouritesChanged() override;
    void showAbout() override;
    std::vector<juce::String> getPresetCategories (const Preset* preset) override;

    OverlaysManager& getOverlaysManager() noexcept { return *overlaysManager; }
    PresetBrowser& getBrowser() noexcept { return *browser; }

    juce::Button& getLogoButton() noexcept;
    juce::DrawableButton& getHelpButton() noexcept { return *helpButton; }
    juce::DrawableButton& getLinkButton() noexcept { return *linkButton; }
    juce::TextButton& getAppNameButton() noexcept { return *appNameButton; }
    juce::TextButton& getUpdateButton() noexcept { return *updateButton; }
    juce::ImageButton& getRandomiseButton() noexcept { return *randomiseButton; }
    juce::ImageButton& getUndoButton() noexcept { return *undoButton; }
    juce::ImageButton& getRedoButton() noexcept { return *redoButton; }
    juce::Component& getPresetBar() noexcept { return *presetBar; }
    juce::TextButton& getPresetNameButton() noexcept { return *presetNameButton; }
    juce::ArrowButton& getPreviousButton() noexcept { return *previousButton; }
    juce::ArrowButton& getNextButton() noexcept { return *nextButton; }

    // The build's addresses (ProductAddresses) until changed; each tick
    // shows what they allow.
    juce::String linkAddress;
    juce::String helpAddress;
    juce::String updateAddress;
    juce::String latestVersion;
    PresetManager* presetManager = nullptr;
    PluginHeaderDelegate* delegate = nullptr;

    // Where the link, help and update buttons go. Tests replace it to see
    // what a click would open; nothing else opens an address.
    std::function<void (const juce::URL&)> openAddress = [] (const juce::URL& url)
    { url.launchInDefaultBrowser(); };

private:
    void createButtons();
    void createLogo (const juce::XmlElement* logo, const juce::Image& headerImage);
    void createIcons();
    void addChildren();
    void setLooksAndColours();
    void setClickHandlers (const std::string& productIdentifier);
    void showLink();
    void showOnly (Overlay* overlay);
    void selectPresetRow (int row);
    int selectedPresetRow();
    // SAVE and DELETE act only on the highlighted preset, and only while it
    // is the current one: a host may have restored another meanwhile.
    bool isCurrent (const Preset* preset) const;

    std::unique_ptr<OverlaysManager> overlaysManager;
    PresetBrowser* browser = nullptr;
    std::unique_ptr<juce::ImageButton> imageLogoButton;
    std::unique_ptr<juce::DrawableButton> logoButton;
    std::unique_ptr<juce::DrawableButton> helpButton;
    std::unique_ptr<juce::DrawableButton> linkButton;
    std::unique_ptr<juce::TextButton> appNameButton;
    std::unique_ptr<juce::TextButton> updateButton;
    std::unique_ptr<juce::ImageButton> randomiseButton;
    std::unique_ptr<juce::ImageButton> undoButton;
    std::unique_ptr<juce::ImageButton> redoButton;
    AppNameButtonLookAndFeel appNameLookAndFeel;
    std::unique_ptr<juce::Component> presetBar;
    std::unique_ptr<juce::TextButton> presetNameButton;
    PresetButtonLookAndFeel presetLookAndFeel;
    std::unique_ptr<juce::ArrowButton> previousButton;
    std::unique_ptr<juce::ArrowButton> nextButton;
    std::vector<Preset*> presets;
    juce::String lastSaveAsName;
    bool hasLogoDrawing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginHeader)
};
