/*
 * Wraps one text button that reports clicks. The constructor binds the look and the listener and
 * hides the title, and each click reaches buttonClicked, which passes this container to
 * clickDelegate when one is set.
 */
#include "ui/containers/SimpleButtonContainer.h"

#include "ui/containers/ContainerLayout.h"

#include "Parameter.h"

SimpleButtonContainer::SimpleButtonContainer (Parameter* boundParameter, const std::string& containerName)
    : UIContainer (boundParameter, containerName)
    , button (std::make_unique<juce::TextButton> (juce::String (containerName)))
{
    addAndMakeVisible (*button);
    look.dimmed = dimmed;
    button->setLookAndFeel (&look);
    button->addListener (this);
    hideTitle();
}

SimpleButtonContainer::~SimpleButtonContainer()
{
    // The listener and the look are unhooked before the button is destroyed.
    button->removeListener (this);
    button->setLookAndFeel (nullptr);
}

void SimpleButtonContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    look.accent = colour;
}

void SimpleButtonContainer::setDimmed (bool shouldBeDimmed)
{
    UIContainer::setDimmed (shouldBeDimmed);
    look.dimmed = shouldBeDimmed;
}

void SimpleButtonContainer::buttonClicked (juce::Button*)
{
    // With no delegate set, a click does nothing.
    if (clickDelegate != nullptr)
        clickDelegate->simpleButtonClicked (this);
}

void SimpleButtonContainer::resized()
{
    UIContainer::resized();
    // Without a title the area starts at the top margin.
    button->setBounds (areaBelowTitle (*this));
}
