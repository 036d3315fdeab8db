/*
 * Paints buttons drawn by ButtonLookAndFeel into images and checks chosen pixels, so that each
 * test pins one drawing rule of the look. The fixture gives every TEST_F a fresh default look.
 * ScopedScale sets the UI scale, so the coordinates in the cases hold only at the scale their test
 * sets. Pixel checks allow a small colour tolerance, except where a test needs a pixel to be
 * exactly empty or exactly filled and passes zero.
 */
#include "ButtonPainting.h"

#include "ui/look/ButtonLookAndFeel.h"
#include "ui/look/NamedToggleIcon.h"
#include "ui/look/UIColours.h"
#include "ui/look/UIFonts.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ButtonPainting;

namespace
{
const juce::Colour transparent = juce::Colours::transparentBlack;
const juce::Colour white = juce::Colours::white;
// The look's default accent, as the cases below expect it.
const juce::Colour accent { 0xff00b8f8 };

// gtest makes a new fixture for every test, so settings changed on look in one test never carry
// into the next.
class ButtonLookTest : public testing::Test
{
protected:
    ButtonLookAndFeel look;
};

// The accent's red, green and blue move 40 % of the way to white while the
// pointer is over a push button; pressed, the button is white.
TEST_F (ButtonLookTest, PushButtonPillFollowsTheMouseState)
{
    struct Case
    {
        MouseState state;
        bool dimmed;
        juce::uint32 fill;
    };
    // The dimmed rows keep each colour's red, green and blue and drop alpha to 0x66; pressed is
    // white in both.
    const Case cases[] = {
        { MouseState::normal, false, 0xff00b8f8 },
        { MouseState::hover, false, 0xff48ccfa },
        { MouseState::pressed, false, 0xffffffff },
        { MouseState::normal, true, 0x6600b8f8 },
        { MouseState::hover, true, 0x6648ccfa },
        { MouseState::pressed, true, 0x66ffffff },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (nameOf (c.state)) + (c.dimmed ? " dimmed" : ""));
        look.dimmed = c.dimmed;
        juce::TextButton button;
        prepare (button, look, 120, 40);
        // A red button colour is set to show that the look ignores it and draws its own fill.
        button.setColour (juce::TextButton::buttonColourId, juce::Colours::red);
        putInto (button, c.state);
        const auto image = paint (button);

        // The centre, the middle of the top edge and a point 20 pixels in from the left all lie in
        // the pill, so the fill spans the full height.
        EXPECT_TRUE (pixelIs (image, { 60, 20 }, juce::Colour (c.fill)));
        EXPECT_TRUE (pixelIs (image, { 60, 0 }, juce::Colour (c.fill)));
        EXPECT_TRUE (pixelIs (image, { 20, 20 }, juce::Colour (c.fill)));
        // A pill: the corners stay empty.
        EXPECT_TRUE (pixelIs (image, { 0, 0 }, transparent));
        EXPECT_TRUE (pixelIs (image, { 119, 39 }, transparent));
    }
}

TEST_F (ButtonLookTest, PushButtonTextIsBlackInACentredBand)
{
    // At scale 2 the font is over 30 pixels tall, which is big enough for the band checks to mean
    // something.
    const ScopedScale scale (2.0f);
    juce::TextButton button;
    prepare (button, look, 200, 100, "HM");
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::red);
    const auto image = paint (button);

    // The band is as high as the scaled font, centred on the button.
    const auto fontHeight = getScaledFont().getHeight();
    ASSERT_GT (fontHeight, 30.0f);
    // The band starts at half the button height, 50, minus half the font height. The found ink
    // must lie inside it, with one pixel allowed at the bottom.
    const auto bandTop = static_cast<int> (50.0f - fontHeight / 2.0f);
    const auto ink = rowsHolding (image, juce::Colours::black, 40);
    ASSERT_FALSE (ink.isEmpty());
    EXPECT_GE (ink.getStart(), bandTop);
    EXPECT_LE (ink.getEnd(), bandTop + static_cast<int> (fontHeight) + 1);
    // More than 50 black pixels in the middle of the band show that text is drawn, and no pixel
    // near red shows that the text colour set on the button is ignored.
    EXPECT_GT (countNear (image, { 60, bandTop, 80, static_cast<int> (fontHeight) }, juce::Colours::black), 50);
    EXPECT_EQ (countNear (image, image.getBounds(), juce::Colours::red, 60), 0);
}

TEST_F (ButtonLookTest, SmallTextOnAPushButtonIsNineTenthsOfItsHeight)
{
    juce::TextButton button;
    prepare (button, look, 200, 50, "HM");
    // Without smallText the font height is the scaled font's height; with smallText it is nine
    // tenths of the 50-pixel button, 45.
    EXPECT_FLOAT_EQ (look.getTextButtonFont (button, 50).getHeight(), getScaledFont().getHeight());

    look.smallText = true;
    EXPECT_FLOAT_EQ (look.getTextButtonFont (button, 50).getHeight(), 45.0f);
    const auto ink = rowsHolding (paint (button), juce::Colours::black, 40);
    // Capitals of a 45-pixel Oswald font are well over 20 pixels tall and stay
    // inside the band of 0.8 x the height.
    EXPECT_GT (ink.getLength(), 20);
    // A band of 0.8 x 50 = 40 centred in 50 runs from 5 to 45; the end check allows one more row.
    EXPECT_GE (ink.getStart(), 5);
    EXPECT_LE (ink.getEnd(), 46);
}

// The text of a toggle is drawn in the colour the background leaves behind.
TEST_F (ButtonLookTest, ToggleTextAndBoxColours)
{
    struct Case
    {
        const char* name;
        bool on;
        bool custom;
        bool dimmed;
        juce::uint32 box; // inside the box, off the text
        juce::uint32 edge; // the box's left edge
        juce::uint32 text;
    };
    // In the custom rows the off edge shows offFillColour while the inside stays empty, and the
    // text takes the on or off text colour. In the default rows the on text is black on the accent
    // and the off text is accent on nothing. Dimmed rows drop the box's alpha to 0x66, but the
    // custom on text stays opaque.
    const Case cases[] = {
        { "on", true, false, false, 0xff00b8f8, 0xff00b8f8, 0xff000000 },
        { "off", false, false, false, 0x00000000, 0xff00b8f8, 0xff00b8f8 },
        { "custom on", true, true, false, 0xffeee2df, 0xffeee2df, 0xff1d1d1d },
        { "custom off", false, true, false, 0x00000000, 0xff00ff00, 0xffffffff },
        { "dimmed off", false, false, true, 0x00000000, 0x6600b8f8, 0x6600b8f8 },
        { "dimmed custom on", true, true, true, 0x66eee2df, 0x66eee2df, 0xff1d1d1d },
    };
    const ScopedScale scale (3.0f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new look for each row, so custom and dimmed settings don't leak between rows.
        ButtonLookAndFeel caseLook;
        caseLook.useCustomColours = c.custom;
        caseLook.dimmed = c.dimmed;
        caseLook.onTextColour = 0xff1d1d1d;
        caseLook.offTextColour = 0xffffffff;
        caseLook.onFillColour = 0xffeee2df;
        caseLook.offFillColour = 0xff00ff00;
        // At scale 3 in a 240 x 100 toggle, (10, 50) lies in the box but left of the text, and (0,
        // 50) and (120, 0) lie on its left and top edges.
        const auto image = paintNew (caseLook, 240, 100, "HM", c.on);

        EXPECT_TRUE (pixelIs (image, { 10, 50 }, juce::Colour (c.box)));
        EXPECT_TRUE (pixelIs (image, { 0, 50 }, juce::Colour (c.edge)));
        EXPECT_TRUE (pixelIs (image, { 120, 0 }, juce::Colour (c.edge)));
        // The glyph area is counted with tolerance 4 and needs only more than 50 matches, since
        // antialiased edges blend colours.
        EXPECT_GT (countNear (image, { 90, 20, 60, 60 }, juce::Colour (c.text), 4), 50);
    }
}

TEST_F (ButtonLookTest, ToggleTextDefaultsReplacementsAndLengthLimit)
{
    const auto render = [] (ButtonLookAndFeel& withLook, const juce::String& text, bool on)
    { return paintNew (withLook, 150, 40, text, on); };

    // Empty text stands for the look's on or off text: ON and OFF by default, or onText and
    // offText when they are set.
    EXPECT_TRUE (sameImages (render (look, {}, true), render (look, "ON", true)));
    EXPECT_TRUE (sameImages (render (look, {}, false), render (look, "OFF", false)));
    // A text that doesn't match must paint differently, so the equal comparisons are not trivially
    // true.
    EXPECT_FALSE (sameImages (render (look, {}, true), render (look, "OFF", true)));

    ButtonLookAndFeel renamed;
    renamed.onText = "3D";
    renamed.offText = "2D";
    EXPECT_TRUE (sameImages (render (renamed, {}, true), render (look, "3D", true)));
    EXPECT_TRUE (sameImages (render (renamed, {}, false), render (look, "2D", false)));

    ButtonLookAndFeel limited;
    limited.maxTextLength = 3;
    // maxTextLength 3 keeps the first three characters; 0 sets no limit.
    EXPECT_TRUE (sameImages (render (limited, "SNAP OFF", false), render (look, "SNA", false)));
    // Characters, not bytes: a two-byte letter counts once.
    EXPECT_TRUE (sameImages (render (limited, juce::String::fromUTF8 (u8"\u00c9TAT"), true), render (look, juce::String::fromUTF8 (u8"\u00c9TA"), true)));
    limited.maxTextLength = 0;
    EXPECT_TRUE (sameImages (render (limited, "SNAP OFF", false), render (look, "SNAP OFF", false)));
}

TEST_F (ButtonLookTest, ToggleIgnoresTheMouseState)
{
    juce::ToggleButton button;
    // Hover and pressed come from mouse events, and the toggle must paint the same as when
    // untouched, unlike the push button.
    prepare (button, look, 150, 40, "SYNC");
    const auto normal = paint (button);
    for (const auto state : { MouseState::hover, MouseState::pressed })
    {
        putInto (button, state);
        EXPECT_TRUE (sameImages (paint (button), normal)) << nameOf (state);
    }
}

TEST_F (ButtonLookTest, DarkFillWhenOffIsAFaintVerticalGradient)
{
    struct Case
    {
        bool custom;
        juce::uint32 top;
        juce::uint32 bottom;
    };
    // By default the off fill colour is black, so the gradient is a faint black.
    const Case cases[] = { { false, 0x33000000, 0x33000000 }, { true, 0x33004963, 0x3300b8f8 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.custom ? "custom" : "default");
        look.darkFillWhenOff = true;
        look.useCustomColours = c.custom;
        // Custom: the gradient runs from a darker top to offFillColour at the bottom, both at
        // alpha 0x33; the bottom check allows 8 where the top allows 5.
        look.offFillColour = c.custom ? 0xff00b8f8 : 0xff000000;
        // A space is used because empty text would be replaced by the default OFF text.
        const auto image = paintNew (look, 100, 200, " ");
        EXPECT_TRUE (pixelIs (image, { 50, 2 }, juce::Colour (c.top), 5));
        EXPECT_TRUE (pixelIs (image, { 50, 197 }, juce::Colour (c.bottom), 8));
    }
}

TEST_F (ButtonLookTest, SquareToggleBoxIsCentredAndOutlineCanBeOff)
{
    const ScopedScale scale (3.0f);
    // The square box in a 200 x 100 button is 100 x 100 and centred, from x 50 to 150. Points 5
    // pixels either side of each vertical edge show this.
    look.square = true;
    auto image = paintNew (look, 200, 100, " ", true);
    EXPECT_TRUE (pixelIs (image, { 45, 50 }, transparent));
    EXPECT_TRUE (pixelIs (image, { 55, 50 }, accent));
    EXPECT_TRUE (pixelIs (image, { 145, 50 }, accent));
    EXPECT_TRUE (pixelIs (image, { 155, 50 }, transparent));

    // Off, only the outline is drawn, so the box's middle is empty.
    image = paintNew (look, 200, 100, " ", false);
    EXPECT_TRUE (pixelIs (image, { 50, 50 }, accent));
    EXPECT_TRUE (pixelIs (image, { 100, 50 }, transparent));

    look.outline = false;
    image = paintNew (look, 200, 100, " ", false);
    // With the outline off too, every one of the 200 x 100 pixels must be exactly transparent.
    EXPECT_EQ (countNear (image, image.getBounds(), transparent, 0), 200 * 100);
}

TEST_F (ButtonLookTest, PowerSymbolIgnoresDimmingAndFadesWhenOff)
{
    const ScopedScale scale (3.0f);
    // led and drawIcon draw a power symbol. dimmed is set to show that it leaves the on colour
    // untouched, while off drops alpha to 0x66.
    look.led = true;
    look.drawIcon = true;
    look.dimmed = true;
    juce::ToggleButton button;
    prepare (button, look, 100, 100, "sin");

    // The box is 60 x 60 in the middle: the stem runs from the centre up to
    // its top, the arc leaves a gap around twelve o'clock.
    for (const auto on : { true, false })
    {
        SCOPED_TRACE (on ? "on" : "off");
        button.setToggleState (on, juce::dontSendNotification);
        const auto image = paint (button);
        const auto colour = on ? accent : accent.withAlpha (static_cast<juce::uint8> (0x66));
        // These points hit the stem and the arc's bottom, right and left sides. (60, 22) lies in
        // the top gap, (50, 60) below the stem's lower end, and (3, 3) outside the box.
        EXPECT_TRUE (pixelIs (image, { 50, 35 }, colour));
        EXPECT_TRUE (pixelIs (image, { 50, 79 }, colour));
        EXPECT_TRUE (pixelIs (image, { 79, 50 }, colour));
        EXPECT_TRUE (pixelIs (image, { 20, 50 }, colour));
        EXPECT_TRUE (pixelIs (image, { 60, 22 }, transparent));
        EXPECT_TRUE (pixelIs (image, { 50, 60 }, transparent));
        EXPECT_TRUE (pixelIs (image, { 3, 3 }, transparent));
        // No named icon in place of the power symbol.
        EXPECT_EQ (countNear (image, image.getBounds(), white, 10), 0);
    }
}

TEST_F (ButtonLookTest, RecordStyleShowsRecordWhenOffAndStopWhenOn)
{
    const ScopedScale scale (2.0f);
    look.recordStyle = true;
    look.drawIcon = true;
    juce::ToggleButton button;
    prepare (button, look, 160, 100);

    // Box: 50 x 50 at (55, 25); the ring sits 4 line widths outside it.
    const auto ringY = 25.0f - 4.0f * scaledLineWidth();
    const juce::Colour red { 0xffff0000 };

    // Off: red at the centre and near the box's top at y 28, empty at y 22 above it.
    const auto off = paint (button);
    EXPECT_TRUE (pixelIs (off, { 80, ringY }, UIColours::light));
    EXPECT_TRUE (pixelIs (off, { 80, 50 }, red));
    EXPECT_TRUE (pixelIs (off, { 80, 28 }, red));
    EXPECT_TRUE (pixelIs (off, { 80, 22 }, transparent));

    button.setToggleState (true, juce::dontSendNotification);
    // On: the red shape is smaller. (66, 50) is red, and (62, 50) and (80, 33) are empty.
    const auto on = paint (button);
    EXPECT_TRUE (pixelIs (on, { 80, ringY }, UIColours::light));
    EXPECT_TRUE (pixelIs (on, { 80, 50 }, red));
    EXPECT_TRUE (pixelIs (on, { 66, 50 }, red));
    EXPECT_TRUE (pixelIs (on, { 80, 33 }, transparent));
    EXPECT_TRUE (pixelIs (on, { 62, 50 }, transparent));
    EXPECT_TRUE (pixelIs (on, { 5, 5 }, transparent));
}

// Points on and off each named icon in a 160 x 100 button with the outline
// off: L = 24, R = 136, W = 112, MX = 80, T = 25, B = 75, M = 50, P = 37.5.
struct IconCase
{
    const char* name;
    std::vector<juce::Point<float>> on;
    std::vector<juce::Point<float>> off;
};

std::vector<IconCase> iconCases()
{
    return {
        { "sin", { { 51.6f, 25.0f }, { 107.0f, 74.5f }, { 79.3f, 50.0f } }, { { 51.6f, 74.5f }, { 107.0f, 25.0f } } },
        { "tri", { { 38.0f, 37.5f }, { 80.0f, 50.0f }, { 122.0f, 62.5f } }, { { 80.0f, 25.0f }, { 80.0f, 74.0f } } },
        { "saw", { { 80.0f, 50.0f }, { 135.5f, 60.0f } }, { { 80.0f, 74.0f }, { 30.0f, 28.0f } } },
        { "isaw", { { 80.0f, 50.0f }, { 135.5f, 40.0f } }, { { 80.0f, 26.0f }, { 30.0f, 72.0f } } },
        { "sqr", { { 24.0f, 37.5f }, { 52.0f, 25.0f }, { 80.0f, 50.0f }, { 108.0f, 74.5f } }, { { 52.0f, 74.5f }, { 108.0f, 25.0f } } },
        { "rand", { { 33.0f, 55.0f }, { 51.0f, 38.0f }, { 70.0f, 70.0f }, { 89.0f, 59.0f }, { 107.5f, 30.0f }, { 126.0f, 48.0f } }, { { 33.0f, 30.0f }, { 107.5f, 48.0f } } },
        { "lowpass", { { 46.4f, 37.5f }, { 102.0f, 28.1f } }, { { 46.4f, 74.0f }, { 120.0f, 37.5f } } },
        { "hipass", { { 113.6f, 37.5f } }, { { 113.6f, 74.0f }, { 30.0f, 37.5f } } },
        { "bandpass", { { 35.2f, 75.0f }, { 80.0f, 31.9f }, { 124.8f, 75.0f } }, { { 80.0f, 74.0f }, { 35.2f, 40.0f } } },
        { "notch", { { 35.2f, 37.5f }, { 80.0f, 71.25f }, { 124.8f, 37.5f } }, { { 80.0f, 37.5f } } },
        { "lowshelf", { { 35.2f, 57.5f }, { 130.0f, 37.5f } }, { { 35.2f, 37.5f }, { 130.0f, 57.5f } } },
        { "stop", { { 35.2f, 25.0f }, { 46.4f, 50.0f }, { 80.0f, 75.0f }, { 113.6f, 50.0f } }, { { 80.0f, 26.0f }, { 35.2f, 74.0f } } },
        { "rampUpAndDown", { { 57.6f, 50.0f }, { 80.0f, 75.0f }, { 102.4f, 50.0f } }, { { 46.4f, 50.0f }, { 113.6f, 50.0f } } },
        { "rampDown", { { 63.2f, 50.0f }, { 113.6f, 50.0f } }, { { 46.4f, 50.0f }, { 96.8f, 50.0f } } },
        { "rampUp", { { 46.4f, 50.0f }, { 96.8f, 50.0f } }, { { 113.6f, 50.0f }, { 63.2f, 50.0f } } },
        { "serial", { { 120.0f, 50.0f }, { 108.0f, 58.0f }, { 38.0f, 68.75f }, { 38.0f, 31.25f } }, { { 38.0f, 50.0f }, { 80.0f, 70.0f } } },
        { "parallel2", { { 122.0f, 50.0f }, { 80.0f, 70.5f }, { 33.0f, 68.75f }, { 33.0f, 56.25f }, { 33.0f, 43.75f }, { 33.0f, 31.25f } }, { { 33.0f, 62.5f }, { 80.0f, 50.0f } } },
        { "parallel4", { { 122.0f, 50.0f }, { 52.0f, 50.0f }, { 30.0f, 68.75f }, { 30.0f, 31.25f } }, { { 30.0f, 62.5f }, { 100.0f, 70.0f } } },
        { "forward", { { 80.0f, 50.0f }, { 135.5f, 30.0f }, { 125.0f, 55.0f } }, { { 80.0f, 60.0f }, { 60.0f, 40.0f } } },
        { "forward/forward", { { 80.0f, 30.0f }, { 80.0f, 70.0f }, { 122.0f, 38.0f }, { 122.0f, 62.0f } }, { { 80.0f, 50.0f }, { 36.0f, 78.0f } } },
        { "forward/backward", { { 80.0f, 30.0f }, { 80.0f, 70.0f }, { 122.0f, 38.0f }, { 36.0f, 78.0f } }, { { 80.0f, 50.0f }, { 122.0f, 78.0f } } },
    };
}

TEST_F (ButtonLookTest, NamedIconsAreDrawnWhiteWhereTheirGeometryLies)
{
    const ScopedScale scale (3.0f);
    look.drawIcon = true;
    look.outline = false;

    const auto cases = iconCases();
    // One case for each name NamedToggleIcon lists, so a name added without points makes this
    // fail.
    ASSERT_EQ (static_cast<int> (cases.size()), NamedToggleIcon::names().size());
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // paintNew draws the toggle off, and the outline is off, so off points must be exactly
        // transparent (tolerance 0) while on points allow 6 for antialiasing.
        const auto image = paintNew (look, 160, 100, c.name);
        for (const auto point : c.on)
            EXPECT_TRUE (pixelIs (image, point, white, 6));
        for (const auto point : c.off)
            EXPECT_TRUE (pixelIs (image, point, transparent, 0));
    }
}

TEST_F (ButtonLookTest, NamedIconsDimAndDrawOverTheOnFill)
{
    const ScopedScale scale (3.0f);
    look.drawIcon = true;
    juce::ToggleButton button;
    prepare (button, look, 160, 100, "forward");
    button.setToggleState (true, juce::dontSendNotification);

    // On, the white icon is drawn over the accent fill: a point on it is white, a point beside it
    // stays accent.
    auto image = paint (button);
    EXPECT_TRUE (pixelIs (image, { 80, 50 }, white));
    EXPECT_TRUE (pixelIs (image, { 80, 60 }, accent));

    look.dimmed = true;
    look.outline = false;
    button.setToggleState (false, juce::dontSendNotification);
    image = paint (button);
    // Dimmed and off, the icon itself drops to alpha 0x66.
    EXPECT_TRUE (pixelIs (image, { 80, 50 }, white.withAlpha (static_cast<juce::uint8> (0x66))));
    EXPECT_TRUE (pixelIs (image, { 125, 55 }, white.withAlpha (static_cast<juce::uint8> (0x66))));
}

TEST_F (ButtonLookTest, UnlistedNamesDrawOnlyTheBackground)
{
    const ScopedScale scale (3.0f);
    look.drawIcon = true;
    // Names must match exactly: other case, a longer name, an empty name or a trailing slash draw
    // neither an icon nor text, so every pixel is the on fill.
    for (const auto* name : { "Sin", "triangle", "", "forward/" })
    {
        SCOPED_TRACE (name);
        const auto image = paintNew (look, 160, 100, name, true);
        EXPECT_EQ (countNear (image, image.getBounds(), accent, 0), 160 * 100);
    }
}

TEST_F (ButtonLookTest, SquareIconsStartAtTheButtonsCornerNotTheBoxes)
{
    const ScopedScale scale (3.0f);
    look.drawIcon = true;
    look.square = true;
    const auto image = paintNew (look, 200, 100, "saw", true);

    // The box spans x 50..150, the icon is laid out for 100 x 100 from x 0:
    // its right-hand vertical lies at x 85, not 135.
    EXPECT_TRUE (pixelIs (image, { 85, 60 }, white));
    EXPECT_TRUE (pixelIs (image, { 135, 60 }, accent));
    EXPECT_TRUE (pixelIs (image, { 20, 60 }, transparent, 0));
}

TEST_F (ButtonLookTest, DegenerateSizesPaintWithoutFault)
{
    // Zero, one-pixel and very thin sizes, each with no icon, named icons, LED and record modes
    // and smallText. Painting must finish, and paint makes the image at least 1 x 1.
    const juce::Point<int> sizes[] = { { 0, 0 }, { 1, 1 }, { 3, 200 }, { 300, 2 } };
    for (const auto size : sizes)
    {
        for (const auto* name : { "", "serial", "rand", "forward/backward" })
        {
            for (const auto mode : { 0, 1, 2 })
            {
                ButtonLookAndFeel sized;
                // An empty name turns drawIcon off, so that run paints the default text instead.
                sized.drawIcon = juce::String (name).isNotEmpty();
                sized.led = mode == 1;
                sized.recordStyle = mode == 2;
                sized.smallText = true;
                juce::ToggleButton toggle;
                prepare (toggle, sized, size.x, size.y, name);
                toggle.setToggleState (true, juce::dontSendNotification);
                juce::TextButton push;
                prepare (push, sized, size.x, size.y, name);
                const auto toggleImage = paint (toggle);
                const auto pushImage = paint (push);
                EXPECT_EQ (toggleImage.getWidth(), juce::jmax (1, size.x));
                EXPECT_EQ (pushImage.getHeight(), juce::jmax (1, size.y));
            }
        }
    }
}
} // namespace

// The staircase's corners are truncated to whole pixels, so the drawing
// stays crisp: in a 160 x 100 box half the height is -50 and the levels
// give 75 - 20, 75 - 37 (37.65 truncated), and so on.
TEST (NamedToggleIconGeometry, RandomStaircaseSitsOnWholePixels)
{
    // The path's segments must start exactly on these corners, all whole pixels, and the icon must
    // have no filled shapes.
    const auto icon = NamedToggleIcon::create ("rand", 160.0f, 100.0f, 1.0f);
    ASSERT_TRUE (icon.has_value());
    const std::vector<juce::Point<float>> corners { { 24, 50 }, { 24, 55 }, { 42, 55 }, { 42, 38 }, { 61, 38 }, { 61, 70 }, { 80, 70 }, { 80, 59 }, { 98, 59 }, { 98, 30 }, { 117, 30 }, { 117, 48 }, { 136, 48 } };
    std::vector<juce::Point<float>> actual;
    // Path::Iterator gives each element's first point; a staircase of straight lines gives one per
    // corner, thirteen in all.
    for (juce::Path::Iterator it (icon->lines); it.next();)
        actual.push_back ({ it.x1, it.y1 });
    ASSERT_EQ (actual.size(), corners.size());
    for (size_t i = 0; i < corners.size(); ++i)
        EXPECT_EQ (actual[i], corners[i]) << i;
    EXPECT_TRUE (icon->shapes.isEmpty());
}
