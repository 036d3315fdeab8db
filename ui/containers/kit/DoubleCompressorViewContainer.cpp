/*
 * Keeps a two-threshold transfer view in step with two host threshold parameters and one live
 * level value. Attaching resolves both thresholds' host parameters and the level's live slot 0.
 * Each refreshDisplay reads the thresholds' plain values and the live level, copies any that
 * changed into the view, and repaints once if anything did.
 */
#include "ui/containers/kit/DoubleCompressorViewContainer.h"

#include "ui/containers/ContainerLayout.h"
#include "ui/containers/KernelAccess.h"
#include "ui/containers/kit/LiveValue.h"
#include "ui/containers/kit/ValueEditorRequests.h"
#include "ui/look/kit/CompressorLevelScale.h"

#include "Parameter.h"
#include "ParameterUI.h"

DoubleCompressorViewContainer::DoubleCompressorViewContainer (ParameterUI* level, Parameter* upperThreshold, Parameter* lowerThreshold, std::string containerName)
    : UIContainer (level, std::move (containerName))
    , upperThresholdEntry (upperThreshold)
    , lowerThresholdEntry (lowerThreshold)
    , view (std::make_unique<DoubleCompressorWindow>())
{
    view->colour = accentColour;
    // The view reads the meter switch through this pointer, so a later change to meterOn takes
    // effect without telling the view.
    view->showMeter = &meterOn;
    addAndMakeVisible (*view);
    needsTimerRefresh = true;
}

void DoubleCompressorViewContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    view->setState (&state);
    view->upperThresholdParameter = hostParameterOf (state, upperThresholdEntry);
    view->lowerThresholdParameter = hostParameterOf (state, lowerThresholdEntry);
    levelLive = LiveValue::slot (state, parameter, 0);
    // When no live slot exists, the view keeps whatever level source it already had.
    if (levelLive != nullptr)
        view->levelLive = levelLive;
}

void DoubleCompressorViewContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    view->colour = colour;
    view->repaint();
}

void DoubleCompressorViewContainer::setDimmed (bool shouldBeDimmed)
{
    UIContainer::setDimmed (shouldBeDimmed);
    view->dimmed = shouldBeDimmed;
}

void DoubleCompressorViewContainer::refreshDisplay()
{
    // The flag is cleared on every tick, so only changes found on this tick cause a repaint.
    view->needsRepaint = false;
    const auto follow = [this] (float value, float& shown)
    {
        // This is an exact comparison, so any change in a threshold, however small, is copied and
        // repainted.
        if (value != shown)
        {
            shown = value;
            view->needsRepaint = true;
        }
    };
    // The slopes, the knee and the lower segment are the view's own and
    // never change here.
    if (view->upperThresholdParameter != nullptr)
        follow (CompressorLevelScale::plainValueOf (view->upperThresholdParameter), view->upperThreshold);
    if (view->lowerThresholdParameter != nullptr)
        follow (CompressorLevelScale::plainValueOf (view->lowerThresholdParameter), view->lowerThreshold);
    if (LiveValue::follow (view->levelLive, view->level))
        view->needsRepaint = true;
    if (view->needsRepaint)
        view->repaint();
}

void DoubleCompressorViewContainer::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        openValueEditorFor (delegate, { upperThresholdEntry, lowerThresholdEntry });
}

void DoubleCompressorViewContainer::resized()
{
    UIContainer::resized();
    view->setBounds (areaBelowTitle (*this));
}
