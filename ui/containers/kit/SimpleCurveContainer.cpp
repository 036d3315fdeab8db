/*
 * Shows a shaping parameter's curve, optionally with a small mode radio group and with dots for
 * the levels a display entry keeps in the engine. The constructor builds the view, and the radio
 * only when a mode parameter is given. attachToState binds to one state only once: it listens to
 * the curve and mode parameters and points the view at the kernel's UI value buffers. The listener
 * only sets view flags. refreshDisplay copies the buffered points and live value, then repaints at
 * most once per call if any step asked for it. The destructor removes the listeners when a state
 * was attached.
 */
#include "ui/containers/kit/SimpleCurveContainer.h"

#include "ui/containers/ContainerLayout.h"
#include "ui/containers/KernelAccess.h"
#include "ui/containers/kit/ChildPress.h"

#include "DSPKernel.h"
#include "Parameter.h"
#include "ParameterUI.h"

#include <cmath>

namespace
{
// True only for a finite value that rounds to a nonzero integer: 0.4 gives false, 0.5 rounds to 1
// and gives true, -0.6 rounds to -1 and gives true, NaN gives false.
bool isOn (float value)
{
    return std::isfinite (value) && std::lround (value) != 0;
}
} // namespace

SimpleCurveContainer::SimpleCurveContainer (Parameter* curve, std::string containerName, ParameterUI* points, Parameter* mode)
    : UIContainer (curve, std::move (containerName))
    , view (std::make_unique<SimpleCurveView>())
    , pointParameter (points)
{
    view->colour = accentColour;
    view->needsRepaint = true;
    addAndMakeVisible (*view);
    needsTimerRefresh = true;

    // Without a mode parameter no radio is made, and every later use of radio checks it for null.
    if (mode == nullptr)
        return;
    radio = std::make_unique<RadioContainer> (mode, name, std::vector<std::string>());
    radio->look.maxTextLength = 3;
    radio->hideTitle();
    addAndMakeVisible (*radio);
}

SimpleCurveContainer::~SimpleCurveContainer()
{
    // Nothing was registered if attachToState never ran.
    if (listenedState == nullptr)
        return;
    if (parameter != nullptr)
        listenedState->removeParameterListener (juce::String (parameter->id), this);
    if (radio != nullptr && radio->parameter != nullptr)
        listenedState->removeParameterListener (juce::String (radio->parameter->id), this);
}

void SimpleCurveContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    // A second call returns here, so each listener is added at most once.
    if (listenedState != nullptr)
        return;
    listenedState = &state;
    view->setState (&state);
    if (parameter != nullptr)
        state.addParameterListener (juce::String (parameter->id), this);
    view->curveHostParameter = hostParameterOf (state, parameter);
    if (auto* host = view->curveHostParameter)
    {
        // The default is clamped to 0 .. 1, turned into a plain value and snapped to the range: a
        // default of 0.5 on a linear 0 .. 10 range with interval 1 gives 5.
        const auto& range = host->getNormalisableRange();
        view->defaultValue = range.snapToLegalValue (host->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, host->getDefaultValue())));
    }

    if (auto* kernel = kernelOf (state))
    {
        // Without a curve parameter liveSource stays null and refreshDisplay skips copyLiveValue.
        view->liveSource = parameter != nullptr ? kernel->getUiValueBuffer (parameter->index) : nullptr;
        if (pointParameter != nullptr)
        {
            view->pointSource = kernel->getUiValueBuffer (pointParameter->index);
            // As many dots as the entry keeps values, and never more.
            view->pointCount = view->pointSource != nullptr ? static_cast<uint64_t> (kernel->getUiValueCount (pointParameter->index)) : 0;
            // The local copy is sized to pointCount and starts at zero; copyPoints walks
            // points.size(), so this size also bounds its reads from pointSource.
            view->points.assign (static_cast<size_t> (view->pointCount), 0.0f);
        }
    }

    if (radio != nullptr)
    {
        radio->attachToState (state);
        if (auto* mode = hostParameterOf (state, radio->parameter))
        {
            state.addParameterListener (mode->paramID, this);
            // bipolar starts from the mode's current value as getValue returns it, passed through
            // isOn.
            view->bipolar = isOn (mode->getValue());
        }
    }
    view->needsRepaint = true;
}

void SimpleCurveContainer::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Only the mode parameter changes bipolar; a change of any other listened parameter just asks
    // for a repaint.
    if (radio != nullptr && radio->parameter != nullptr && parameterID == juce::String (radio->parameter->id))
        view->bipolar = isOn (newValue);
    view->needsRepaint = true;
}

void SimpleCurveContainer::copyPoints()
{
    for (size_t i = 0; i < view->points.size(); ++i)
    {
        const auto level = view->pointSource[i].load (std::memory_order_relaxed);
        // Only a level that differs asks for a repaint, so an unchanged frame costs no drawing.
        if (level != view->points[i])
        {
            view->points[i] = level;
            view->needsRepaint = true;
        }
    }
}

void SimpleCurveContainer::copyLiveValue()
{
    const auto raw = view->liveSource->load (std::memory_order_relaxed);
    // lastLiveRaw keeps the raw buffer value, so an unchanged or non-finite value returns before
    // any conversion or repaint.
    if (raw == view->lastLiveRaw || ! std::isfinite (raw))
        return;
    view->lastLiveRaw = raw;
    // Without a host parameter liveValue keeps its old value, but the new raw value is still
    // recorded and a repaint still requested.
    if (auto* host = view->curveHostParameter)
        view->liveValue = host->getNormalisableRange().snapToLegalValue (host->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, raw)));
    view->needsRepaint = true;
}

void SimpleCurveContainer::refreshDisplay()
{
    if (view->pointSource != nullptr)
        copyPoints();
    if (view->liveSource != nullptr)
        copyLiveValue();
    // Reading and clearing the flag in one step keeps a request made between a separate read and
    // clear from being lost.
    if (view->needsRepaint.exchange (false))
        view->repaint();
    if (radio != nullptr)
        radio->refreshDisplay();
}

void SimpleCurveContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    view->colour = colour;
    view->needsRepaint = true;
    if (radio != nullptr)
        radio->setAccentColour (colour);
}

void SimpleCurveContainer::setDimmed (bool shouldBeDimmed)
{
    UIContainer::setDimmed (shouldBeDimmed);
    view->dimmed = shouldBeDimmed;
    view->needsRepaint = true;
    if (radio != nullptr)
        radio->setDimmed (shouldBeDimmed);
}

void SimpleCurveContainer::mouseDown (const juce::MouseEvent& event)
{
    // The radio buttons answer their own right clicks.
    if (pressCameFrom (event, radio.get()))
        return;
    UIContainer::mouseDown (event);
}

void SimpleCurveContainer::resized()
{
    UIContainer::resized();
    const auto area = areaBelowTitle (*this);
    view->setBounds (area);
    if (radio == nullptr || radio->getNumButtons() == 0)
        return;
    const auto width = static_cast<float> (area.getWidth());
    // The radio takes the right fifth of the area and a quarter of its height per button, anchored
    // to the bottom right: in an area 200 wide and 100 tall, two buttons get a 40 by 50 box at
    // right - 40, bottom - 50.
    const auto height = static_cast<float> (area.getHeight()) * 0.25f * static_cast<float> (radio->getNumButtons());
    radio->setBounds (static_cast<int> (static_cast<float> (area.getRight()) - 0.2f * width),
                      static_cast<int> (static_cast<float> (area.getBottom()) - height),
                      static_cast<int> (0.2f * width),
                      static_cast<int> (height));
}
