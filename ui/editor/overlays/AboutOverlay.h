#pragma once

#include "ui/editor/overlays/Overlay.h"

#include <memory>

// The about box: the product's logo, name and version, and a web link when
// it is given an address, over the whole page area. Its content covers the
// whole box, so presses never close it; the header's logo and product-name
// buttons toggle it.
class AboutOverlay : public Overlay
{
public:
    // logo: the design's logo as a parsed SVG document, or null; then the
    // about image is shown in its place.
    AboutOverlay (const juce::XmlElement* logo, juce::Image aboutImage);
    ~AboutOverlay() override;

    void resized() override;

    // Shows the address as the link (its text without the scheme), or no
    // link when it is empty.
    void setLinkAddress (const juce::String& address);

    juce::Component& getTopGroup() noexcept { return *topGroup; }
    juce::Drawable* getLogoDrawable() noexcept { return logoDrawable.get(); }
    juce::DrawableButton& getLogoButton() noexcept { return *logoButton; }
    juce::ImageComponent& getLogoImage() noexcept { return *logoImage; }
    juce::Label& getProductLabel() noexcept { return *productLabel; }
    juce::Label& getVersionLabel() noexcept { return *versionLabel; }
    juce::HyperlinkButton& getLinkButton() noexcept { return *linkButton; }

private:
    std::unique_ptr<juce::Component> topGroup;
    std::unique_ptr<juce::Drawable> logoDrawable;
    std::unique_ptr<juce::DrawableButton> logoButton;
    std::unique_ptr<juce::ImageComponent> logoImage;
    std::unique_ptr<juce::Label> productLabel;
    std::unique_ptr<juce::Label> versionLabel;
    std::unique_ptr<juce::HyperlinkButton> linkButton;
    juce::String linkAddress;
};
