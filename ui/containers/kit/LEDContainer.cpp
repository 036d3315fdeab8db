/*
 * Points an LED view at the kernel's live value buffer for the bound display entry, and on each
 * timer tick copies those values into the view's lamp levels. In glow mode it takes and clears
 * positive events instead, and fades lamps that have none. Only lamps present in the view, its
 * values array and the engine's buffer are updated, and the view repaints only when a level
 * changed.
 */
#include "ui/containers/kit/LEDContainer.h"

#include "ui/containers/ContainerLayout.h"
#include "ui/containers/KernelAccess.h"

#include "DSPKernel.h"
#include "ParameterUI.h"

#include <cmath>

namespace
{
bool sameLevel (float a, float b)
{
    return a == b || (std::isnan (a) && std::isnan (b));
}
} // namespace

LEDContainer::LEDContainer (ParameterUI* boundParameter, std::string containerName)
    : UIContainer (boundParameter, std::move (containerName))
    , view (std::make_unique<LEDView>())
{
    view->colour = accentColour;
    addAndMakeVisible (*view);
    needsTimerRefresh = true;
}

void LEDContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    // The source is reset first, so a failed attach leaves the view reading nothing rather than an
    // earlier buffer.
    view->source = nullptr;
    sourceCount = 0;
    auto* kernel = kernelOf (state);
    if (kernel == nullptr || parameter == nullptr)
        return;
    // The kernel owns the buffer as mutable atomics; glow mode clears the
    // events it has shown.
    view->source = const_cast<std::atomic<float>*> (kernel->getUiValueBuffer (parameter->index));
    sourceCount = view->source != nullptr ? kernel->getUiValueCount (parameter->index) : 0;
}

void LEDContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    view->colour = colour;
    view->repaint();
}

float LEDContainer::fade (float level)
{
    // This subtracts 0.6 × (1.2 − level⁴) and stops at 0: 1 drops by 0.12 to 0.88, while low
    // levels drop by almost 0.72 and go dark in one tick.
    return std::max (level - (1.2f - std::pow (level, 4.0f)) * 0.6f, 0.0f);
}

float LEDContainer::takeEvent (size_t lamp)
{
    auto& live = view->source[lamp];
    auto event = live.load (std::memory_order_relaxed);
    // Only the value read is cleared: an event the engine writes meanwhile
    // stays for the next tick.
    while (event > 0.0f && ! live.compare_exchange_weak (event, 0.0f, std::memory_order_relaxed))
    {
    }
    // A failed exchange reloads event with the newer value, so event holds what was actually
    // cleared; a value that is already 0 or below ends the loop and reads as no event.
    return event > 0.0f ? event : 0.0f;
}

void LEDContainer::refreshDisplay()
{
    if (view->source == nullptr)
        return;

    // Never past the end of the engine's values.
    const auto lamps = static_cast<size_t> (std::max (0, std::min (view->getCount(), sourceCount)));
    auto changed = false;
    // The loop is also bounded by the view's values array.
    for (size_t lamp = 0; lamp < lamps && lamp < view->values.size(); ++lamp)
    {
        auto& shown = view->values[lamp];
        if (! view->decaying)
        {
            const auto level = view->source[lamp].load (std::memory_order_relaxed);
            changed = changed || ! sameLevel (level, shown);
            shown = level;
            continue;
        }

        const auto event = takeEvent (lamp);
        // A dark lamp without an event stays dark and costs no repaint; NaN counts as dark here.
        if (! (shown > 0.0f) && event <= 0.0f)
            continue;
        // Events above 1 are capped at 1.
        shown = event > 0.0f ? std::min (event, 1.0f) : fade (shown);
        changed = true;
    }
    if (changed)
        view->repaint();
}

void LEDContainer::resized()
{
    UIContainer::resized();
    view->setBounds (areaBelowTitle (*this));
}
