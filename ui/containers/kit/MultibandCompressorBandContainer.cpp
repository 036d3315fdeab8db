/*
 * Shows one compressor band through a MultibandCompressorBandView and keeps it current. The
 * constructor picks the band's parameters by position and hands the view pointers to its switch
 * members. attachToState registers the container as listener on each distinct host parameter and
 * passes those parameters to the view. The listener only raises a flag, and refreshDisplay, run on
 * the editor's tick, polls the two live levels and that flag, repainting the view when either
 * changed.
 */
#include "ui/containers/kit/MultibandCompressorBandContainer.h"

#include "ui/containers/ContainerLayout.h"
#include "ui/containers/KernelAccess.h"
#include "ui/containers/kit/LiveValue.h"
#include "ui/containers/kit/ValueEditorRequests.h"

#include "Parameter.h"

namespace
{
// Past the end gives null, so a short list leaves the missing entries null instead of reading out
// of range.
Parameter* at (const std::vector<Parameter*>& parameters, size_t index)
{
    return index < parameters.size() ? parameters[index] : nullptr;
}
} // namespace

// The view keeps addresses of the switch members; it is declared after them, so it is destroyed
// before them.
MultibandCompressorBandContainer::MultibandCompressorBandContainer (std::vector<Parameter*> parameters, std::string containerName)
    : UIContainer (at (parameters, 0), std::move (containerName))
    , hasRatios (parameters.size() == 4)
    , lowerThresholdEntry (at (parameters, 0))
    , upperThresholdEntry (at (parameters, 1))
    , view (std::make_unique<MultibandCompressorBandView> (MultibandCompressorBandView::Switches { &bypassed, &regionsOn, &sectionsShown, &muted, &showRatioLines }))
{
    // Ratios need exactly four parameters: with three, the third is ignored.
    if (hasRatios)
    {
        lowerRatioEntry = parameters[2];
        upperRatioEntry = parameters[3];
    }
    addAndMakeVisible (*view);
    needsTimerRefresh = true;
}

MultibandCompressorBandContainer::~MultibandCompressorBandContainer()
{
    // Listeners exist only after an attach, and they are removed from the very state they were
    // added to.
    if (listenedState != nullptr)
        for (const auto& id : listenedIds)
            listenedState->removeParameterListener (id, this);
}

// Registers each host id once and returns the host parameter, null when none is found; two entries
// on the same parameter share one listener and one removal.
juce::RangedAudioParameter* MultibandCompressorBandContainer::listenTo (juce::AudioProcessorValueTreeState& state, const Parameter* entry)
{
    auto* host = hostParameterOf (state, entry);
    if (host != nullptr && ! listenedIds.contains (host->paramID))
    {
        state.addParameterListener (host->paramID, this);
        listenedIds.add (host->paramID);
    }
    return host;
}

void MultibandCompressorBandContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    // Only the first state is taken; a later call leaves the listeners where they are.
    if (listenedState != nullptr)
        return;
    listenedState = &state;
    view->setState (&state);
    view->lowerThresholdParameter = listenTo (state, lowerThresholdEntry);
    view->upperThresholdParameter = listenTo (state, upperThresholdEntry);
    if (hasRatios)
    {
        view->lowerRatioParameter = listenTo (state, lowerRatioEntry);
        view->upperRatioParameter = listenTo (state, upperRatioEntry);
    }
}

void MultibandCompressorBandContainer::parameterChanged (const juce::String&, float)
{
    // The view reads the thresholds from the host parameters when painting.
    thresholdsChanged = true;
}

void MultibandCompressorBandContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    view->colour = colour;
    view->repaint();
}

void MultibandCompressorBandContainer::setDimmed (bool shouldBeDimmed)
{
    UIContainer::setDimmed (shouldBeDimmed);
    view->dimmed = shouldBeDimmed;
}

void MultibandCompressorBandContainer::refreshDisplay()
{
    if (bandLive != nullptr)
    {
        const auto peak = bandLive[0].load (std::memory_order_relaxed);
        const auto bar = bandLive[1].load (std::memory_order_relaxed);
        if (! LiveValue::same (peak, view->bandLevels[0]) || ! LiveValue::same (bar, view->bandLevels[1]))
        {
            view->bandLevels = { peak, bar };
            view->repaint();
        }
    }
    // exchange clears the flag, so several threshold changes within one tick cost one repaint.
    if (thresholdsChanged.exchange (false))
        view->repaint();
}

void MultibandCompressorBandContainer::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        openValueEditorFor (delegate, { lowerThresholdEntry, upperThresholdEntry });
}

void MultibandCompressorBandContainer::resized()
{
    UIContainer::resized();
    view->setBounds (areaBelowTitle (*this));
}
