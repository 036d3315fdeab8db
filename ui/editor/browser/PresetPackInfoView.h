#pragma once

#include "ui/look/PresetButtonLookAndFeel.h"

#include "PresetDirectory.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The panel beside the preset browser's lists that describes the directory
// of the last selected preset: its picture, name, preset count, description
// and a button that opens the pack's web page. It only reads the directory.
class PresetPackInfoView : public juce::Component
{
public:
    PresetPackInfoView();
    ~PresetPackInfoView() override;

    // directory must not be null.
    void setPack (PresetDirectory* directory);
    void openPackPage();

    void paint (juce::Graphics& g) override;
    void resized() override;

    const juce::URL& getWebAddress() const noexcept { return webAddress; }
    const PackInfo* getPack() const noexcept { return pack; }

    juce::ImageComponent imageView;
    juce::Label nameLabel;
    juce::Label countLabel;
    juce::Label descriptionLabel;
    juce::ImageButton webLinkButton;

private:
    static juce::Image createWebLinkImage();
    static void setFontHeight (juce::Label& label, float height);

    PresetButtonLookAndFeel lookAndFeel;
    juce::URL webAddress;
    const PackInfo* pack = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetPackInfoView)
};
