/*
 * Draws text buttons as rounded pills and toggle buttons in a style picked by member flags. A text
 * button's pill is the accent, brighter while hovered and white while pressed, with black text in
 * a vertically centred band. A toggle is, by flag, a power symbol (led), a ring with a red dot or
 * square (recordStyle), a square box or the full button, showing a named icon or text.
 * drawToggleButton sets the base colour first, and the background fills with it and leaves behind
 * the colour the text is drawn in, so those steps must keep their order. dimmed lowers the alpha
 * of the pill, the toggle base colour and named icons.
 */
#include "ui/look/ButtonLookAndFeel.h"

#include "ui/look/NamedToggleIcon.h"
#include "ui/look/UIFonts.h"
#include "ui/look/UIScale.h"

namespace
{
// 0x66 is 102 of 255, about 40 % opacity; 0x33 is 51, about 20 %.
constexpr juce::uint8 dimmedAlpha = 0x66;
constexpr juce::uint8 darkFillAlpha = 0x33;
constexpr int maximumTextLines = 2;

juce::Colour dimmedIf (bool dimmed, juce::Colour colour)
{
    return dimmed ? colour.withAlpha (dimmedAlpha) : colour;
}

// The off state's faint fill: the colour at 40 % brightness at the top,
// itself at the bottom.
juce::ColourGradient darkFillGradient (juce::Colour colour, float height)
{
    // Each channel is scaled by 0.4 and truncated, so 200 becomes 80.
    const auto darkened = juce::Colour (static_cast<juce::uint8> (colour.getRed() * 0.4f),
                                        static_cast<juce::uint8> (colour.getGreen() * 0.4f),
                                        static_cast<juce::uint8> (colour.getBlue() * 0.4f),
                                        darkFillAlpha);
    return juce::ColourGradient::vertical (darkened, 0.0f, colour.withAlpha (darkFillAlpha), height);
}

// A text band of height bandHeight centred vertically, on whole pixels.
juce::Rectangle<int> centredTextBand (int width, float height, float bandHeight)
{
    // A 40 px button with a 16 px band gives y 12 and height 16.
    return { 0, static_cast<int> (height / 2.0f - bandHeight / 2.0f), width, static_cast<int> (bandHeight) };
}

float limitedFontHeight (float height)
{
    return juce::jlimit (0.1f, 10000.0f, height);
}
} // namespace

void ButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool highlighted, bool down)
{
    auto colour = accent;
    if (highlighted)
        colour = colour.brighter (0.4f);
    // Pressed wins over hovered: the pill turns white either way.
    if (down)
        colour = juce::Colours::white;

    const auto height = static_cast<float> (button.getHeight());
    g.setColour (dimmedIf (dimmed, colour));
    g.fillRoundedRectangle (0.0f, 0.0f, static_cast<float> (button.getWidth()), height, height / 2.0f);
}

juce::Font ButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    auto font = getScaledFont();
    if (smallText)
        font.setHeight (0.9f * static_cast<float> (buttonHeight));
    return font;
}

void ButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto height = static_cast<float> (button.getHeight());
    const auto font = getTextButtonFont (button, button.getHeight());
    // The band is the font height held to 10–80 % of the button, e.g. a 28 px font in a 30 px
    // button gives a 24 px band.
    const auto bandHeight = juce::jlimit (0.1f * height, 0.8f * height, font.getHeight());

    g.setFont (font);
    g.setColour (UIColours::black);
    g.drawFittedText (button.getButtonText(), centredTextBand (button.getWidth(), height, bandHeight), juce::Justification::centred, maximumTextLines);
}

void ButtonLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto on = button.getToggleState();
    const auto box = toggleBox (static_cast<float> (button.getWidth()), static_cast<float> (button.getHeight()));

    // Set before any drawing. drawToggleText sets no colour, so text is drawn in this colour or in
    // whatever drawToggleBackground leaves.
    g.setColour (toggleBaseColour (on));
    if (! led && ! recordStyle)
        drawToggleBackground (g, box, on, static_cast<float> (button.getHeight()));

    if (drawIcon)
        drawToggleGraphic (g, button, box, on);
    else
        drawToggleText (g, button, on);
}

juce::Colour ButtonLookAndFeel::toggleBaseColour (bool on) const
{
    const auto colour = useCustomColours ? juce::Colour (on ? onFillColour : offFillColour) : accent;
    return dimmedIf (dimmed, colour);
}

juce::Rectangle<float> ButtonLookAndFeel::toggleBox (float width, float height) const
{
    if (! led && ! recordStyle && ! square)
        return { 0.0f, 0.0f, width, height };

    // A 60 by 40 button with led gives a 24 px square at (18, 8); led and recordStyle together
    // scale the side by 0.3.
    auto side = juce::jmin (width, height);
    if (led)
        side *= 0.6f;
    if (recordStyle)
        side *= 0.5f;
    return { (width - side) / 2.0f, (height - side) / 2.0f, side, side };
}

// Leaves the graphics context's fill as the colour the text is drawn in.
void ButtonLookAndFeel::drawToggleBackground (juce::Graphics& g, juce::Rectangle<float> box, bool on, float height) const
{
    if (on)
    {
        g.fillRect (box);
        g.setColour (useCustomColours ? juce::Colour (onTextColour) : UIColours::black);
        return;
    }

    // When off, the gradient replaces the current colour, so the outline below is drawn with it,
    // and the text keeps it too unless custom colours reset it.
    if (darkFillWhenOff)
    {
        g.setGradientFill (darkFillGradient (juce::Colour (offFillColour), height));
        g.fillRect (box);
    }
    if (outline)
        g.drawRect (box, scaledHalfLineWidth());
    if (useCustomColours)
        g.setColour (juce::Colour (offTextColour));
}

void ButtonLookAndFeel::drawToggleGraphic (juce::Graphics& g, const juce::ToggleButton& button, juce::Rectangle<float> box, bool on) const
{
    if (led)
        drawPowerSymbol (g, box, on);
    else if (recordStyle)
        drawRecordSymbol (g, box, on);
    else
        drawNamedIcon (g, button.getButtonText(), box);
}

void ButtonLookAndFeel::drawPowerSymbol (juce::Graphics& g, juce::Rectangle<float> box, bool on) const
{
    juce::Path symbol;
    symbol.startNewSubPath (box.getCentre());
    symbol.lineTo (box.getCentreX(), box.getY());
    // JUCE measures angles clockwise from 12 o'clock, so the arc from 0.2π to 1.8π leaves a gap at
    // the top for the vertical line. Passing true starts the arc as its own sub-path.
    symbol.addArc (box.getX(), box.getY(), box.getWidth(), box.getHeight(), 0.2f * juce::MathConstants<float>::pi, 1.8f * juce::MathConstants<float>::pi, true);

    g.setColour (on ? accent : accent.withAlpha (dimmedAlpha));
    g.strokePath (symbol, juce::PathStrokeType (1.5f * scaledLineWidth(), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void ButtonLookAndFeel::drawRecordSymbol (juce::Graphics& g, juce::Rectangle<float> box, bool on) const
{
    const auto lineWidth = scaledLineWidth();
    juce::Path ring;
    // The ring sits 4 line widths outside the box and is stroked 3 line widths wide.
    ring.addEllipse (box.expanded (4.0f * lineWidth));
    g.setColour (UIColours::light);
    g.strokePath (ring, juce::PathStrokeType (3.0f * lineWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    g.setColour (juce::Colour (0xffff0000));
    // On shows a rounded square inset by a fifth on each side (a 20 px box gives 12 px); off shows
    // a full circle.
    if (on)
        g.fillRoundedRectangle (box.reduced (0.2f * box.getWidth(), 0.2f * box.getHeight()), 3.0f * lineWidth);
    else
        g.fillEllipse (box);
}

// Named icons are laid out from the button's top-left corner, not the box's.
void ButtonLookAndFeel::drawNamedIcon (juce::Graphics& g, const juce::String& name, juce::Rectangle<float> box) const
{
    const auto lineWidth = scaledLineWidth();
    const auto icon = NamedToggleIcon::create (name, box.getWidth(), box.getHeight(), lineWidth);
    // Names that NamedToggleIcon does not know draw nothing.
    if (! icon.has_value())
        return;

    g.setColour (dimmedIf (dimmed, UIColours::white));
    g.strokePath (icon->lines, juce::PathStrokeType (lineWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    g.fillPath (icon->shapes);
}

void ButtonLookAndFeel::drawToggleText (juce::Graphics& g, const juce::ToggleButton& button, bool on) const
{
    const auto width = button.getWidth();
    const auto height = static_cast<float> (button.getHeight());

    auto font = getScaledFont();
    const auto bandHeight = juce::jlimit (0.1f * height, 0.9f * height, font.getHeight());
    // smallText sets the font to 60 % of the height, but the band keeps the clamped scaled-font
    // height.
    font.setHeight (limitedFontHeight (smallText ? 0.6f * height : bandHeight));

    g.setFont (font);
    g.drawFittedText (toggleText (button, on), centredTextBand (width, height, bandHeight), juce::Justification::centred, maximumTextLines);
}

juce::String ButtonLookAndFeel::toggleText (const juce::ToggleButton& button, bool on) const
{
    auto text = button.getButtonText();
    // Button text wins; only an empty one falls back to the state's onText or offText.
    if (text.isEmpty())
        text = on ? onText : offText;
    // A length of 0 or less means no limit; with 4, "Bypass" becomes "Bypa".
    if (maxTextLength > 0 && text.length() > maxTextLength)
        text = text.substring (0, maxTextLength);
    return text;
}
