/*
 * Drives a two-handle slider view from two parameters, low and high, each with its own binding.
 * Once attached, the container listens to both host parameters. Every host change, on any thread,
 * becomes a stored proportion on the view and marks the view for repaint. refreshDisplay then
 * repaints on the editor tick only when that mark is set.
 */
#include "ui/containers/kit/DoubleSliderContainer.h"

#include "ui/containers/ContainerLayout.h"
#include "ui/containers/ControlEditorRequest.h"
#include "ui/containers/kit/ValueEditorRequests.h"

#include "Parameter.h"

DoubleSliderContainer::DoubleSliderContainer (Parameter* low, Parameter* high, std::string containerName, std::vector<uint32_t> colours)
    : UIContainer (low, std::move (containerName))
    , view (std::make_unique<DoubleSliderView>())
{
    addAndMakeVisible (*view);
    needsTimerRefresh = true;

    view->lowParameter = low;
    view->highParameter = high;
    if (low != nullptr)
        view->lowBinding = std::make_unique<ParameterBinding> (*low);
    if (high != nullptr)
        view->highBinding = std::make_unique<ParameterBinding> (*high);
    // Regions without a colour keep the view's own.
    for (size_t i = 0; i < colours.size() && i < view->regionColours.size(); ++i)
        view->regionColours[i] = juce::Colour (colours[i]);
}

DoubleSliderContainer::~DoubleSliderContainer()
{
    if (listenedState != nullptr)
        for (const auto* binding : { view->lowBinding.get(), view->highBinding.get() })
            if (binding != nullptr)
                listenedState->removeParameterListener (juce::String (binding->parameterID), this);
}

void DoubleSliderContainer::listenTo (juce::AudioProcessorValueTreeState& state, const ParameterBinding* binding, juce::RangedAudioParameter*& host)
{
    // Without a binding, or with an id the state doesn't know, host stays null and no listener is
    // added.
    host = binding != nullptr ? state.getParameter (juce::String (binding->parameterID)) : nullptr;
    if (host != nullptr)
        state.addParameterListener (juce::String (binding->parameterID), this);
}

void DoubleSliderContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    // Attaching happens only once, so listeners are never added twice.
    if (listenedState != nullptr)
        return;
    listenedState = &state;
    listenTo (state, view->lowBinding.get(), view->lowHostParameter);
    listenTo (state, view->highBinding.get(), view->highHostParameter);
    view->setState (&state);

    // The listener reports only later changes, so both proportions are seeded here from the
    // current plain values, low first.
    for (auto* host : { view->lowHostParameter, view->highHostParameter })
        if (host != nullptr)
            parameterChanged (host->paramID, host->convertFrom0to1 (host->getValue()));
}

void DoubleSliderContainer::parameterChanged (const juce::String& parameterID, float newValue)
{
    const auto id = parameterID.toStdString();
    float proportion = 0.0f;
    if (view->lowBinding != nullptr && id == view->lowBinding->parameterID)
    {
        // The stored proportion is loaded first, so the call starts from the previous value for
        // this handle.
        proportion = view->lowProportion.load();
        DoubleSliderView::proportionFromFrequency (newValue, &proportion, view->lowBinding.get());
        view->lowProportion = proportion;
    }
    else if (view->highBinding != nullptr && id == view->highBinding->parameterID)
    {
        proportion = view->highProportion.load();
        DoubleSliderView::proportionFromFrequency (newValue, &proportion, view->highBinding.get());
        view->highProportion = proportion;
    }
    // The repaint mark is set even when the id matches neither binding.
    view->needsRepaint = true;
}

void DoubleSliderContainer::refreshDisplay()
{
    // exchange tests and clears the mark in one atomic step, so a change marked between a separate
    // test and clear is not lost.
    if (view->needsRepaint.exchange (false))
        view->repaint();
}

void DoubleSliderContainer::setDimmed (bool shouldBeDimmed)
{
    UIContainer::setDimmed (shouldBeDimmed);
    view->dimmed = shouldBeDimmed;
}

void DoubleSliderContainer::resized()
{
    UIContainer::resized();
    view->setBounds (areaBelowTitle (*this));
}

void DoubleSliderContainer::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        openValueEditorFor (delegate, { view->lowParameter, view->highParameter });
}
