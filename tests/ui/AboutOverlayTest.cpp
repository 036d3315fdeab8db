/*
 * Checks the about overlay as the editor places it over an 860 by 298 page: its fixed layout and
 * fonts, the texts and colours it paints, when the link shows, which logo it uses, that presses
 * off the link keep it open, and that tiny sizes still lay out. Each test builds a PlacedAbout and
 * may set a link address. It then either reads component bounds, or paints the page over black
 * through ButtonPainting and counts the pixels near an expected colour inside a rectangle.
 */
#include "ButtonPainting.h"
#include "OverlayEvents.h"

#include "ui/editor/overlays/AboutOverlay.h"
#include "ui/look/UIColours.h"

#include <gtest/gtest.h>

using namespace OverlayEvents;

namespace
{
// Parses a 10 by 10 SVG whose single rectangle fills the whole view box in pure red, so wherever
// the overlay draws it, every drawn pixel is red and easy to count apart from the green image.
std::unique_ptr<juce::XmlElement> redSquareLogo()
{
    return juce::parseXML (R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)"
                           R"(<rect x="0" y="0" width="10" height="10" fill="#ff0000"/></svg>)");
}

// A 40 by 40 image cleared to transparent and then filled lime; the Graphics is a temporary, so it
// is gone before the image is returned.
juce::Image greenImage()
{
    juce::Image image (juce::Image::ARGB, 40, 40, true);
    juce::Graphics (image).fillAll (juce::Colours::lime);
    return image;
}

// The overlay over an editor-sized page, as the editor places it.
struct PlacedAbout : PlacedOver<AboutOverlay>
{
    // The logo document is only passed as a pointer, so callers keep the parsed XML alive at least
    // as long as this object; the default size is the one the layout test expects.
    PlacedAbout (const juce::XmlElement* logo, juce::Image image, int width = 860, int height = 298)
        : PlacedOver<AboutOverlay> (width, height, logo, image)
        , page (parent)
        , about (component)
    {
    }

    // page and about alias the base's parent and component, bound only after the base constructor
    // has built them.
    juce::Component& page;
    AboutOverlay& about;
};
} // namespace

TEST (AboutOverlay, LaysOutAsSpecifiedAt860By298)
{
    PlacedAbout placed (nullptr, {});
    auto& about = placed.about;

    // The top group takes the upper half, 298 / 2 = 149, and the 53-pixel logo square is centred:
    // (860 - 53) / 2 = 403.5, kept as 403.
    EXPECT_EQ (about.contentArea, juce::Rectangle<int> (0, 0, 860, 298));
    EXPECT_EQ (about.getTopGroup().getBounds(), juce::Rectangle<int> (0, 0, 860, 149));
    EXPECT_EQ (about.getLogoImage().getBounds(), juce::Rectangle<int> (403, 0, 53, 53));
    EXPECT_EQ (about.getLogoButton().getBounds(), juce::Rectangle<int> (403, 0, 53, 53));
    // The name starts right under the logo at y 53 and runs to y 90; the version band starts at
    // 82, so the two share rows 82 to 89.
    EXPECT_EQ (about.getProductLabel().getBounds(), juce::Rectangle<int> (0, 53, 860, 37));
    EXPECT_EQ (about.getVersionLabel().getBounds(), juce::Rectangle<int> (0, 82, 860, 18));
    EXPECT_EQ (about.getLinkButton().getBounds(), juce::Rectangle<int> (0, 271, 860, 33));
    EXPECT_NEAR (about.getProductLabel().getFont().getHeight(), 29.502f, 1e-3f);
    EXPECT_NEAR (about.getVersionLabel().getFont().getHeight(), 21.456f, 1e-3f);
    // Boldness is accepted either from the font flag or from a style name containing bold, since a
    // typeface can carry it either way.
    EXPECT_TRUE (about.getProductLabel().getFont().isBold() || about.getProductLabel().getFont().getTypefaceStyle().containsIgnoreCase ("bold"));
}

TEST (AboutOverlay, ShowsNameVersionAndLinkInTheirColours)
{
    PlacedAbout placed (nullptr, {});
    auto& about = placed.about;
    about.setLinkAddress ("https://www.example.org/vorlen-fx/");

    EXPECT_EQ (about.getProductLabel().getText(), "KAVRON Vorlen FX");
    EXPECT_TRUE (about.getVersionLabel().getText().endsWith ("1.2.2"));
    EXPECT_LE (about.getVersionLabel().getText().length(), 12);
    EXPECT_EQ (about.getProductLabel().findColour (juce::Label::textColourId), juce::Colour (0xffffffff));
    EXPECT_EQ (about.getVersionLabel().findColour (juce::Label::textColourId), juce::Colour (0xff00b8f8));
    EXPECT_EQ (about.getLinkButton().findColour (juce::HyperlinkButton::textColourId), juce::Colour (0xff00b8f8));
    EXPECT_TRUE (about.getLinkButton().getURL().isWellFormed());
    EXPECT_EQ (about.getLinkButton().getURL().toString (false), "https://www.example.org/vorlen-fx/");
    // The button text is the address without its scheme and trailing slash, while the URL itself
    // keeps both.
    EXPECT_EQ (about.getLinkButton().getButtonText(), "www.example.org/vorlen-fx");

    const auto image = ButtonPainting::paint (placed.page, juce::Colours::black);
    // The box at 85 % over black, the name in white, version and link in the accent.
    EXPECT_TRUE (ButtonPainting::pixelIs (image, { 5.0f, 200.0f }, juce::Colour (0xff191919), 2));
    EXPECT_GT (ButtonPainting::countNear (image, about.getProductLabel().getBounds(), juce::Colours::white, 30), 100);
    // This strip runs from y 90, where the name's band ends, to 100, the version label's bottom,
    // so white name pixels cannot be counted as accent.
    EXPECT_GT (ButtonPainting::countNear (image, { 0, 90, 860, 10 }, UIColours::accent, 40), 20);
    // The link strip has 27 rows because the page ends at 298 = 271 + 27, even though the button's
    // bounds reach 304.
    EXPECT_GT (ButtonPainting::countNear (image, { 0, 271, 860, 27 }, UIColours::accent, 40), 20);
}

// Without an address the box keeps its name, version and logo and shows no
// link; an address shows it, and taking it away hides it again.
TEST (AboutOverlay, TheLinkShowsOnlyWithAnAddress)
{
    const auto logo = redSquareLogo();
    PlacedAbout placed (logo.get(), {});
    auto& about = placed.about;
    const juce::Rectangle<int> linkStrip { 0, 271, 860, 27 };

    // The list goes empty, set, empty, so the link is checked hidden from the start, shown, and
    // hidden again after it has been shown.
    for (const auto* address : { "", "https://www.example.org/", "" })
    {
        SCOPED_TRACE (address);
        about.setLinkAddress (address);
        // An empty address means hidden and any other string means shown, both for the button's
        // visibility and for accent pixels in the strip.
        const auto shown = juce::String (address).isNotEmpty();
        EXPECT_EQ (about.getLinkButton().isVisible(), shown);

        const auto image = ButtonPainting::paint (placed.page, juce::Colours::black);
        EXPECT_EQ (ButtonPainting::countNear (image, linkStrip, UIColours::accent, 40) > 20, shown);
        // Logo, name and version are checked on every pass, so changing the link is shown to leave
        // the rest of the box drawn.
        EXPECT_GT (ButtonPainting::countNear (image, about.getLogoButton().getBounds(), juce::Colours::red, 30), 100);
        EXPECT_GT (ButtonPainting::countNear (image, about.getProductLabel().getBounds(), juce::Colours::white, 30), 100);
        EXPECT_GT (ButtonPainting::countNear (image, { 0, 90, 860, 10 }, UIColours::accent, 40), 20);
    }
}

TEST (AboutOverlay, ALogoDocumentShowsTheDrawingAndOtherwiseTheAboutImage)
{
    const auto logo = redSquareLogo();
    // Given both a logo document and an image, the overlay takes the drawing: it sits in the logo
    // button, the image component is left out of the top group, and the 53 by 53 square (2809
    // pixels) holds over 1000 red pixels and no lime ones.
    PlacedAbout withLogo (logo.get(), greenImage());
    auto& group = withLogo.about.getTopGroup();
    EXPECT_NE (withLogo.about.getLogoDrawable(), nullptr);
    EXPECT_TRUE (group.isParentOf (&withLogo.about.getLogoButton()));
    EXPECT_FALSE (group.isParentOf (&withLogo.about.getLogoImage()));
    auto image = ButtonPainting::paint (withLogo.page, juce::Colours::black);
    EXPECT_GT (ButtonPainting::countNear (image, { 403, 0, 53, 53 }, juce::Colours::red, 30), 1000);
    EXPECT_EQ (ButtonPainting::countNear (image, { 403, 0, 53, 53 }, juce::Colours::lime, 30), 0);

    // With no document, the image component replaces the logo button in the top group and the
    // green image fills the same square.
    PlacedAbout withImage (nullptr, greenImage());
    EXPECT_EQ (withImage.about.getLogoDrawable(), nullptr);
    EXPECT_TRUE (withImage.about.getTopGroup().isParentOf (&withImage.about.getLogoImage()));
    EXPECT_FALSE (withImage.about.getTopGroup().isParentOf (&withImage.about.getLogoButton()));
    image = ButtonPainting::paint (withImage.page, juce::Colours::black);
    EXPECT_GT (ButtonPainting::countNear (image, { 403, 0, 53, 53 }, juce::Colours::lime, 30), 1000);

    // Neither: the square stays empty and the texts keep their places.
    PlacedAbout neither (nullptr, {});
    image = ButtonPainting::paint (neither.page, juce::Colours::black);
    EXPECT_EQ (ButtonPainting::countNear (image, { 403, 0, 53, 53 }, juce::Colours::lime, 30), 0);
    EXPECT_EQ (neither.about.getProductLabel().getBounds(), juce::Rectangle<int> (0, 53, 860, 37));
}

TEST (AboutOverlay, AnUnreadableLogoDocumentLeavesAnEmptyLogoButton)
{
    // Valid XML that is not SVG; the assertion makes sure the parse itself worked, so the test
    // exercises the overlay rather than a null pointer.
    const auto notSvg = juce::parseXML ("<html><body/></html>");
    ASSERT_NE (notSvg, nullptr);
    PlacedAbout placed (notSvg.get(), greenImage());
    // Because a document was given, the logo button is still chosen over the image, and it paints
    // nothing: the square has no lime pixels.
    EXPECT_TRUE (placed.about.getTopGroup().isParentOf (&placed.about.getLogoButton()));
    const auto image = ButtonPainting::paint (placed.page, juce::Colours::black);
    EXPECT_EQ (ButtonPainting::countNear (image, { 403, 0, 53, 53 }, juce::Colours::lime, 30), 0);
}

TEST (AboutOverlay, PressesAnywhereButTheLinkLeaveItOpen)
{
    PlacedAbout placed (nullptr, greenImage());
    auto& about = placed.about;
    // The points hit the top-left corner, the logo, the name, the version, the open box and its
    // right edge; none lies in the link's band from y 271.
    for (const auto point : { juce::Point<int> (2, 2), { 430, 20 }, { 430, 70 }, { 430, 90 }, { 100, 200 }, { 857, 250 } })
    {
        // clickAt returns the component that takes the press; only when that is the overlay itself
        // is its mouseDown called by hand below.
        auto* target = clickAt (placed.page, point);
        ASSERT_NE (target, nullptr);
        EXPECT_NE (target, &about.getLinkButton());
        // The overlay's own handler hears the presses on its plain area.
        if (target == &about)
            about.mouseDown (ButtonPainting::mouseEventAt (about, point.toFloat()));
        EXPECT_TRUE (about.isVisible()) << point.toString();
    }
}

TEST (AboutOverlay, ZeroAndTinySizesLayOutWithoutFailing)
{
    // Width 3 with heights from 0 upward pushes every computed size toward zero; the checks only
    // ask that the font height stays at least 0.1, the logo width is not negative and painting
    // completes.
    for (const auto height : { 0, 1, 9, 40 })
    {
        PlacedAbout placed (nullptr, greenImage(), 3, height);
        EXPECT_GE (placed.about.getProductLabel().getFont().getHeight(), 0.1f);
        EXPECT_GE (placed.about.getLogoImage().getWidth(), 0);
        ButtonPainting::paint (placed.page);
    }
}
