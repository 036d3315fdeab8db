/*
 * Shows one preset directory's pack in the browser's side panel. setPack keeps a pointer to the
 * directory's pack info, counts the directory's non-null presets, and fills the picture, name,
 * count and description. It shows the link button only when the pack has a web address, and stores
 * that address for openPackPage to launch when the button is clicked. resized sizes everything
 * from the panel's width and height, so the layout scales with the editor.
 */
#include "ui/editor/browser/PresetPackInfoView.h"

#include "ui/editor/icons/WebUrlPath.h"
#include "ui/look/UIColours.h"
#include "ui/look/UIFonts.h"

#include <algorithm>

namespace
{
constexpr int webLinkImageSize = 40;
} // namespace

PresetPackInfoView::PresetPackInfoView()
{
    imageView.setImagePlacement (juce::RectanglePlacement::centred);
    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setMinimumHorizontalScale (0.1f);
    countLabel.setJustificationType (juce::Justification::centred);
    countLabel.setColour (juce::Label::textColourId, UIColours::accent);
    descriptionLabel.setJustificationType (juce::Justification::horizontallyJustified);

    const auto icon = createWebLinkImage();
    // The same icon serves as the normal, hover and pressed image, drawn at opacity 1.0, 0.7 and
    // 0.4, so the button dims as it is hovered and then pressed.
    webLinkButton.setImages (true, true, true, icon, 1.0f, juce::Colours::transparentBlack, icon, 0.7f, juce::Colours::transparentBlack, icon, 0.4f, juce::Colours::transparentBlack, 0.0f);
    webLinkButton.setLookAndFeel (&lookAndFeel);
    webLinkButton.onClick = [this]
    { openPackPage(); };

    addAndMakeVisible (nameLabel);
    addAndMakeVisible (countLabel);
    addAndMakeVisible (descriptionLabel);
    addAndMakeVisible (imageView);
    addAndMakeVisible (webLinkButton);
}

// lookAndFeel is declared after the button, so it is destroyed first; detaching here keeps the
// button from pointing at a destroyed look-and-feel.
PresetPackInfoView::~PresetPackInfoView()
{
    webLinkButton.setLookAndFeel (nullptr);
}

juce::Image PresetPackInfoView::createWebLinkImage()
{
    const auto size = static_cast<float> (webLinkImageSize);
    juce::Image image (juce::Image::ARGB, webLinkImageSize, webLinkImageSize, true);
    juce::Graphics g (image);

    g.setColour (UIColours::background.withAlpha (static_cast<juce::uint8> (0xe6)));
    g.fillRoundedRectangle (0.0f, 0.0f, size, size, 8.0f);

    g.setColour (UIColours::accent);
    // The stroke scales with the image: at 40 pixels it is 40 / 14 ≈ 2.86 pixels wide.
    g.strokePath (WebUrlPath().createPath (0.0f, 0.0f, size, size),
                  juce::PathStrokeType (size / 14.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
    return image;
}

void PresetPackInfoView::setPack (PresetDirectory* directory)
{
    jassert (directory != nullptr);

    // In a release build a null directory leaves the previous pack on show.
    if (directory == nullptr)
        return;

    // The pointer is into the directory, so it is valid only while that directory lives.
    pack = &directory->packInfo;

    // The directory's list belongs to the catalogue: count on a copy.
    auto presets = directory->presets;
    const auto count = std::count_if (presets.begin(), presets.end(), [] (const Preset* preset)
                                      { return preset != nullptr; });

    if (directory->image.isValid())
    {
        imageView.setImage (directory->image);
        imageView.setVisible (true);
    }
    else
    {
        // The old image stays set but hidden, so a directory without a picture never shows the
        // previous one.
        imageView.setVisible (false);
    }

    nameLabel.setText (pack->packName, juce::dontSendNotification);
    // No presets gives a blank label rather than "0 presets"; 12 gives "12 presets".
    countLabel.setText (count < 1 ? juce::String() : juce::String (count) + " presets", juce::dontSendNotification);
    descriptionLabel.setText (pack->packDescription, juce::dontSendNotification);

    if (pack->webUrl.toString (true).isNotEmpty())
    {
        // Rebuilt from its text rather than copied: the framework's copy of a
        // URL without post data hands a null block to memcpy.
        webAddress = juce::URL (pack->webUrl.toString (true));
        webLinkButton.setVisible (true);
    }
    else
    {
        webLinkButton.setVisible (false);
    }
}

void PresetPackInfoView::openPackPage()
{
    webAddress.launchInDefaultBrowser();
}

void PresetPackInfoView::paint (juce::Graphics& g)
{
    const auto height = static_cast<float> (getHeight());
    g.setColour (UIColours::background);
    g.fillRoundedRectangle (0.0f, 0.0f, static_cast<float> (getWidth()), height, 0.015f * height);
}

void PresetPackInfoView::resized()
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    const auto trunc = [] (float value)
    { return static_cast<int> (value); };

    // Worked for 400 × 300: p = 20, innerW = 360, innerH = 279, side = 122.4, inset ≈ 4.9 and line
    // = 30. The image then spans 24 to 136 on both axes, and the link button sits at 115 with a
    // size of 21, in the image's lower right corner.
    const auto p = 0.05f * width;
    const auto pw = trunc (p);
    const auto innerW = static_cast<float> (trunc (width - 2.0f * p));
    const auto innerH = static_cast<float> (trunc (height - p - 1.0f));
    const auto side = 0.34f * innerW;
    const auto inset = 0.04f * side;
    const auto line = 0.1f * height;
    const auto left = static_cast<float> (pw);

    const auto imageAt = trunc (left + inset);
    const auto imageSize = trunc (side - 2.0f * inset);
    imageView.setBounds (imageAt, imageAt, imageSize, imageSize);

    const auto linkAt = trunc (left + side - 0.22f * side);
    const auto linkSize = trunc (0.22f * side - 1.2f * inset);
    webLinkButton.setBounds (linkAt, linkAt, linkSize, linkSize);

    nameLabel.setBounds (trunc (left + side), pw, trunc (innerW - side), trunc (side));
    // The count takes the bottom line of the name's square: with the numbers above, y = 142.4 −
    // 30, truncated to 112.
    countLabel.setBounds (trunc (left + side), trunc (left + side - line), trunc (innerW - side), trunc (line));
    descriptionLabel.setBounds (pw, trunc (left + side), static_cast<int> (innerW), trunc (innerH - side - 0.1f * innerH - 0.06f * innerH));

    setFontHeight (nameLabel, 0.9f * line);
    setFontHeight (countLabel, 0.6f * line);
    setFontHeight (descriptionLabel, 0.6f * line);
}

// The font is set only when it differs, so a layout that keeps the size leaves the label alone.
void PresetPackInfoView::setFontHeight (juce::Label& label, float height)
{
    const auto font = getEmbeddedFont().withHeight (height);

    if (label.getFont() != font)
        label.setFont (font);
}
