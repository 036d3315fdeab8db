/*
 * Drives a toggle button from an on/off parameter: attachToState hooks the follower and the edit
 * to the tree, refreshDisplay shows the latest posted value on each tick, and a click runs toggle,
 * which writes the button's new state and then re-reads the host value.
 */
#include "ui/containers/OnOffContainer.h"

#include "ui/containers/ContainerLayout.h"

#include "Parameter.h"

#include <cmath>

OnOffContainer::OnOffContainer (Parameter* boundParameter, std::string containerName, std::vector<std::string> labels)
    : UIContainer (boundParameter, std::move (containerName))
    , button (std::make_unique<juce::ToggleButton>())
{
    // Any nonzero default counts as on; with no parameter the button starts off.
    const auto onByDefault = boundParameter != nullptr && boundParameter->defaultValue != 0.0f;
    button->setState (onByDefault ? juce::Button::buttonDown : juce::Button::buttonNormal);
    addAndMakeVisible (*button);

    // Any other label count leaves the look's texts as they are.
    if (labels.size() == 2)
    {
        look.onText = juce::String (labels[0]);
        look.offText = juce::String (labels[1]);
    }
    else if (labels.size() == 1)
    {
        look.onText = look.offText = juce::String (labels[0]);
    }

    look.accent = accentColour;
    look.dimmed = dimmed;
    button->setLookAndFeel (&look);
    needsTimerRefresh = true;
    button->onClick = [this]
    { toggle(); };
}

OnOffContainer::~OnOffContainer()
{
    follower.detach();
    // The button drops its pointer to the look before the members are destroyed.
    button->setLookAndFeel (nullptr);
}

void OnOffContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    follower.attach (state, parameter);
    edit.setState (&state);
}

void OnOffContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    look.accent = colour;
    button->repaint();
}

void OnOffContainer::setDimmed (bool shouldBeDimmed)
{
    UIContainer::setDimmed (shouldBeDimmed);
    look.dimmed = shouldBeDimmed;
    repaint();
}

void OnOffContainer::refreshDisplay()
{
    float value = 0.0f;
    if (follower.take (value))
        show (value);
}

void OnOffContainer::show (float plainValue)
{
    // A non-finite value leaves the shown state unchanged.
    if (! std::isfinite (plainValue))
        return;
    // Rounding decides the state: 0.4 shows off, 0.5 and 0.6 show on.
    isOn = std::round (plainValue) != 0.0f;
    button->setToggleState (isOn, juce::dontSendNotification);
}

void OnOffContainer::toggle()
{
    auto* host = follower.getHostParameter();
    if (host == nullptr)
    {
        // Nothing to edit: the button keeps showing what it showed.
        button->setToggleState (isOn, juce::dontSendNotification);
        return;
    }

    // By the time onClick runs the button has already flipped, so its toggle state is the new
    // value to write.
    edit.writeOnce (host, button->getToggleState() ? 1.0f : 0.0f);
    // Reading back makes the button show what the parameter holds after the write.
    show (follower.currentValue());
}

void OnOffContainer::resized()
{
    UIContainer::resized();
    button->setBounds (areaBelowTitle (*this));
}
