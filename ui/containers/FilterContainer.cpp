/*
 * Shows a filter pad for a cutoff and a resonance parameter and keeps it current. Host changes
 * reach parameterChanged on any thread, which only stores the value and flags a repaint. On the
 * editor's tick, refreshDisplay lets the view draw what was stored, together with the engine's
 * live values.
 */
#include "ui/containers/FilterContainer.h"

#include "ui/containers/ContainerLayout.h"
#include "ui/containers/ControlEditorRequest.h"
#include "ui/containers/KernelAccess.h"
#include "ui/containers/ValueEditorRequests.h"

#include "Parameter.h"

FilterContainer::FilterContainer (Parameter* cutoff, Parameter* resonance, std::string containerName)
    : UIContainer (cutoff, std::move (containerName))
    , view (std::make_unique<FilterView>())
{
    addAndMakeVisible (*view);
    needsTimerRefresh = true;

    view->xParameter = cutoff;
    view->yParameter = resonance;
    // A null parameter gets no binding, so it is never listened to.
    if (cutoff != nullptr)
        view->xBinding = std::make_unique<ParameterBinding> (*cutoff);
    if (resonance != nullptr)
        view->yBinding = std::make_unique<ParameterBinding> (*resonance);
}

FilterContainer::~FilterContainer()
{
    // Listeners come off the tree they were added to, and only if attachToState ran.
    if (listenedState != nullptr)
        for (const auto* binding : { view->xBinding.get(), view->yBinding.get() })
            if (binding != nullptr)
                listenedState->removeParameterListener (juce::String (binding->parameterID), this);
}

void FilterContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    // Only the first tree is taken, which keeps the destructor's removal matched to the one set of
    // listeners added.
    if (listenedState != nullptr)
        return;
    listenedState = &state;
    view->xHostParameter = hostParameterOf (state, view->xParameter);
    view->yHostParameter = hostParameterOf (state, view->yParameter);
    // Values are read before listening starts; every later change arrives through
    // parameterChanged.
    view->readParameterValues();
    for (const auto* binding : { view->xBinding.get(), view->yBinding.get() })
        if (binding != nullptr)
            state.addParameterListener (juce::String (binding->parameterID), this);
    view->setState (&state);

    // The live values stay null when the tree's processor has no kernel or the kernel publishes
    // none.
    auto* kernel = kernelOf (state);
    view->xLiveValue = liveValuesOf (kernel, view->xParameter);
    view->yLiveValue = liveValuesOf (kernel, view->yParameter);
    view->needsRepaint = true;
}

void FilterContainer::parameterChanged (const juce::String& parameterID, float newValue)
{
    view->setParameterValue (parameterID.toStdString(), newValue);
    view->needsRepaint = true;
}

void FilterContainer::refreshDisplay()
{
    view->update();
}

void FilterContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    view->colour = colour;
    view->needsRepaint = true;
}

void FilterContainer::setDimmed (bool shouldBeDimmed)
{
    UIContainer::setDimmed (shouldBeDimmed);
    view->dimmed = shouldBeDimmed;
    view->needsRepaint = true;
}

void FilterContainer::resized()
{
    UIContainer::resized();
    view->setBounds (areaBelowTitle (*this));
}

void FilterContainer::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        openValueEditorFor (delegate, { view->xParameter, view->yParameter });
}
