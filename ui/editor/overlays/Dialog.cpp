/*
 * Paints a dimming layer over the whole dialog and a rounded box in a darkened accent around
 * contentArea, widened by a tenth of its size on each side, and hides the dialog on Escape. It
 * also keeps a hidden red reason label. Once a place label is set, showReason lays the reason over
 * that place and hides the place, and clearReason does the reverse. layoutReason must follow the
 * place's own layout.
 */
#include "ui/editor/overlays/Dialog.h"

#include "ui/look/UIColours.h"
#include "ui/look/UIFonts.h"

namespace
{
const juce::Colour dimming { 0x801d1d1d };
// The background brightened by 0.04.
const juce::Colour buttonColour { 0xff252525 };

// The accent at a third of its brightness, alpha kept.
juce::Colour boxColour()
{
    const auto accent = UIColours::accent;
    // Integer division truncates each channel, so a channel of 200 becomes 66.
    return juce::Colour (static_cast<juce::uint8> (accent.getRed() / 3),
                         static_cast<juce::uint8> (accent.getGreen() / 3),
                         static_cast<juce::uint8> (accent.getBlue() / 3),
                         accent.getAlpha());
}
} // namespace

Dialog::Dialog()
    : reasonLabel (std::make_unique<juce::Label>())
{
    reasonLabel->setColour (juce::Label::textColourId, UIColours::red);
    reasonLabel->setJustificationType (juce::Justification::centred);
    // Presses on the reason pass through it. addChildComponent below leaves it hidden until
    // showReason.
    reasonLabel->setInterceptsMouseClicks (false, false);
    addChildComponent (*reasonLabel);
}

Dialog::~Dialog() = default;

bool Dialog::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey)
        return false;

    cancel();
    return true;
}

void Dialog::cancel()
{
    setVisible (false);
}

void Dialog::cancelOnEscape (juce::TextEditor& field)
{
    field.onEscapeKey = [this]
    { cancel(); };
}

void Dialog::paint (juce::Graphics& g)
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    // Both shapes use one corner radius, 1.5 % of the height, e.g. 6 px on a 400 px dialog.
    const auto cornerSize = 0.015f * height;

    g.setColour (dimming);
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, cornerSize);

    const auto marginX = 0.1f * contentArea.getWidth();
    const auto marginY = 0.1f * contentArea.getHeight();
    // For a 200 by 100 content area the margins are 20 and 10, giving a 240 by 120 box; jmax keeps
    // the size from going negative.
    const auto boxWidth = juce::jmax (0.0f, contentArea.getWidth() + 2.0f * marginX);
    const auto boxHeight = juce::jmax (0.0f, contentArea.getHeight() + 2.0f * marginY);
    g.setColour (boxColour());
    g.fillRoundedRectangle (contentArea.getX() - marginX, contentArea.getY() - marginY, boxWidth, boxHeight, cornerSize);
}

juce::String Dialog::getReason() const
{
    // clearReason only hides the label, so any old text left in it is ignored here.
    return reasonLabel->isVisible() ? reasonLabel->getText() : juce::String();
}

void Dialog::setReasonPlace (juce::Label& label)
{
    reasonPlace = &label;
}

void Dialog::showReason (const juce::String& reason)
{
    reasonLabel->setText (reason, juce::dontSendNotification);
    fitReasonFont();
    reasonLabel->setVisible (true);
    reasonLabel->toFront (false);
    if (reasonPlace != nullptr)
        reasonPlace->setVisible (false);
}

void Dialog::clearReason()
{
    reasonLabel->setVisible (false);
    if (reasonPlace != nullptr)
        reasonPlace->setVisible (true);
}

void Dialog::layoutReason()
{
    if (reasonPlace == nullptr)
        return;

    reasonLabel->setBounds (reasonPlace->getBounds());
    fitReasonFont();
}

void Dialog::fitReasonFont()
{
    // As large as the question when the reason fits on one line, else small
    // enough for two lines.
    const auto height = static_cast<float> (reasonLabel->getHeight());
    const auto textWidth = static_cast<float> (reasonLabel->getWidth() - reasonLabel->getBorderSize().getLeftAndRight());
    // Example: a 30 px label tries 24 px text and falls back to 13.5 px when that is wider than
    // the space inside its border; the jlimit keeps a zero-height label's font valid.
    auto font = getEmbeddedFont().withHeight (juce::jlimit (0.1f, 10000.0f, 0.8f * height));
    if (font.getStringWidthFloat (reasonLabel->getText()) > textWidth)
        font.setHeight (juce::jlimit (0.1f, 10000.0f, 0.45f * height));
    if (reasonLabel->getFont() != font)
        reasonLabel->setFont (font);
}

void Dialog::colourButton (juce::TextButton& button, juce::Colour textOn)
{
    button.setColour (juce::TextButton::buttonColourId, buttonColour);
    button.setColour (juce::TextButton::buttonOnColourId, UIColours::background);
    button.setColour (juce::TextButton::textColourOnId, textOn);
}

juce::Rectangle<int> Dialog::truncated (float x, float y, float width, float height)
{
    // static_cast truncates toward zero, e.g. 10.9 becomes 10 and -0.5 becomes 0.
    return { static_cast<int> (x), static_cast<int> (y), static_cast<int> (width), static_cast<int> (height) };
}

void Dialog::placeContent (float horizontalInset, float verticalInset)
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    // Insets 0.1 and 0.2 on a 500 by 300 dialog give (50, 60, 400, 180); insets above 0.5 give a
    // negative size.
    contentArea = { horizontalInset * width, verticalInset * height, width - 2.0f * horizontalInset * width, height - 2.0f * verticalInset * height };
}
