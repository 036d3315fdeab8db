/*
 * Connects a two-filter response view to the host state and gives the two filters a lighter and a
 * darker shade of the accent. The view builds its on/off buttons through makeOnOffButton, and this
 * container later recolours, dims, attaches and refreshes them. Attaching happens at most once: it
 * resolves each slot's host parameter, listens to those it finds, reads both on/off states and
 * hooks up the live values. Host changes go straight to the view, and update() picks them up on
 * the tick.
 */
#include "ui/containers/kit/DoubleFilterContainer.h"

#include "ui/containers/ContainerLayout.h"
#include "ui/containers/ControlEditorRequest.h"
#include "ui/containers/KernelAccess.h"
#include "ui/containers/OnOffContainer.h"

#include "Parameter.h"

namespace
{
// Both shades move each colour channel by this factor, in opposite directions.
constexpr float shadeFactor = 0.8333333f;

juce::uint8 truncated (float channel)
{
    // The value is truncated, not rounded: 212.49 becomes 212.
    return static_cast<juce::uint8> (channel);
}

std::unique_ptr<juce::Component> makeOnOffButton (Parameter* parameter, const std::string& text)
{
    // Both state labels carry the same text, so the button reads the same whether on or off.
    auto button = std::make_unique<OnOffContainer> (parameter, "", std::vector<std::string> { text, text });
    button->hideTitle();
    button->setMargins (false, false, false, false);
    button->sideLines = { false, false };
    return button;
}
} // namespace

DoubleFilterContainer::DoubleFilterContainer (const DoubleFilterView::Group& group1, const DoubleFilterView::Group& group2, std::string containerName)
    : UIContainer (group1[0], std::move (containerName))
    , view (std::make_unique<DoubleFilterView> (group1, group2, makeOnOffButton))
{
    addAndMakeVisible (*view);
    needsTimerRefresh = true;
    applyColours();
}

DoubleFilterContainer::~DoubleFilterContainer()
{
    // listenedState is set only by attachToState, so a container that was never attached removes
    // nothing.
    if (listenedState != nullptr)
        for (const auto& binding : view->bindings)
            if (binding != nullptr)
                listenedState->removeParameterListener (juce::String (binding->parameterID), this);
}

OnOffContainer* DoubleFilterContainer::onOffButton (int filter) const noexcept
{
    // The view holds only buttons this container's factory made.
    return static_cast<OnOffContainer*> ((filter == 1 ? view->onOffButton1 : view->onOffButton2).get());
}

juce::Colour DoubleFilterContainer::darkerShade (juce::Colour accent)
{
    const auto shade = [] (juce::uint8 c)
    { return truncated (static_cast<float> (c) * shadeFactor); };
    return juce::Colour (shade (accent.getRed()), shade (accent.getGreen()), shade (accent.getBlue()), accent.getAlpha());
}

juce::Colour DoubleFilterContainer::lighterShade (juce::Colour accent)
{
    const auto shade = [] (juce::uint8 c)
    { return truncated (255.0f - (255.0f - static_cast<float> (c)) * shadeFactor); };
    return juce::Colour (shade (accent.getRed()), shade (accent.getGreen()), shade (accent.getBlue()), accent.getAlpha());
}

void DoubleFilterContainer::applyColours()
{
    view->colour = accentColour;
    // Filter 1 wears the lighter shade and filter 2 the darker, on both the handles and the
    // buttons.
    view->handleColour1 = lighterShade (accentColour);
    view->handleColour2 = darkerShade (accentColour);
    if (auto* button = onOffButton (1))
        button->setAccentColour (view->handleColour1);
    if (auto* button = onOffButton (2))
        button->setAccentColour (view->handleColour2);
    view->needsRepaint = true;
}

void DoubleFilterContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    applyColours();
}

void DoubleFilterContainer::setDimmed (bool shouldBeDimmed)
{
    UIContainer::setDimmed (shouldBeDimmed);
    view->dimmed = shouldBeDimmed;
    for (auto* button : { onOffButton (1), onOffButton (2) })
        if (button != nullptr)
            button->setDimmed (shouldBeDimmed);
    view->needsRepaint = true;
}

void DoubleFilterContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    // A second attach returns at once, so listeners are never added twice.
    if (listenedState != nullptr)
        return;
    listenedState = &state;
    for (size_t slot = 0; slot < view->bindings.size(); ++slot)
    {
        view->hostParameters[slot] = hostParameterOf (state, view->parameters[slot]);
        // Only slots that have a host parameter get a listener.
        if (view->hostParameters[slot] != nullptr)
            state.addParameterListener (juce::String (view->bindings[slot]->parameterID), this);
    }
    for (auto* button : { onOffButton (1), onOffButton (2) })
        if (button != nullptr)
            button->attachToState (state);
    view->setState (&state);

    // A filter without an on/off parameter stays on.
    const auto isOn = [this] (size_t slot, bool fallback)
    {
        const auto* host = view->hostParameters[slot];
        // The filter counts as on when its plain value is 0.5 or more, so a 0/1 switch reads 1 as
        // on.
        return host != nullptr ? host->convertFrom0to1 (host->getValue()) >= 0.5f : fallback;
    };
    view->filter1On = isOn (DoubleFilterView::onOff1, view->filter1On);
    view->filter2On = isOn (DoubleFilterView::onOff2, view->filter2On);

    auto* kernel = kernelOf (state);
    // liveValues[i] follows this order: filter 1's frequency, resonance and gain, then filter 2's.
    constexpr std::array<size_t, 6> liveSlots { DoubleFilterView::frequency1, DoubleFilterView::resonance1, DoubleFilterView::gain1, DoubleFilterView::frequency2, DoubleFilterView::resonance2, DoubleFilterView::gain2 };
    for (size_t i = 0; i < liveSlots.size(); ++i)
        view->liveValues[i] = liveValuesOf (kernel, view->parameters[liveSlots[i]]);
    view->needsRepaint = true;
}

void DoubleFilterContainer::parameterChanged (const juce::String& parameterID, float newValue)
{
    // This may run on whichever thread changed the parameter, so it only hands the plain value to
    // the view and leaves drawing to refreshDisplay.
    view->setParameterValue (parameterID.toStdString(), newValue);
}

void DoubleFilterContainer::refreshDisplay()
{
    view->update();
    for (auto* button : { onOffButton (1), onOffButton (2) })
        if (button != nullptr)
            button->refreshDisplay();
}

void DoubleFilterContainer::resized()
{
    UIContainer::resized();
    view->setBounds (areaBelowTitle (*this));
}

void DoubleFilterContainer::mouseDown (const juce::MouseEvent& event)
{
    if (! event.mods.isRightButtonDown() || delegate == nullptr)
        return;

    std::vector<ControlEditorRequest> requests;
    // The second filter's frequency is listed first; a slot without a binding is left out.
    for (const auto slot : { DoubleFilterView::frequency2, DoubleFilterView::frequency1 })
        if (const auto& binding = view->bindings[slot]; binding != nullptr)
            requests.emplace_back (juce::String (displayNameFromIdentifier (binding->parameterID)), view->parameters[slot]);
    if (! requests.empty())
        delegate->openControlEditor (std::move (requests));
}
