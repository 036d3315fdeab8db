#include "ui/containers/kit/MultibandCompressorContainer.h"

#include "ui/containers/kit/LiveValue.h"

#include "Parameter.h"
#include "ParameterUI.h"

namespace
{
constexpr const char* bandNames[] = { "LOW", "MID", "HIGH" };
constexpr size_t levelsPerBand = 2;

// The band's slice of the extras; parameters past the end stay null.
std::vector<Parameter*> sliceOf (const std::vector<Parameter*>& extras, size_t band, size_t perBand)
{
    std::vector<Parameter*> slice (perBand, nullptr);
    for (size_t i = 0; i < perBand; ++i)
        if (band * perBand + i < extras.size())
            slice[i] = extras[band * perBand + i];
    return slice;
}
} // namespace

MultibandCompressorContainer::MultibandCompressorContainer (ParameterUI* levels, const std::vector<Parameter*>& extras, std::string containerName)
    : UIContainer (levels, std::move (containerName))
    , hasRatios (extras.size() == 4 * bandCount)
{
    const auto perBand = hasRatios ? size_t (4) : size_t (2);
    for (size_t band = 0; band < bandCount; ++band)
    {
        bands.push_back (std::make_unique<MultibandCompressorBandContainer> (sliceOf (extras, band, perBand), bandNames[band]));
        addAndMakeVisible (*bands.back());
    }
    needsTimerRefresh = true;
}

void MultibandCompressorContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    for (size_t band = 0; band < bands.size(); ++band)
    {
        // A band reads two values; an engine that keeps fewer leaves the
        // band without levels rather than reading past its buffer.
        const auto first = static_cast<int> (band * levelsPerBand);
        const auto hasBoth = LiveValue::slot (state, parameter, first + 1) != nullptr;
        bands[band]->bandLive = hasBoth ? LiveValue::slot (state, parameter, first) : nullptr;
        bands[band]->attachToState (state);
        bands[band]->delegate = delegate;
    }
}

void MultibandCompressorContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    for (auto& band : bands)
        band->setAccentColour (colour);
}

void MultibandCompressorContainer::setDimmed (bool shouldBeDimmed)
{
    UIContainer::setDimmed (shouldBeDimmed);
    for (auto& band : bands)
        band->setDimmed (shouldBeDimmed);
}

void MultibandCompressorContainer::refreshDisplay()
{
    // The editor's tick reaches only this container; the bands' titles
    // follow its dimming from here.
    for (auto& band : bands)
    {
        band->applyPendingRepaint();
        band->refreshDisplay();
    }
}

void MultibandCompressorContainer::mouseDown (const juce::MouseEvent& event)
{
    // A band answers a right click on it with its own thresholds; a second
    // request from here, for the display entry, would replace them.
    for (auto& band : bands)
        if (event.originalComponent == band.get() || band->isParentOf (event.originalComponent))
            return;
    UIContainer::mouseDown (event);
}

void MultibandCompressorContainer::resized()
{
    // The bands share the whole area, title included: each shows its own
    // title.
    const auto bandWidth = static_cast<float> (getWidth()) / static_cast<float> (bandCount);
    for (size_t band = 0; band < bands.size(); ++band)
        bands[band]->setBounds (static_cast<int> (static_cast<float> (band) * bandWidth), 0, static_cast<int> (bandWidth), getHeight());
}
