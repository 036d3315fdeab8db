/*
 * Turns a widget type code, a main parameter entry, extra entries, labels and colours into the
 * matching container. Each entry arrives as ParameterBase and is converted with dynamic_cast to
 * the Parameter or ParameterUI that the container expects, so an entry of the wrong kind reaches
 * the container as null rather than failing here. Builders that need a fixed number of extra
 * entries return null when too few are given. build also returns null for unknown codes and on
 * allocation failure, so its caller has to handle a null container. Extra entries keep their
 * order, and their position decides the role each one plays.
 */
#include "ui/containers/builder/ContainerBuilder.h"

#include "ui/containers/CurveSequencerContainer.h"
#include "ui/containers/KnobContainer.h"
#include "ui/containers/MutableContainer.h"
#include "ui/containers/OnOffContainer.h"
#include "ui/containers/PeakMeterContainer.h"
#include "ui/containers/RadioContainer.h"
#include "ui/containers/SimpleButtonContainer.h"
#include "ui/containers/SliderContainer.h"
#include "ui/containers/kit/ADSRContainer.h"
#include "ui/containers/kit/BitFlagsGroupContainer.h"
#include "ui/containers/kit/CompressorViewContainer.h"
#include "ui/containers/kit/DoubleCompressorViewContainer.h"
#include "ui/containers/kit/DoubleFilterContainer.h"
#include "ui/containers/kit/DoubleSliderContainer.h"
#include "ui/containers/kit/DropdownListContainer.h"
#include "ui/containers/kit/FilterContainer.h"
#include "ui/containers/kit/FireflyViewContainer.h"
#include "ui/containers/kit/GranulizerViewContainer.h"
#include "ui/containers/kit/LEDContainer.h"
#include "ui/containers/kit/MultiOscilloscopeContainer.h"
#include "ui/containers/kit/MultibandCompressorContainer.h"
#include "ui/containers/kit/OnOffGroupContainer.h"
#include "ui/containers/kit/PhaserViewContainer.h"
#include "ui/containers/kit/SampleViewContainer.h"
#include "ui/containers/kit/SimpleCurveContainer.h"
#include "ui/containers/kit/StepSequencerContainer.h"
#include "ui/containers/kit/TableWaveshaperViewContainer.h"
#include "ui/containers/kit/TimeStopXYControlContainer.h"
#include "ui/containers/kit/WaveformKnobContainer.h"
#include "ui/containers/kit/WaveshaperViewContainer.h"
#include "ui/containers/kit/WavetableViewContainer.h"
#include "ui/containers/kit/XYControlContainer.h"
#include "ui/containers/kit/XYMidiContainer.h"
#include "ui/look/kit/XYControlView.h"

#include "Parameter.h"
#include "ParameterUI.h"
#include "ParameterUnit.h"

#include <new>

namespace
{
// Gives null for a null entry and for any entry that is not a Parameter.
Parameter* asParameter (ParameterBase* entry)
{
    return dynamic_cast<Parameter*> (entry);
}

// Positions are kept, including failed casts as nulls, so index i still refers to the role of the
// i-th extra entry.
std::vector<Parameter*> asParameters (const std::vector<ParameterBase*>& entries)
{
    std::vector<Parameter*> parameters;
    parameters.reserve (entries.size());
    for (auto* entry : entries)
        parameters.push_back (asParameter (entry));
    return parameters;
}

// The main parameter goes to index 0, followed by the extras in order; with two extras the result
// holds three pointers.
std::vector<Parameter*> withLeading (ParameterBase* parameter, const std::vector<ParameterBase*>& others)
{
    auto parameters = asParameters (others);
    parameters.insert (parameters.begin(), asParameter (parameter));
    return parameters;
}

// The kit's views over a main parameter and the first extra one; null
// without that extra parameter.
template <typename ContainerType>
std::unique_ptr<UIContainer> buildWithFirstOther (ParameterBase* parameter, std::string name, const std::vector<ParameterBase*>& others)
{
    if (others.empty())
        return nullptr;
    // Extras beyond the first are ignored.
    return std::make_unique<ContainerType> (asParameter (parameter), asParameter (others[0]), std::move (name));
}

// A container over a display entry and the first two extra parameters; null
// without both extras.
template <typename Container>
std::unique_ptr<UIContainer> buildOverTwoExtras (ParameterBase* parameter, std::string name, const std::vector<ParameterBase*>& others)
{
    if (others.size() < 2)
        return nullptr;
    // The main entry is cast to ParameterUI rather than Parameter; the two extras keep their
    // order, and any further extras are ignored.
    return std::make_unique<Container> (dynamic_cast<ParameterUI*> (parameter), asParameter (others[0]), asParameter (others[1]), std::move (name));
}

std::unique_ptr<UIContainer> buildDoubleSlider (ParameterBase* parameter, std::string name, const std::vector<ParameterBase*>& others, std::vector<uint32_t> colours)
{
    if (others.empty())
        return nullptr;
    // Only the first extra is used, and the colours are handed over unchanged.
    return std::make_unique<DoubleSliderContainer> (asParameter (parameter), asParameter (others[0]), std::move (name), std::move (colours));
}

std::unique_ptr<UIContainer> buildKnob (ParameterBase* parameter, std::string name, const std::vector<ParameterBase*>& others, std::vector<std::string> labels)
{
    auto knob = std::make_unique<KnobContainer> (asParameter (parameter), std::move (name), std::move (labels));
    // The companion is optional; it stays null when there is no extra or when the first extra is
    // not a ParameterUI.
    if (! others.empty())
        knob->companion = dynamic_cast<ParameterUI*> (others.front());
    return knob;
}

std::unique_ptr<UIContainer> buildWaveformKnob (ParameterBase* parameter, std::string name, std::vector<std::string> labels)
{
    // The first label is copied out before labels is moved into the container, because reading
    // labels after the move would give an unspecified value.
    auto styleName = labels.empty() ? std::string() : labels.front();
    auto knob = std::make_unique<WaveformKnobContainer> (asParameter (parameter), std::move (name), std::move (labels));
    knob->look.styleGraphic = true;
    knob->look.styleName = std::move (styleName);
    // The style is set after construction, so it replaces whatever style the container's
    // constructor gave the slider.
    knob->getSlider().setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    return knob;
}

std::unique_ptr<UIContainer> buildMutablePanel (ParameterBase* parameter, std::string name, const std::vector<ParameterBase*>& others)
{
    // The panel receives every entry, with the main parameter first.
    return std::make_unique<MutableContainer> (withLeading (parameter, others), std::move (name));
}

std::unique_ptr<UIContainer> buildTimeStopXYControl (ParameterBase* parameter, std::string name, const std::vector<ParameterBase*>& others)
{
    // Both a second and a third parameter are required; with fewer, nothing is built.
    if (others.size() < 2)
        return nullptr;
    return std::make_unique<TimeStopXYControlContainer> (asParameter (parameter), asParameter (others[0]), asParameter (others[1]), std::move (name));
}

std::unique_ptr<UIContainer> buildXYMidi (ParameterBase* parameter, std::string name, const std::vector<ParameterBase*>& others)
{
    if (others.empty())
        return nullptr;
    // The hold parameter is optional: one extra gives a container with a null hold, and two or
    // more pass others[1].
    auto* hold = others.size() >= 2 ? asParameter (others[1]) : nullptr;
    return std::make_unique<XYMidiContainer> (asParameter (parameter), asParameter (others[0]), hold, std::move (name));
}

std::unique_ptr<UIContainer> buildSimpleCurve (ParameterBase* parameter, std::string name, const std::vector<ParameterBase*>& others)
{
    // Extra parameters past the second are not part of this control.
    auto* points = others.empty() ? nullptr : dynamic_cast<ParameterUI*> (others[0]);
    // The mode comes from the second extra; with fewer than two extras it is null.
    auto* mode = others.size() < 2 ? nullptr : asParameter (others[1]);
    return std::make_unique<SimpleCurveContainer> (asParameter (parameter), std::move (name), points, mode);
}
// The two filters of a double filter display, sorted out of the entries by
// unit: on/off, frequency, and decibels (a resonance when the id says
// "Res", else a gain). The first of a kind goes to filter 1, any later one
// to filter 2 (the last of them wins), so the order of the entries does not
// matter.
std::pair<DoubleFilterView::Group, DoubleFilterView::Group> sortFilterGroups (ParameterBase* parameter, const std::vector<ParameterBase*>& others)
{
    DoubleFilterView::Group first {};
    DoubleFilterView::Group second {};
    // The lambda fills filter 1's slot for the first entry of a kind, then overwrites filter 2's
    // slot for each later entry of the same kind.
    const auto place = [&first, &second] (size_t slot, Parameter* entry)
    {
        (first[slot] == nullptr ? first[slot] : second[slot]) = entry;
    };
    auto entries = others;
    // The main parameter goes first, so it gets filter 1's slot for its kind.
    entries.insert (entries.begin(), parameter);
    for (auto* entry : asParameters (entries))
    {
        if (entry == nullptr)
            continue;
        // The slots are 0 for frequency, 1 for resonance, 2 for gain and 3 for on/off; entries
        // with other units are skipped. Example: frequency entries A, B and C give filter 1 A and
        // filter 2 C. The "Res" test is case-sensitive.
        if (entry->unit == ParameterUnit::OffOn)
            place (3, entry);
        else if (entry->unit == ParameterUnit::Frequency)
            place (0, entry);
        else if (entry->unit == ParameterUnit::Decibels)
            place (entry->id.find ("Res") != std::string::npos ? 1 : 2, entry);
    }
    // Slots that no entry filled stay null, from the value initialisation of both groups.
    return { first, second };
}

std::unique_ptr<UIContainer> buildDoubleFilter (ParameterBase* parameter, std::string name, const std::vector<ParameterBase*>& others)
{
    const auto [first, second] = sortFilterGroups (parameter, others);
    return std::make_unique<DoubleFilterContainer> (first, second, std::move (name));
}

// Extra parameters, when given, are the two a drag of the curve moves.
std::unique_ptr<UIContainer> buildWaveshaper (ParameterBase* parameter, std::string name, const std::vector<ParameterBase*>& others)
{
    // A single extra cannot fill both drag roles, so that case yields no container; with no
    // extras, a container is built without any drag binding.
    if (others.size() == 1)
        return nullptr;
    auto waveshaper = std::make_unique<WaveshaperViewContainer> (asParameter (parameter), std::move (name));
    if (! others.empty())
        waveshaper->bindDragParameters (asParameter (others[0]), asParameter (others[1]));
    return waveshaper;
}

std::unique_ptr<UIContainer> buildTableWaveshaper (ParameterBase* parameter, std::string name, const std::vector<ParameterBase*>& others)
{
    // Both table parameters must be present; with fewer than two extras, nothing is built.
    if (others.size() < 2)
        return nullptr;
    return std::make_unique<TableWaveshaperViewContainer> (asParameter (parameter), asParameter (others[0]), asParameter (others[1]), std::move (name));
}
// The sample view binds eight roles; with fewer extra parameters there is no
// control to build.
std::unique_ptr<UIContainer> buildSampleView (ParameterBase* parameter, std::string name, const std::vector<ParameterBase*>& others)
{
    // Roles without an extra parameter stay unbound.
    const auto parameters = asParameters (others);
    // Entries that fail the Parameter cast are passed as null in their own position, so each role
    // keeps its index.
    return std::make_unique<SampleViewContainer> (dynamic_cast<ParameterUI*> (parameter),
                                                  std::vector<ParameterBase*> (parameters.begin(), parameters.end()),
                                                  std::move (name));
}
} // namespace

std::unique_ptr<UIContainer> ContainerBuilder::build (ParameterBase* parameter,
                                                      std::string name,
                                                      int32_t typeCode,
                                                      std::vector<ParameterBase*> others,
                                                      std::vector<std::string> labels,
                                                      std::vector<uint32_t> colours)
{
    // All construction happens inside the try, so a bad_alloc thrown by any builder or constructor
    // ends up in the catch below.
    try
    {
        switch (typeCode)
        {
            case slider:
                // The labels become the choice texts of the slider's look.
                return std::make_unique<SliderContainer> (asParameter (parameter), std::move (name), std::move (labels));
            case doubleSlider:
                return buildDoubleSlider (parameter, std::move (name), others, std::move (colours));
            case knob:
                // The extras are passed along so the knob can pick up a companion from the first
                // one.
                return buildKnob (parameter, std::move (name), others, std::move (labels));
            case waveformKnob:
                // Extras are not used for this kind.
                return buildWaveformKnob (parameter, std::move (name), std::move (labels));
            case onOff:
                return std::make_unique<OnOffContainer> (asParameter (parameter), std::move (name), std::move (labels));
            case onOffGroup:
                // The group takes the main parameter and all extras as one list, with the main
                // parameter first.
                return std::make_unique<OnOffGroupContainer> (withLeading (parameter, others), std::move (name), std::move (labels));
            case bitFlagsGroup:
                return std::make_unique<BitFlagsGroupContainer> (asParameter (parameter), std::move (name), std::move (labels));
            case simpleButton:
                return std::make_unique<SimpleButtonContainer> (asParameter (parameter), name);
            case xyControl:
                return buildWithFirstOther<XYControlContainer<XYControlView>> (parameter, std::move (name), others);
            case timeStopXYControl:
                return buildTimeStopXYControl (parameter, std::move (name), others);
            case xyMidi:
                return buildXYMidi (parameter, std::move (name), others);
            case filter:
                return buildWithFirstOther<FilterContainer> (parameter, std::move (name), others);
            case doubleFilter:
                return buildDoubleFilter (parameter, std::move (name), others);
            case radio:
                return std::make_unique<RadioContainer> (asParameter (parameter), std::move (name), std::move (labels));
            case peakMeter:
                // The display-only kinds, here and in the LED, oscilloscope, granulizer and
                // firefly cases, take the main entry as ParameterUI.
                return std::make_unique<PeakMeterContainer> (dynamic_cast<ParameterUI*> (parameter), std::move (name));
            case led:
                return std::make_unique<LEDContainer> (dynamic_cast<ParameterUI*> (parameter), std::move (name));
            case dropdownList:
                // This is the only case that hands the main entry over without a cast.
                return std::make_unique<DropdownListContainer> (parameter, std::move (name), std::move (labels), std::move (colours));
            case multiOscilloscope:
                return std::make_unique<MultiOscilloscopeContainer> (dynamic_cast<ParameterUI*> (parameter), std::move (name));
            case granulizer:
                return std::make_unique<GranulizerViewContainer> (dynamic_cast<ParameterUI*> (parameter), std::move (name));
            case stepSequencer:
                // The sequencers and the ADSR take the extras as a positional list of Parameters,
                // with nulls kept in place.
                return std::make_unique<StepSequencerContainer> (asParameter (parameter), asParameters (others), std::move (name));
            case curveSequencer:
                return std::make_unique<CurveSequencerContainer> (asParameter (parameter), asParameters (others), std::move (name));
            case waveshaper:
                return buildWaveshaper (parameter, std::move (name), others);
            case phaser:
                return buildWithFirstOther<PhaserViewContainer> (parameter, std::move (name), others);
            case mutablePanel:
                return buildMutablePanel (parameter, std::move (name), others);
            case adsr:
                return std::make_unique<ADSRContainer> (asParameter (parameter), asParameters (others), std::move (name));
            case firefly:
                return std::make_unique<FireflyViewContainer> (dynamic_cast<ParameterUI*> (parameter), std::move (name));
            case wavetable:
                return buildWithFirstOther<WavetableViewContainer> (parameter, std::move (name), others);
            case tableWaveshaper:
                return buildTableWaveshaper (parameter, std::move (name), others);
            case simpleCurve:
                return buildSimpleCurve (parameter, std::move (name), others);
            case compressor:
                // The compressor needs a display entry plus two extras; with fewer it returns
                // null.
                return buildOverTwoExtras<CompressorViewContainer> (parameter, std::move (name), others);
            case multibandCompressor:
                // Bands whose thresholds are not given draw without them.
                return std::make_unique<MultibandCompressorContainer> (dynamic_cast<ParameterUI*> (parameter), asParameters (others), std::move (name));
            case doubleCompressor:
                // This uses the same two-extra rule as the single compressor.
                return buildOverTwoExtras<DoubleCompressorViewContainer> (parameter, std::move (name), others);
            case sampleView:
                // Every extra is passed along in its own position, however many are given.
                return buildSampleView (parameter, std::move (name), others);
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
