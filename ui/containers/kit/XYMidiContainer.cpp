/*
 * Adds a hold button to the XY-MIDI pad: an OnOffContainer bound to a third parameter, whose value
 * latches the pad. On top of the base's two listeners, the container listens to the hold
 * parameter. On the message thread parameterChanged latches the view directly; on any other thread
 * it posts the state into pendingLatch, which refreshDisplay takes before updating the view.
 * Colour, dimming, right clicks and layout also reach the hold button when there is one.
 */
#include "ui/containers/kit/XYMidiContainer.h"

#include "ui/containers/kit/ChildPress.h"

#include <cmath>

XYMidiContainer::XYMidiContainer (Parameter* x, Parameter* y, Parameter* holdParameter, std::string containerName)
    : XYControlContainer (x, y, std::move (containerName))
{
    // Without a hold parameter no button is built, and every later hold path checks for null.
    if (holdParameter == nullptr)
        return;
    hold = std::make_unique<OnOffContainer> (holdParameter, name, std::vector<std::string> { "HOLD", "HOLD" });
    hold->hideTitle();
    addAndMakeVisible (*hold);
}

XYMidiContainer::~XYMidiContainer()
{
    // Removes only the hold listener; the base destructor removes the listeners for the two pad
    // parameters.
    if (hold != nullptr && listenedState != nullptr && hold->parameter != nullptr)
        listenedState->removeParameterListener (juce::String (hold->parameter->id), this);
}

bool XYMidiContainer::isHoldParameter (const juce::String& parameterID) const
{
    return hold != nullptr && hold->parameter != nullptr && parameterID == juce::String (hold->parameter->id);
}

void XYMidiContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    // This repeats the base's guard; without it, a second attach would skip the base but register
    // the hold listener again.
    if (listenedState != nullptr)
        return;
    XYControlContainer::attachToState (state);
    if (hold == nullptr)
        return;

    hold->attachToState (state);
    auto* host = hostParameterOf (state, hold->parameter);
    // With no host parameter, no hold listener is added and latched keeps the view's own starting
    // value.
    if (host == nullptr)
        return;
    state.addParameterListener (host->paramID, this);
    // Opening the window only takes the hold state over: the pad returns to
    // its middle on the next release or unlatch, not by being shown.
    view->latched = std::lround (host->getValue()) != 0;
}

void XYMidiContainer::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (isHoldParameter (parameterID))
    {
        // The value is rounded, so 0.4 unlatches and 0.6 latches.
        const auto on = std::lround (newValue) != 0;
        if (juce::MessageManager::existsAndIsCurrentThread())
        {
            // On the message thread, setLatched may write the pad's parameters at once.
            view->setLatched (on);
        }
        else
        {
            // Latching is a flag and takes effect at once; unlatching
            // writes both parameters, on the message thread.
            if (on)
                view->latched = true;
            // Both states are posted so that refreshDisplay applies setLatched on the message
            // thread.
            pendingLatch.post (on);
        }
    }
    // Every change, the hold change included, also goes to the base, which passes it to the view
    // and flags a repaint.
    XYControlContainer::parameterChanged (parameterID, newValue);
}

void XYMidiContainer::refreshDisplay()
{
    bool on = false;
    // A posted latch is applied before update, so the same tick draws the new state.
    if (pendingLatch.take (on))
        view->setLatched (on);
    view->update();
    if (hold != nullptr)
        hold->refreshDisplay();
}

void XYMidiContainer::setAccentColour (juce::Colour colour)
{
    XYControlContainer::setAccentColour (colour);
    if (hold != nullptr)
        hold->setAccentColour (colour);
}

void XYMidiContainer::setDimmed (bool shouldBeDimmed)
{
    XYControlContainer::setDimmed (shouldBeDimmed);
    if (hold != nullptr)
        hold->setDimmed (shouldBeDimmed);
}

void XYMidiContainer::mouseDown (const juce::MouseEvent& event)
{
    // The hold button answers its own right clicks.
    if (pressCameFrom (event, hold.get()))
        return;
    XYControlContainer::mouseDown (event);
}

void XYMidiContainer::resized()
{
    XYControlContainer::resized();
    if (hold == nullptr)
        return;
    const auto width = static_cast<float> (getWidth()) - leftMargin() - rightMargin();
    const auto height = static_cast<float> (getHeight()) - currentTitleHeight - topMargin() - bottomMargin();
    // The button takes the bottom-right 10% of the width and 15% of the height below the title.
    // With margins of 10, a title of 20 and an inner area of 300 by 200, it is 30 by 30 at (280,
    // 200).
    hold->setBounds (static_cast<int> (width + leftMargin() - 0.1f * width),
                     static_cast<int> (height + topMargin() + currentTitleHeight - 0.15f * height),
                     std::max (0, static_cast<int> (0.1f * width)),
                     std::max (0, static_cast<int> (0.15f * height)));
}
