/*
 * Feeds a meter view from the kernel's live buffer for the entry: attachToState looks up the
 * buffer and its channel count, and each tick compares the levels and channel mode with those last
 * shown, repainting only on a change or while the view pulses.
 */
#include "ui/containers/PeakMeterContainer.h"

#include "ui/containers/ContainerLayout.h"
#include "ui/containers/KernelAccess.h"

#include "DSPKernel.h"
#include "ParameterUI.h"

#include <cmath>

namespace
{
bool sameLevel (float a, float b)
{
    // NaN never equals itself, so without this a NaN level would count as a change on every tick.
    return a == b || (std::isnan (a) && std::isnan (b));
}
} // namespace

PeakMeterContainer::PeakMeterContainer (ParameterUI* boundParameter, std::string containerName)
    : UIContainer (boundParameter, std::move (containerName))
    , view (std::make_unique<PeakMeterView>())
{
    view->narrow = true;
    view->scaled = true;
    view->colour = accentColour;
    addAndMakeVisible (*view);
    needsTimerRefresh = true;
}

void PeakMeterContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    // Cleared first, so a failed lookup leaves no source rather than an earlier tree's buffer.
    view->source = nullptr;
    sourceChannels = 0;
    auto* kernel = kernelOf (state);
    if (kernel == nullptr || parameter == nullptr)
        return;
    view->source = kernel->getUiValueBuffer (parameter->index);
    // The channel count is read only when a buffer exists; otherwise it stays zero.
    sourceChannels = view->source != nullptr ? kernel->getUiValueCount (parameter->index) : 0;
}

void PeakMeterContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    view->colour = colour;
    view->repaint();
}

void PeakMeterContainer::refreshDisplay()
{
    // The view reads a second level only from a source that keeps one.
    if (view->twoChannels && view->source != nullptr && sourceChannels < 2)
        view->twoChannels = false;

    auto changed = false;
    if (view->twoChannels != view->lastTwoChannels)
    {
        view->lastTwoChannels = view->twoChannels;
        changed = true;
    }

    const auto channels = view->twoChannels ? 2 : 1;
    if (view->source != nullptr)
    {
        for (int channel = 0; channel < channels; ++channel)
        {
            const auto level = view->source[channel].load (std::memory_order_relaxed);
            if (! sameLevel (level, view->lastLevels[channel]))
            {
                view->lastLevels[channel] = level;
                changed = true;
            }
        }
    }

    // A pulsing view repaints every tick, and its pulse counter advances only on a repaint.
    if (! changed && ! view->pulsing)
        return;
    view->repaint();
    ++view->pulseCounter;
}

void PeakMeterContainer::resized()
{
    UIContainer::resized();
    view->setBounds (areaBelowTitle (*this));
}
