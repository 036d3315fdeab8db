/*
 * Holds sliders, knobs, a radio group and an on/off button, and shows only those the current
 * mode's specs ask for, stacked top to bottom by weight. setMode picks the specs, rebuilds the
 * visible list, titles the controls and lays them out. refreshDisplay takes values the followers
 * caught from the host and writes them as text through each spec's display scale. showValue and
 * mouseDown use one index for the visible list, the specs, params and followers.
 */
#include "ui/containers/MutableContainer.h"

#include "Parameter.h"

#include <cmath>
#include <cstdio>

namespace
{
Parameter* parameterAt (const std::vector<Parameter*>& params, size_t index)
{
    return index < params.size() ? params[index] : nullptr;
}

// The display value of a normalised value through the scale.
float displayValue (const DisplayScale& scale, float value)
{
    if (scale.toDisplay != nullptr)
    {
        scale.toDisplay (scale.min, scale.max, &value, 1);
        return value;
    }
    return scale.min + (scale.max - scale.min) * value;
}

juce::String displayText (float value, const juce::String& suffix)
{
    char text[64];
    // One decimal plus the suffix: value 0.25 over min 0 and max 10, with no callback, shows 2.5
    // followed by the suffix.
    std::snprintf (text, sizeof (text), "%.1f", static_cast<double> (value));
    return juce::String (text) + suffix;
}
} // namespace

MutableContainer::MutableContainer (std::vector<Parameter*> parameters, std::string containerName)
    : UIContainer (parameterAt (parameters, 0), std::move (containerName))
{
    for (size_t i = 0; i < parameterCount; ++i)
    {
        const auto title = std::to_string (i + 1);
        // Each slot gets both a slider and a knob on the same parameter, titled from 1; the mode
        // decides which appears.
        sliders[i] = std::make_unique<SliderContainer> (parameterAt (parameters, i), title, std::vector<std::string>());
        knobs[i] = std::make_unique<KnobContainer> (parameterAt (parameters, i), title, std::vector<std::string>());
    }
    // The radio group and the on/off button both act on the second parameter.
    radio = std::make_unique<RadioContainer> (parameterAt (parameters, 1), "", std::vector<std::string> { "Chrom", "Major", "Minor" });
    onOff = std::make_unique<OnOffContainer> (parameterAt (parameters, 1), "", std::vector<std::string> { "ON", "OFF" });

    allControls = { sliders[0].get(), sliders[1].get(), sliders[2].get(), knobs[0].get(), knobs[1].get(), knobs[2].get(), radio.get(), onOff.get() };
    radio->valueIsNormalised = true;
    hideTitle();

    for (auto* control : allControls)
    {
        addAndMakeVisible (*control);
        // Added as children but hidden until a mode shows them.
        control->setVisible (false);
        control->setAccentColour (accentColour);
    }
    params = std::move (parameters);
    // Padded with null so any slot index below parameterCount can be read.
    params.resize (parameterCount, nullptr);
}

MutableContainer::~MutableContainer()
{
    for (auto& follower : followers)
        follower.detach();
}

void MutableContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    for (auto& slider : sliders)
        slider->attachToState (state);
    for (auto& knob : knobs)
        knob->attachToState (state);
    onOff->attachToState (state);
    radio->attachToState (state);
    // Every control is attached, visible or not, so switching modes needs no new attach.
    for (size_t i = 0; i < parameterCount; ++i)
        followers[i].attach (state, params[i]);
}

void MutableContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    for (auto* control : allControls)
        control->setAccentColour (colour);
}

void MutableContainer::refreshDisplay()
{
    for (size_t i = 0; i < parameterCount; ++i)
    {
        float value = 0.0f;
        if (followers[i].take (value))
            showValue (static_cast<int> (i), value);
    }
    for (auto& [control, weight] : visibleControls)
        control->refreshDisplay();
}

const std::vector<MutableControlSpec*>& MutableContainer::currentSpecs() const
{
    // An empty list shared across calls stands for no specs, so a reference can be returned
    // without a map.
    static const std::vector<MutableControlSpec*> none;
    if (modeMap == nullptr)
        return none;
    const auto entry = modeMap->find (mode);
    return entry != modeMap->end() ? entry->second : none;
}

std::vector<MutableControlSpec*>& MutableContainer::modeControls (const std::string& modeName)
{
    // Adding specs to a container that was given no map starts its own.
    if (modeMap == nullptr)
        modeMap = &ownModeMap;
    return (*modeMap)[modeName];
}

void MutableContainer::setMode (std::string newMode)
{
    mode = std::move (newMode);
    // Everything is hidden first, so controls from the old mode that the new one lacks stay
    // hidden.
    for (auto* control : allControls)
        control->setVisible (false);
    rebuildVisibleControls();
    for (auto& [control, weight] : visibleControls)
        control->setVisible (true);

    const auto& specs = currentSpecs();
    for (size_t i = 0; i < visibleControls.size(); ++i)
    {
        // Stops at the first missing spec, and later controls keep their previous title.
        if (i >= specs.size() || specs[i] == nullptr)
            break;
        auto* control = visibleControls[i].first;
        control->setName (specs[i]->title);
        auto* slider = dynamic_cast<SliderContainer*> (control);
        if (slider != nullptr && specs[i]->scale != nullptr)
            slider->getSlider().setDoubleClickReturnValue (true, specs[i]->scale->defaultValue, juce::ModifierKeys::altModifier);
        if (i < parameterCount && followers[i].getHostParameter() != nullptr)
            showValue (static_cast<int> (i), followers[i].currentValue());
    }
    layoutVisibleControls();
    repaint();
}

void MutableContainer::rebuildVisibleControls()
{
    visibleControls.clear();
    // Sliders are handed out in order of appearance and knobs by spec position: specs knob,
    // slider, slider take knobs[0], sliders[0] and sliders[1].
    size_t sliderCursor = 0;
    const auto& specs = currentSpecs();
    for (size_t i = 0; i < specs.size(); ++i)
    {
        const auto* spec = specs[i];
        if (spec == nullptr)
            continue;
        // A negative weight counts as 0, giving that control no height.
        const auto weight = std::max (0, spec->weight);
        switch (spec->kind)
        {
            case mutableSlider:
                if (sliderCursor < parameterCount)
                    visibleControls.emplace_back (sliders[sliderCursor++].get(), weight);
                break;
            case mutableKnob:
                if (i < parameterCount)
                    visibleControls.emplace_back (knobs[i].get(), weight);
                break;
            case mutableOnOffButton:
                visibleControls.emplace_back (onOff.get(), weight);
                break;
            case mutableRadioButtons:
                visibleControls.emplace_back (radio.get(), weight);
                break;
            default:
                break;
        }
    }
}

void MutableContainer::showValue (int index, float value)
{
    const auto& specs = currentSpecs();
    if (index < 0 || static_cast<size_t> (index) >= visibleControls.size() || static_cast<size_t> (index) >= specs.size()
        || specs[static_cast<size_t> (index)] == nullptr || specs[static_cast<size_t> (index)]->scale == nullptr || ! std::isfinite (value))
        return;

    const auto& scale = *specs[static_cast<size_t> (index)]->scale;
    const auto position = static_cast<size_t> (index);

    // When the scale names a control to dim, that control stays dimmed while this slot's host
    // value is exactly 0.
    if (scale.dimIndex >= 0 && static_cast<size_t> (scale.dimIndex) < visibleControls.size() && position < parameterCount)
        visibleControls[static_cast<size_t> (scale.dimIndex)].first->setDimmed (followers[position].currentValue() == 0.0f);

    auto* control = visibleControls[position].first;
    if (auto* slider = dynamic_cast<SliderContainer*> (control))
    {
        slider->look.fixedText = displayText (displayValue (scale, value), scale.suffix);
        slider->look.dropCachedPaths();
        slider->repaint();
    }
}

int MutableContainer::visiblePositionAt (int y) const
{
    int total = 0;
    for (auto& [control, weight] : visibleControls)
        total += weight;
    // Weights 1, 2, 1 over height 100 end at 25, 75 and 100, so y 30 is position 1; past the end,
    // or with no weight at all, the size comes back and callers find nothing.
    if (total <= 0)
        return static_cast<int> (visibleControls.size());

    const auto height = static_cast<float> (getHeight());
    int above = 0;
    for (size_t i = 0; i < visibleControls.size(); ++i)
    {
        above += visibleControls[i].second;
        if (height * static_cast<float> (above) / static_cast<float> (total) > static_cast<float> (y))
            return static_cast<int> (i);
    }
    return static_cast<int> (visibleControls.size());
}

void MutableContainer::mouseDown (const juce::MouseEvent& event)
{
    if (! event.mods.isRightButtonDown() || UIContainer::delegate == nullptr)
        return;

    const auto position = static_cast<size_t> (visiblePositionAt (event.getEventRelativeTo (this).y));
    const auto& specs = currentSpecs();
    if (position >= specs.size() || position >= parameterCount || specs[position] == nullptr || specs[position]->scale == nullptr)
        return;

    const auto& spec = *specs[position];
    const auto& scale = *spec.scale;
    std::vector<ControlEditorRequest> requests;
    // The request carries the spec's display scale, so the editor works in the units the control
    // shows.
    requests.emplace_back (juce::String (spec.title), params[position], scale.defaultValue, scale.suffix, scale.min, scale.max, scale.fromDisplay, scale.toDisplay);
    UIContainer::delegate->openControlEditor (std::move (requests));
}

void MutableContainer::resized()
{
    layoutVisibleControls();
}

void MutableContainer::layoutVisibleControls()
{
    int total = 0;
    for (auto& [control, weight] : visibleControls)
        total += weight;
    if (total <= 0)
        return;

    const auto width = std::max (getWidth(), 0);
    const auto height = static_cast<float> (getHeight());
    int above = 0;
    for (auto& [control, weight] : visibleControls)
    {
        // Weights 1, 2, 1 over height 100 place the controls at 0, 25 and 75 with heights 25, 50
        // and 25, each full width.
        control->setBounds (0,
                            static_cast<int> (height * static_cast<float> (above) / static_cast<float> (total)),
                            width,
                            std::max (0, static_cast<int> (height * static_cast<float> (weight) / static_cast<float> (total))));
        above += weight;
    }
}
