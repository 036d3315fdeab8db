/*
 * Paints buttons with the preset and app-name looks through the ButtonPainting helpers, then reads
 * single pixels or counts near-matching pixels in the image to check fills per mouse state,
 * outlines, darkening when disabled, fallback colours, fonts, the toggle pill and tiny sizes. Each
 * colour id gets its own distinct colour, so a pixel shows which id painted it. prepare sizes a
 * button and gives it a look, putInto puts it into a mouse state, and paint renders it to an image
 * for those checks.
 */
#include "ButtonPainting.h"

#include "ui/look/AppNameButtonLookAndFeel.h"
#include "ui/look/PresetButtonLookAndFeel.h"
#include "ui/look/UIColours.h"
#include "ui/look/UIFonts.h"

#include <gtest/gtest.h>

using namespace ButtonPainting;

namespace
{
// Five colours that differ in every channel, so no two ids can be confused in a pixel check.
const juce::Colour transparent = juce::Colours::transparentBlack;
const juce::Colour fill { 0xff203040 };
const juce::Colour fillOn { 0xffa0b0c0 };
const juce::Colour textOn { 0xffff8000 };
const juce::Colour textOff { 0xff10e010 };

// Sets the four colour ids on the button itself. UnsetColourIdsFallBackToTheLooksDefaults skips
// this call so that the look's own colours show instead.
void colourIn (juce::Button& button)
{
    button.setColour (juce::TextButton::buttonColourId, fill);
    button.setColour (juce::TextButton::buttonOnColourId, fillOn);
    button.setColour (juce::TextButton::textColourOnId, textOn);
    button.setColour (juce::TextButton::textColourOffId, textOff);
}

// Each test gets a fresh look, so colours set on it in one test do not carry into the next.
class PresetButtonLookTest : public testing::Test
{
protected:
    PresetButtonLookAndFeel look;
};

// Highlighting moves red, green and blue 8 % of the way to white:
// 0x20 -> 0x30, 0x30 -> 0x3f, 0x40 -> 0x4e.
TEST_F (PresetButtonLookTest, TextButtonFillAndOutlineComeFromItsColourIds)
{
    // Pressed draws the on fill directly, with no highlight; hover highlights the normal fill.
    struct Case
    {
        MouseState state;
        juce::uint32 fill;
    };
    const Case cases[] = {
        { MouseState::normal, 0xff203040 },
        { MouseState::hover, 0xff303f4e },
        { MouseState::pressed, 0xffa0b0c0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (nameOf (c.state));
        juce::TextButton button;
        prepare (button, look, 160, 40);
        colourIn (button);
        putInto (button, c.state);
        const auto image = paint (button);
        // (80, 20) is the centre of the 160 x 40 button, well clear of the outline and the
        // corners.
        EXPECT_TRUE (pixelIs (image, { 80, 20 }, juce::Colour (c.fill)));
        // The outline is 2 pixels wide, centred on the edge.
        EXPECT_TRUE (pixelIs (image, { 80, 0 }, textOn));
        EXPECT_TRUE (pixelIs (image, { 0, 20 }, textOn));
        // Corner size 10 (a quarter of the height).
        EXPECT_TRUE (pixelIs (image, { 0, 0 }, transparent));
    }
}

// The button is disabled in two ways, by its own flag and by a disabled parent. Both must paint
// the same result.
TEST_F (PresetButtonLookTest, DisabledButtonDarkensOnlyItsOutline)
{
    // textOn darkened by 0.4: 0xff -> 0xb6, 0x80 -> 0x5b.
    const juce::Colour darkened { 0xffb65b00 };

    juce::TextButton ownFlag;
    prepare (ownFlag, look, 160, 40);
    colourIn (ownFlag);
    ownFlag.setEnabled (false);

    // The button is added before the parent is disabled. A JUCE component reports itself disabled
    // when any parent is disabled, so its own flag stays on.
    juce::Component parent;
    juce::TextButton inDisabledParent;
    prepare (inDisabledParent, look, 160, 40);
    colourIn (inDisabledParent);
    parent.addAndMakeVisible (inDisabledParent);
    parent.setEnabled (false);

    for (auto* button : { &ownFlag, &inDisabledParent })
    {
        const auto image = paint (*button);
        // The fill keeps its normal colour; only the outline at the top edge changes.
        EXPECT_TRUE (pixelIs (image, { 80, 20 }, fill));
        EXPECT_TRUE (pixelIs (image, { 80, 0 }, darkened));
    }
}

// No colour is set on the button, so the fill and outline come from the colours set on the look.
TEST_F (PresetButtonLookTest, UnsetColourIdsFallBackToTheLooksDefaults)
{
    look.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff405060));
    look.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff00ff00));
    juce::TextButton button;
    prepare (button, look, 160, 40);
    const auto image = paint (button);
    EXPECT_TRUE (pixelIs (image, { 80, 20 }, juce::Colour (0xff405060)));
    EXPECT_TRUE (pixelIs (image, { 80, 0 }, juce::Colour (0xff00ff00)));
}

// The font heights are fixed fractions of the heights they are given: 35 for a 50-pixel button is
// 0.7, and 24 for a 30-pixel label is 0.8.
TEST_F (PresetButtonLookTest, TextButtonTextIsJucesInTheEmbeddedFont)
{
    juce::TextButton button;
    prepare (button, look, 200, 50, "LOAD");
    colourIn (button);
    const auto font = look.getTextButtonFont (button, 50);
    EXPECT_FLOAT_EQ (font.getHeight(), 35.0f);
    EXPECT_EQ (font.getTypefaceName(), getEmbeddedFont().getTypefaceName());

    const auto image = paint (button);
    // The button is off, so its text uses textOff. More than 30 pixels within 10 of that colour in
    // the middle region show the text was drawn there.
    EXPECT_GT (countNear (image, { 40, 5, 120, 40 }, textOff, 10), 30);

    juce::Label label;
    label.setBounds (0, 0, 100, 30);
    const auto labelFont = look.getLabelFont (label);
    EXPECT_FLOAT_EQ (labelFont.getHeight(), 24.0f);
    EXPECT_EQ (labelFont.getTypefaceName(), getEmbeddedFont().getTypefaceName());
}

TEST_F (PresetButtonLookTest, ToggleIsAPillInsideAMarginWithWhiteText)
{
    // At a scale of 3 the thin outline is wide enough to sample on a single row.
    const ScopedScale scale (3.0f);
    juce::ToggleButton button;
    prepare (button, look, 300, 100, "HM");
    colourIn (button);

    auto image = paint (button);
    // Inner area (2, 1, 296, 98); the outline is 0.04 x 98 wide, centred on it.
    EXPECT_TRUE (pixelIs (image, { 150, 1 }, textOff));
    EXPECT_TRUE (pixelIs (image, { 70, 50 }, fill));
    EXPECT_TRUE (pixelIs (image, { 2, 2 }, transparent));
    // The label text is white whatever colours are set, which colourIn cannot produce.
    EXPECT_GT (countNear (image, { 100, 20, 100, 60 }, juce::Colours::white, 4), 50);

    putInto (button, MouseState::hover);
    // Hover highlights the toggle's fill the same way as a text button: 0xff203040 becomes
    // 0xff303f4e.
    EXPECT_TRUE (pixelIs (paint (button), { 70, 50 }, juce::Colour (0xff303f4e)));

    button.setToggleState (true, juce::dontSendNotification);
    putInto (button, MouseState::normal);
    image = paint (button);
    EXPECT_TRUE (pixelIs (image, { 70, 50 }, fillOn));

    // A fully transparent black text colour turns the outline off.
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0x00000000));
    image = paint (button);
    // With the outline off, the fill reaches row 1 and row 0 stays empty.
    EXPECT_TRUE (pixelIs (image, { 150, 1 }, fillOn));
    EXPECT_TRUE (pixelIs (image, { 150, 0 }, transparent));
}

// At 4 pixels wide, with the outline switched off by a transparent colour, none of the 4 x 40 =
// 160 pixels is painted.
TEST_F (PresetButtonLookTest, ToggleToFourPixelsWideDrawsNoPill)
{
    juce::ToggleButton button;
    prepare (button, look, 4, 40);
    colourIn (button);
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0x00000000));
    const auto image = paint (button);
    EXPECT_EQ (countNear (image, image.getBounds(), transparent, 0), 4 * 40);
}

TEST (AppNameButtonLook, NameInWhiteAboveTheVersionInTheAccent)
{
    // The version string comes from a static function, so it can be checked without painting.
    EXPECT_EQ (AppNameButtonLookAndFeel::versionText(), "v1.2.2");

    AppNameButtonLookAndFeel look;
    juce::TextButton button;
    prepare (button, look, 400, 64);
    // Red is set as the text colour but must not appear anywhere, even at a tolerance of 60: the
    // look picks its own colours for the name and the version.
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::red);
    const auto image = paint (button);

    // rowsHolding gives the range of image rows holding the colour; the name is white and the
    // version uses the accent colour.
    const auto name = rowsHolding (image, juce::Colours::white, 10);
    const auto version = rowsHolding (image, UIColours::accent, 10);
    ASSERT_FALSE (name.isEmpty());
    ASSERT_FALSE (version.isEmpty());
    // Name from the top of the inner area, version ending at its bottom.
    EXPECT_LE (name.getStart(), 10);
    // For a 64-pixel button the version ends between rows 52 and 62, at the bottom of the inner
    // area.
    EXPECT_GE (version.getEnd(), 52);
    EXPECT_LE (version.getEnd(), 62);
    EXPECT_LT (name.getStart(), version.getStart());
    // Both left-aligned; the version is far shorter than the name.
    EXPECT_GT (countNear (image, { 2, 0, 20, 64 }, juce::Colours::white, 10), 0);
    EXPECT_GT (countNear (image, { 2, 0, 20, 64 }, UIColours::accent, 10), 0);
    // There is no accent colour right of x = 120, but there is white: the version is short, while
    // the name reaches across.
    EXPECT_EQ (countNear (image, { 120, 0, 280, 64 }, UIColours::accent, 10), 0);
    EXPECT_GT (countNear (image, { 120, 0, 280, 64 }, juce::Colours::white, 10), 0);
    EXPECT_EQ (countNear (image, image.getBounds(), juce::Colours::red, 60), 0);
}

TEST (AppNameButtonLook, TinyButtonsPaintWithoutFault)
{
    AppNameButtonLookAndFeel look;
    // Sizes 0 and 1, and the sizes on either side of 4, must paint without failing. A size of 0
    // still gives a one-pixel-wide image, as the jmax shows.
    for (const auto size : { 0, 1, 4, 5 })
    {
        juce::TextButton button;
        prepare (button, look, size, size);
        EXPECT_EQ (paint (button).getWidth(), juce::jmax (1, size));
    }
}
} // namespace
