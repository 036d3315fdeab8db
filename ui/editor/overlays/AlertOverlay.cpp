/*
 * Shows one centred white message across the whole overlay; setMessage makes it visible, and a
 * press on the overlay or its label hides it again.
 */
#include "ui/editor/overlays/AlertOverlay.h"

#include "ui/look/UIColours.h"
#include "ui/look/UIFonts.h"

AlertOverlay::AlertOverlay()
    : messageLabel (std::make_unique<juce::Label>())
{
    opacity = 0.85f;
    messageLabel->setColour (juce::Label::textColourId, UIColours::white);
    messageLabel->setJustificationType (juce::Justification::centred);
    addAndMakeVisible (*messageLabel);
}

AlertOverlay::~AlertOverlay()
{
    // Undoes the listener that resized registers on the label.
    messageLabel->removeMouseListener (this);
}

void AlertOverlay::setMessage (const juce::String& message)
{
    messageLabel->setText (message, juce::dontSendNotification);
    setVisible (true);
}

void AlertOverlay::mouseDown (const juce::MouseEvent&)
{
    setVisible (false);
}

void AlertOverlay::resized()
{
    contentArea = getLocalBounds();
    messageLabel->setBounds (contentArea);

    // A press on the message dismisses the alert too. JUCE keeps a listener
    // once however often it is added.
    messageLabel->addMouseListener (this, false);

    // Font height is 8% of the overlay's height, clamped between 0.1 and 10000; e.g. 500 gives 40.
    const auto font = getEmbeddedFont().withHeight (juce::jlimit (0.1f, 10000.0f, 0.08f * static_cast<float> (getHeight())));
    if (messageLabel->getFont() != font)
        messageLabel->setFont (font);
}
