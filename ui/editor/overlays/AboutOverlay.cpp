/*
 * Builds the about box once: a top group holding either the SVG logo button or the fallback image,
 * with the name and version labels below, and a link button hidden until an address arrives.
 * resized() derives every size from the overlay's height, and fonts change only when that size
 * does.
 */
#include "ui/editor/overlays/AboutOverlay.h"

#include "ui/look/AppNameButtonLookAndFeel.h"
#include "ui/look/UIColours.h"
#include "ui/look/UIFonts.h"

namespace
{
// Keeps font heights between 0.1 and 10000, so an overlay not yet given a size still yields a
// usable font.
float fontHeight (float height)
{
    return juce::jlimit (0.1f, 10000.0f, height);
}
} // namespace

AboutOverlay::AboutOverlay (const juce::XmlElement* logo, juce::Image aboutImage)
    : topGroup (std::make_unique<juce::Component>())
    , logoButton (std::make_unique<juce::DrawableButton> (juce::String(), juce::DrawableButton::ImageStretched))
    , logoImage (std::make_unique<juce::ImageComponent>())
    , productLabel (std::make_unique<juce::Label> (juce::String(), AppNameButtonLookAndFeel::productName))
    , versionLabel (std::make_unique<juce::Label> (juce::String(), AppNameButtonLookAndFeel::versionText()))
    , linkButton (std::make_unique<juce::HyperlinkButton>())
{
    opacity = 0.85f;
    logoImage->setImagePlacement (juce::RectanglePlacement::centred);

    // Only one of the two logo components joins the group; resized sizes both alike, so the labels
    // can sit under either.
    if (logo != nullptr)
    {
        logoDrawable = juce::Drawable::createFromSVG (*logo);
        logoButton->setImages (logoDrawable.get());
        topGroup->addAndMakeVisible (*logoButton);
    }
    else
    {
        logoImage->setImage (aboutImage);
        topGroup->addAndMakeVisible (*logoImage);
    }

    addAndMakeVisible (*topGroup);
    topGroup->addAndMakeVisible (*productLabel);
    topGroup->addAndMakeVisible (*versionLabel);
    // Hidden until setLinkAddress gets a non-empty address.
    addChildComponent (*linkButton);

    productLabel->setColour (juce::Label::textColourId, UIColours::white);
    productLabel->setJustificationType (juce::Justification::centred);
    versionLabel->setColour (juce::Label::textColourId, UIColours::accent);
    versionLabel->setJustificationType (juce::Justification::centred);
    linkButton->setColour (juce::HyperlinkButton::textColourId, UIColours::accent);
    linkButton->setJustificationType (juce::Justification::centred);
}

AboutOverlay::~AboutOverlay() = default;

void AboutOverlay::setLinkAddress (const juce::String& address)
{
    // A repeated address leaves the button untouched.
    if (address == linkAddress)
        return;
    linkAddress = address;
    linkButton->setURL (juce::URL (address));
    linkButton->setButtonText (address.fromFirstOccurrenceOf ("://", false, false).trimCharactersAtEnd ("/"));
    linkButton->setVisible (address.isNotEmpty());
}

void AboutOverlay::resized()
{
    contentArea = getLocalBounds();
    const auto contentWidth = contentArea.getWidth();
    const auto contentHeight = contentArea.getHeight();

    const auto linkHeight = contentHeight / 9;
    // Starts 0.8 of its height above the bottom: at height 900, linkHeight is 100 and the link
    // sits at y 820.
    linkButton->setBounds (0, static_cast<int> (static_cast<float> (contentHeight) - static_cast<float> (linkHeight) * 0.8f), contentWidth, linkHeight);
    topGroup->setBounds (0, 0, contentWidth, contentHeight / 2);

    const auto logoSize = 0.18f * static_cast<float> (getHeight());
    const auto logoSide = static_cast<int> (logoSize);
    // Centred in the group and 18% of the height square: width 800 and height 500 give side 90 at
    // x 355.
    const auto logoBounds = juce::Rectangle<int> (static_cast<int> (static_cast<float> (topGroup->getWidth() / 2) - 0.5f * logoSize), 0, logoSide, logoSide);
    logoImage->setBounds (logoBounds);
    logoButton->setBounds (logoBounds);

    productLabel->setBounds (0, logoImage->getBottom(), contentWidth, (contentHeight / 2) / 4);
    // Drawn 8 pixels up into the product label's band.
    versionLabel->setBounds (0, productLabel->getBottom() - 8, contentWidth, (contentHeight / 2) / 8);

    const auto nameFont = getEmbeddedBoldFont().withHeight (fontHeight (0.55f * logoSize));
    if (productLabel->getFont() != nameFont)
        productLabel->setFont (nameFont);

    const auto lightFont = getEmbeddedFont().withHeight (fontHeight (0.4f * logoSize));
    if (versionLabel->getFont() != lightFont)
    {
        versionLabel->setFont (lightFont);
        linkButton->setFont (lightFont, true, juce::Justification::horizontallyCentred);
    }
}
