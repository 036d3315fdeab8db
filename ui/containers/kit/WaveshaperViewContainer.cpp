/*
 * Wraps a WaveshaperWindow so that it fills the area inside the container's margins and passes the
 * accent colour and dim state to both the window's frame and its curve. attachToState hands the
 * window the state and, only when both drag parameters are already bound, their host parameters,
 * so bindDragParameters has to come first.
 */
#include "ui/containers/kit/WaveshaperViewContainer.h"

#include "ui/containers/KernelAccess.h"

#include "Parameter.h"

#include <algorithm>

WaveshaperViewContainer::WaveshaperViewContainer (Parameter* boundParameter, std::string containerName)
    : UIContainer (boundParameter, std::move (containerName))
    , view (std::make_unique<WaveshaperWindow>())
{
    addAndMakeVisible (*view);
}

WaveshaperViewContainer::~WaveshaperViewContainer() = default;

void WaveshaperViewContainer::bindDragParameters (Parameter* first, Parameter* second)
{
    view->firstParameter = first;
    view->secondParameter = second;
}

void WaveshaperViewContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    view->setState (&state);
    // With one or neither drag parameter bound, no host parameter is looked up and the window's
    // host pointers are left as they were.
    if (view->firstParameter != nullptr && view->secondParameter != nullptr)
    {
        view->firstHostParameter = hostParameterOf (state, view->firstParameter);
        view->secondHostParameter = hostParameterOf (state, view->secondParameter);
    }
}

void WaveshaperViewContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    view->colour = colour;
    view->curveColour = colour;
    view->repaint();
}

void WaveshaperViewContainer::setDimmed (bool shouldBeDimmed)
{
    UIContainer::setDimmed (shouldBeDimmed);
    view->dimmed = shouldBeDimmed;
    view->curveDimmed = shouldBeDimmed;
    view->repaint();
}

void WaveshaperViewContainer::resized()
{
    UIContainer::resized();
    // The curve takes the whole area inside the margins; no title strip.
    const auto left = leftMargin();
    const auto top = topMargin();
    // Width and height stop at zero, so a container narrower than its margins gives an empty
    // window rather than a negative size; for example, width 30 with left and right margins of 20
    // and 15 gives width 0.
    view->setBounds (static_cast<int> (left),
                     static_cast<int> (top),
                     std::max (0, static_cast<int> (static_cast<float> (getWidth()) - left - rightMargin())),
                     std::max (0, static_cast<int> (static_cast<float> (getHeight()) - top - bottomMargin())));
}
