/*
 * Feeds a compressor curve view with the engine's live values for its display entry and with the
 * two host parameters its drag moves. attachToState gives the view the state, one live-value slot
 * per value the curve reads, and the diagonal and cross host parameters. refreshDisplay runs on
 * each tick, copies the five live values into the view's fields and repaints the curve only when
 * at least one of them differed.
 */
#include "ui/containers/kit/CompressorViewContainer.h"

#include "ui/containers/ContainerLayout.h"
#include "ui/containers/KernelAccess.h"
#include "ui/containers/kit/LiveValue.h"

#include "DSPKernel.h"
#include "Parameter.h"
#include "ParameterUI.h"

CompressorViewContainer::CompressorViewContainer (ParameterUI* curve, Parameter* diagonal, Parameter* cross, std::string containerName)
    : UIContainer (curve, std::move (containerName))
    , diagonalParameter (diagonal)
    , crossParameter (cross)
    , view (std::make_unique<CompressorWindow>())
{
    // The view starts in the container's current accent; setAccentColour keeps the two in step
    // afterwards.
    view->colour = accentColour;
    addAndMakeVisible (*view);
    needsTimerRefresh = true;
}

void CompressorViewContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    view->setState (&state);
    // An engine that keeps fewer values than the curve reads leaves the
    // missing ones at 0 rather than reading past its buffer.
    for (size_t slot = 0; slot < view->liveValues.size(); ++slot)
        view->liveValues[slot] = LiveValue::slot (state, parameter, static_cast<int> (slot));
    view->diagonalHostParameter = hostParameterOf (state, diagonalParameter);
    view->crossHostParameter = hostParameterOf (state, crossParameter);
}

void CompressorViewContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    view->colour = colour;
    view->repaint();
}

void CompressorViewContainer::refreshDisplay()
{
    repaint();
    auto changed = false;
    const auto follow = [this, &changed] (int slot, float& shown)
    { changed = LiveValue::follow (view->liveValues[static_cast<size_t> (slot)], shown) || changed; };
    follow (CompressorWindow::thresholdSlot, view->threshold);
    follow (CompressorWindow::slopeSlot, view->slope);
    follow (CompressorWindow::kneeSlot, view->knee);
    follow (CompressorWindow::levelSlot, view->level);
    follow (CompressorWindow::makeupGainSlot, view->makeupGain);
    if (changed)
        view->repaint();
}

void CompressorViewContainer::resized()
{
    UIContainer::resized();
    view->setBounds (areaBelowTitle (*this));
}
