/*
 * Turns a type code and its entries into the matching UI container. build switches on the code and
 * hands each entry to its container as a Parameter or a ParameterUI by dynamic_cast. Codes that
 * need extra entries go through helpers that first check how many were given. Unknown codes, too
 * few extras and allocation failure all return null instead of a container.
 */
#include "ui/containers/ContainerBuilder.h"

#include "ui/containers/CompressorViewContainer.h"
#include "ui/containers/DoubleCompressorViewContainer.h"
#include "ui/containers/GranulizerViewContainer.h"
#include "ui/containers/KnobContainer.h"
#include "ui/containers/MultibandCompressorContainer.h"
#include "ui/containers/MutableContainer.h"
#include "ui/containers/OnOffContainer.h"
#include "ui/containers/PeakMeterContainer.h"
#include "ui/containers/RadioContainer.h"
#include "ui/containers/SimpleButtonContainer.h"
#include "ui/containers/SliderContainer.h"
#include "ui/containers/WaveformKnobContainer.h"

// TODO: the sequencer container is written on its own branch; its row builds
// as soon as that header is part of the tree.
#if __has_include("ui/containers/CurveSequencerContainer.h")
#include "ui/containers/CurveSequencerContainer.h"
// This flag is read by the #if in buildCurveSequencer, which returns null when the flag is 0.
#define VORLEN_HAS_CURVE_SEQUENCER_CONTAINER 1
#else
#define VORLEN_HAS_CURVE_SEQUENCER_CONTAINER 0
#endif

#include "Parameter.h"
#include "ParameterUI.h"

#include <new>

namespace
{
// A null entry, or one that is not a Parameter, comes back as null, and the containers then
// receive that null in place of a parameter.
Parameter* asParameter (ParameterBase* entry)
{
    return dynamic_cast<Parameter*> (entry);
}

// Keeps one result per entry, nulls included, so positions in others still match positions in the
// result.
std::vector<Parameter*> asParameters (const std::vector<ParameterBase*>& entries)
{
    std::vector<Parameter*> parameters;
    parameters.reserve (entries.size());
    for (auto* entry : entries)
        parameters.push_back (asParameter (entry));
    return parameters;
}

std::unique_ptr<UIContainer> buildKnob (ParameterBase* parameter, std::string name, const std::vector<ParameterBase*>& others, std::vector<std::string> labels)
{
    auto knob = std::make_unique<KnobContainer> (asParameter (parameter), std::move (name), std::move (labels));
    // Only the first extra is used, as the knob's companion. The companion is null when that entry
    // is not a ParameterUI.
    if (! others.empty())
        knob->companion = dynamic_cast<ParameterUI*> (others.front());
    return knob;
}

std::unique_ptr<UIContainer> buildWaveformKnob (ParameterBase* parameter, std::string name, std::vector<std::string> labels)
{
    // The first label doubles as the style name. It is copied here because labels is moved into
    // the container on the next line, after which labels may no longer hold it.
    auto styleName = labels.empty() ? std::string() : labels.front();
    auto knob = std::make_unique<WaveformKnobContainer> (asParameter (parameter), std::move (name), std::move (labels));
    knob->look.styleGraphic = true;
    knob->look.styleName = std::move (styleName);
    knob->getSlider().setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    return knob;
}

std::unique_ptr<UIContainer> buildMutablePanel (ParameterBase* parameter, std::string name, const std::vector<ParameterBase*>& others)
{
    auto parameters = asParameters (others);
    // The main parameter goes first, ahead of the extras in their given order.
    parameters.insert (parameters.begin(), asParameter (parameter));
    return std::make_unique<MutableContainer> (std::move (parameters), std::move (name));
}

// A container over a display entry and the first two extra parameters; null
// without both extras.
template <typename Container>
std::unique_ptr<UIContainer> buildOverTwoExtras (ParameterBase* parameter, std::string name, const std::vector<ParameterBase*>& others)
{
    // Any extras beyond the first two are ignored.
    if (others.size() < 2)
        return nullptr;
    return std::make_unique<Container> (dynamic_cast<ParameterUI*> (parameter), asParameter (others[0]), asParameter (others[1]), std::move (name));
}

// Three bands need two thresholds each.
std::unique_ptr<UIContainer> buildMultibandCompressor (ParameterBase* parameter, std::string name, const std::vector<ParameterBase*>& others)
{
    // All extras are passed on, so any beyond 2 × bandCount reach the container as well.
    if (others.size() < 2 * static_cast<size_t> (MultibandCompressorContainer::bandCount))
        return nullptr;
    return std::make_unique<MultibandCompressorContainer> (dynamic_cast<ParameterUI*> (parameter), asParameters (others), std::move (name));
}

// The [[maybe_unused]] markers keep the branch that returns null free of unused-parameter
// warnings.
std::unique_ptr<UIContainer> buildCurveSequencer ([[maybe_unused]] ParameterBase* parameter,
                                                  [[maybe_unused]] std::string name,
                                                  [[maybe_unused]] const std::vector<ParameterBase*>& others)
{
#if VORLEN_HAS_CURVE_SEQUENCER_CONTAINER
    return std::make_unique<CurveSequencerContainer> (asParameter (parameter), asParameters (others), std::move (name));
#else
    return nullptr;
#endif
}
} // namespace

// The last list is unnamed and never read.
std::unique_ptr<UIContainer> ContainerBuilder::build (ParameterBase* parameter,
                                                      std::string name,
                                                      int32_t typeCode,
                                                      std::vector<ParameterBase*> others,
                                                      std::vector<std::string> labels,
                                                      std::vector<uint32_t>)
{
    // Only std::bad_alloc is caught, so any other exception thrown while building leaves build.
    try
    {
        switch (typeCode)
        {
            // The single-entry controls here ignore others, and the labels they take go to the
            // container unchanged.
            case slider:
                return std::make_unique<SliderContainer> (asParameter (parameter), std::move (name), std::move (labels));
            case knob:
                return buildKnob (parameter, std::move (name), others, std::move (labels));
            case waveformKnob:
                return buildWaveformKnob (parameter, std::move (name), std::move (labels));
            case onOff:
                return std::make_unique<OnOffContainer> (asParameter (parameter), std::move (name), std::move (labels));
            case simpleButton:
                return std::make_unique<SimpleButtonContainer> (asParameter (parameter), name);
            case radio:
                return std::make_unique<RadioContainer> (asParameter (parameter), std::move (name), std::move (labels));
            case peakMeter:
                // Display containers take the entry as a ParameterUI rather than a Parameter.
                return std::make_unique<PeakMeterContainer> (dynamic_cast<ParameterUI*> (parameter), std::move (name));
            case granulizer:
                return std::make_unique<GranulizerViewContainer> (dynamic_cast<ParameterUI*> (parameter), std::move (name));
            case curveSequencer:
                return buildCurveSequencer (parameter, std::move (name), others);
            case mutablePanel:
                return buildMutablePanel (parameter, std::move (name), others);
            case compressor:
                return buildOverTwoExtras<CompressorViewContainer> (parameter, std::move (name), others);
            case multibandCompressor:
                return buildMultibandCompressor (parameter, std::move (name), others);
            case doubleCompressor:
                return buildOverTwoExtras<DoubleCompressorViewContainer> (parameter, std::move (name), others);
            default:
                // The widget kit's other codes are not part of this product.
                return nullptr;
        }
    }
    catch (const std::bad_alloc&)
    {
        // The editor shows no control rather than ending the host.
        return nullptr;
    }
}
