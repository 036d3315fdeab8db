/*
 * A rotary slider that, when a companion entry has a kernel buffer, takes and clears its events
 * each tick and draws them as a fading dot.
 */
#include "ui/containers/KnobContainer.h"

#include "ui/look/UIScale.h"

#include "DSPKernel.h"

#include <cmath>

KnobContainer::KnobContainer (Parameter* boundParameter, std::string containerName, std::vector<std::string> labels)
    : SliderContainer (boundParameter, std::move (containerName), std::move (labels))
{
    getSlider().setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
}

void KnobContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    SliderContainer::attachToState (state);
    // Reset on each attach so that a tree without a kernel or companion leaves no stale buffer
    // behind.
    companionValue = nullptr;
    if (kernel == nullptr || companion == nullptr)
        return;

    // The kernel owns the buffer as mutable atomics; the editor clears the
    // events it has shown.
    companionValue = const_cast<std::atomic<float>*> (kernel->getUiValueBuffer (companion->index));
    if (companionValue != nullptr)
        needsTimerRefresh = true;
}

float KnobContainer::takeCompanionEvent()
{
    auto event = companionValue->load (std::memory_order_relaxed);
    // Only the value read is cleared: an event the engine writes meanwhile
    // stays for the next tick.
    while (event > 0.0f && ! companionValue->compare_exchange_weak (event, 0.0f, std::memory_order_relaxed))
    {
    }
    // Caps events at 1; NaN, infinities, zero and negatives count as no event.
    return std::isfinite (event) && event > 0.0f ? std::min (event, 1.0f) : 0.0f;
}

float KnobContainer::nextGlow (float current, float event)
{
    if (event > 0.0f)
        return event;
    if (current <= 0.0f)
        return current;
    // Bright glows fade slowly and dim ones fast: 1 drops to 0.96, 0.5 to about 0.27, and 0.1
    // falls below zero, which the max turns into 0.
    const auto faded = current - (1.2f - std::pow (current, 4.0f)) * 0.2f;
    return std::max (faded, event);
}

void KnobContainer::refreshDisplay()
{
    refreshLiveValue();
    if (companionValue == nullptr)
        return;

    const auto event = takeCompanionEvent();
    if (glow <= 0.0f && event <= 0.0f)
        return;
    glow = nextGlow (glow, event);
    repaint();
}

void KnobContainer::paint (juce::Graphics& g)
{
    SliderContainer::paint (g);
    if (companionValue == nullptr)
        return;

    const auto bounds = getSlider().getBounds();
    const auto spacing = scaledSpacing();
    const auto halfWidth = bounds.getWidth() / 2;
    const auto halfHeight = bounds.getHeight() / 2;
    // With 100 by 80 bounds and spacing 4, reach is 32 and the dot 7.68 across, at the top-right
    // of a square of half-side reach around the centre.
    const auto reach = static_cast<float> (std::min (halfWidth, halfHeight)) - 2.0f * spacing;
    if (reach <= 0.0f)
        return;
    const auto diameter = 0.24f * reach;
    // The dot keeps 0.4 opacity once the glow is gone.
    g.setColour (accentColour.withAlpha (juce::jlimit (0.0f, 1.0f, 0.4f + 0.6f * glow)));
    g.fillEllipse (static_cast<float> (bounds.getX() + halfWidth) + reach - diameter,
                   static_cast<float> (bounds.getY() + halfHeight) - reach,
                   diameter,
                   diameter);
}
