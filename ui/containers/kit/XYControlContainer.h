/*
 * A template container that owns an XY view, gives it bindings for its horizontal and vertical
 * parameters and, once attached to the state, listens to those parameters. A host change only sets
 * the view's value and its needsRepaint flag, and refreshDisplay calls the view's update on each
 * timer refresh. listenedState serves both as the "already attached" mark and as the tree the
 * destructor removes its listeners from.
 */
#pragma once

#include "ui/containers/ContainerLayout.h"
#include "ui/containers/ControlEditorRequest.h"
#include "ui/containers/KernelAccess.h"
#include "ui/containers/UIContainer.h"
#include "ui/containers/kit/ValueEditorRequests.h"
#include "ui/look/ParameterBinding.h"

#include "Parameter.h"

#include <memory>
#include <string>
#include <vector>

// A pad of the XY family (View: XYControlView or a subclass) bound to a
// horizontal and a vertical parameter. Host changes arrive on any thread and
// only move the point; the pad repaints on the editor's next tick. A right
// click opens the value editor for both parameters, horizontal first.
template <typename View>
class XYControlContainer : public UIContainer
    , protected juce::AudioProcessorValueTreeState::Listener
{
public:
    XYControlContainer (Parameter* x, Parameter* y, std::string containerName)
        : UIContainer (x, std::move (containerName))
        , view (std::make_unique<View>())
    {
        addAndMakeVisible (*view);
        needsTimerRefresh = true;
        view->xParameter = x;
        view->yParameter = y;
        // A null parameter gets no binding, so hostFor returns null for it and listenTo skips it.
        if (x != nullptr)
            view->xBinding = std::make_unique<ParameterBinding> (*x);
        if (y != nullptr)
            view->yBinding = std::make_unique<ParameterBinding> (*y);
    }

    ~XYControlContainer() override
    {
        // stopListening does nothing when the container was never attached.
        for (const auto* binding : { view->xBinding.get(), view->yBinding.get() })
            stopListening (binding);
    }

    void attachToState (juce::AudioProcessorValueTreeState& state) override
    {
        // A second attach returns early, so listeners are never added twice.
        if (listenedState != nullptr)
            return;
        view->xHostParameter = hostFor (state, view->xBinding.get());
        view->yHostParameter = hostFor (state, view->yBinding.get());
        // The host parameters are stored before the view reads its values, and listenedState is
        // set before listenTo, which checks it.
        view->readParameterValues();
        listenedState = &state;
        // A listener is added only when the tree has a parameter with the binding's identifier.
        listenTo (view->xBinding.get(), view->xHostParameter);
        listenTo (view->yBinding.get(), view->yHostParameter);
        view->setState (&state);
        auto* kernel = kernelOf (state);
        view->xLiveValue = liveValuesOf (kernel, view->xParameter);
        view->yLiveValue = liveValuesOf (kernel, view->yParameter);
        // The flag makes the first refresh draw the values just read.
        view->needsRepaint = true;
    }

    void setAccentColour (juce::Colour colour) override
    {
        UIContainer::setAccentColour (colour);
        view->colour = colour;
        view->repaint();
    }

    void setDimmed (bool shouldBeDimmed) override
    {
        UIContainer::setDimmed (shouldBeDimmed);
        view->dimmed = shouldBeDimmed;
    }

    void refreshDisplay() override { view->update(); }

    void resized() override
    {
        UIContainer::resized();
        view->setBounds (areaBelowTitle (*this));
    }

    void mouseDown (const juce::MouseEvent& event) override
    {
        if (event.mods.isRightButtonDown())
            openValueEditorFor (delegate, { view->xParameter, view->yParameter });
    }

    View& getView() noexcept { return *view; }

protected:
    // JUCE calls this on whichever thread changed the parameter, so it only stores the value and
    // raises the flag; painting waits for update on the message thread.
    void parameterChanged (const juce::String& parameterID, float newValue) override
    {
        view->setParameterValue (parameterID.toStdString(), newValue);
        view->needsRepaint = true;
    }

    static juce::RangedAudioParameter* hostFor (juce::AudioProcessorValueTreeState& state, const ParameterBinding* binding)
    {
        // A null binding gives null, as does an identifier the tree does not know.
        return binding != nullptr ? state.getParameter (juce::String (binding->parameterID)) : nullptr;
    }

    // Listens to a binding's identifier when the tree has a parameter of it.
    void listenTo (const ParameterBinding* binding, const juce::RangedAudioParameter* host)
    {
        if (listenedState != nullptr && binding != nullptr && host != nullptr)
            listenedState->addParameterListener (juce::String (binding->parameterID), this);
    }

    void stopListening (const ParameterBinding* binding)
    {
        if (listenedState != nullptr && binding != nullptr)
            listenedState->removeParameterListener (juce::String (binding->parameterID), this);
    }

    std::unique_ptr<View> view;
    juce::AudioProcessorValueTreeState* listenedState = nullptr;
};
