/*
 * Tests ContainerBuilder against a real VorlenFXProcessor and its VorlenSequencerParameterList. A
 * design table gives, for each of the product's controls, the parameter index, name, code, extra
 * entries and labels, together with a predicate that checks the container type and one detail.
 * Each container is then checked for its upper-cased name, attached to the host tree, sized and
 * ticked once. A second test covers knob companions, the waveform knob's style label, parameters
 * of the wrong kind and codes outside the vocabulary.
 */
#include "ContainerTestSupport.h"

#include "ui/containers/KnobContainer.h"
#include "ui/containers/MutableContainer.h"
#include "ui/containers/OnOffContainer.h"
#include "ui/containers/PeakMeterContainer.h"
#include "ui/containers/RadioContainer.h"
#include "ui/containers/SimpleButtonContainer.h"
#include "ui/containers/SliderContainer.h"
#include "ui/containers/builder/ContainerBuilder.h"
#include "ui/containers/kit/WaveformKnobContainer.h"

#include "ui/containers/CurveSequencerContainer.h"

#include "VorlenSequencerParameterList.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace ContainerTestSupport;
using List = VorlenSequencerParameterList;

namespace
{
// Looks up each index in the order given, so the vector's order is the order the builder receives
// the extras.
std::vector<ParameterBase*> entries (VorlenFXProcessor& processor, std::initializer_list<int> indices)
{
    std::vector<ParameterBase*> found;
    for (auto index : indices)
        found.push_back (processor.getParameterList()->getEntry (index));
    return found;
}

// Collects the step value entries from step 1 on, since step 0 is the sequencer row's main
// parameter, followed by the curve entries of every step. For n steps that gives n - 1 value
// entries and then n curve entries.
std::vector<ParameterBase*> sequencerOthers (VorlenFXProcessor& processor)
{
    std::vector<ParameterBase*> others;
    for (int step = 1; step < List::stepCount; ++step)
        others.push_back (processor.getParameterList()->getEntry (List::stepValueIndex (step)));
    for (int step = 0; step < List::stepCount; ++step)
        others.push_back (processor.getParameterList()->getEntry (List::stepCurveIndex (step)));
    return others;
}
} // namespace

// Every control of the product's design, as its description gives it.
TEST (ContainerBuilder, BuildsTheProductsControlsFromTheirCodes)
{
    VorlenFXProcessor processor;
    auto* list = processor.getParameterList();
    ContainerBuilder builder;

    // One control of the design. Labels become the control's texts and isExpected checks the built
    // result; colours are always passed empty below.
    struct Row
    {
        int index;
        const char* name;
        int32_t code;
        std::vector<ParameterBase*> others;
        std::vector<std::string> labels;
        std::function<bool (UIContainer*)> isExpected;
    };
    const std::vector<Row> design {
        { List::EffectType, "", 13, {}, { "LOW PASS", "HIGH PASS", "BAND PASS", "VOLUME", "PAN", "PITCH", "F. SHIFTER", "RING MOD.", "WARMTH", "CRUSHER", "DELAY" }, [] (UIContainer* c)
          { auto* radio = dynamic_cast<RadioContainer*> (c); return radio != nullptr && radio->getNumButtons() == 11; } },
        { List::SequencerStepsPerBeat, "Resolution", 2, {}, {}, [] (UIContainer* c)
          { auto* knob = dynamic_cast<KnobContainer*> (c); return knob != nullptr && knob->companion == nullptr; } },
        { List::SequencerSnap, "Grid", 4, {}, { "SNAP ON", "SNAP OFF" }, [] (UIContainer* c)
          { auto* snap = dynamic_cast<OnOffContainer*> (c); return snap != nullptr && snap->look.onText == "SNAP ON"; } },
        { List::SequencerValueMeter, "", 14, {}, {}, [] (UIContainer* c)
          { return dynamic_cast<PeakMeterContainer*> (c) != nullptr && c->needsTimerRefresh; } },
        { List::SecondaryParameterOne, "", 23, entries (processor, { List::SecondaryParameterTwo, List::SecondaryParameterThree }), {}, [] (UIContainer* c)
          { return dynamic_cast<MutableContainer*> (c) != nullptr; } },
        { List::Reset, "Reset", 7, {}, {}, [] (UIContainer* c)
          { return dynamic_cast<SimpleButtonContainer*> (c) != nullptr && c->parameter == nullptr; } },
        { List::DryWet, "DryWet", 0, {}, {}, [] (UIContainer* c)
          { auto* slider = dynamic_cast<SliderContainer*> (c);
            // dynamic_cast to SliderContainer also succeeds for derived classes, so excluding
            // KnobContainer pins this row to the plain slider, and the slider must be vertical.
            return slider != nullptr && dynamic_cast<KnobContainer*> (c) == nullptr
                   && slider->getSlider().getSliderStyle() == juce::Slider::LinearVertical; } },
        { List::stepValueIndex (0), "Sequencer", 20, sequencerOthers (processor), {}, [] (UIContainer* c)
          { return dynamic_cast<CurveSequencerContainer*> (c) != nullptr; } },
    };

    for (const auto& row : design)
    {
        // The streamed code identifies the failing row.
        auto container = builder.build (list->getEntry (row.index), row.name, row.code, row.others, row.labels, {});
        ASSERT_NE (container, nullptr) << "code " << row.code;
        EXPECT_TRUE (row.isExpected (container.get())) << "code " << row.code;
        // The builder stores the name upper-cased. An empty name stays empty.
        EXPECT_EQ (container->getName(), upperCased (row.name));
        container->attachToState (processor.getParameterTree());
        container->setBounds (0, 0, 100, 100);
        // Ticks once after attaching, so the first refresh runs against bound parameters.
        tick (*container);
    }
}

TEST (ContainerBuilder, KnobVariantsAndUnknownCodes)
{
    VorlenFXProcessor processor;
    auto* amount = entryNamed (processor, "SequencerAmount");
    ContainerBuilder builder;

    // The meter's display entry, passed as the only extra, becomes the knob's companion.
    auto withCompanion = builder.build (amount, "Amount", 2, entries (processor, { List::SequencerValueMeter }), {}, {});
    auto* knob = dynamic_cast<KnobContainer*> (withCompanion.get());
    ASSERT_NE (knob, nullptr);
    EXPECT_EQ (knob->companion, entryNamed (processor, "SequencerValueMeter"));

    // A companion that is not a display entry is dropped.
    auto wrongCompanion = builder.build (amount, "Amount", 2, { amount }, {}, {});
    EXPECT_EQ (dynamic_cast<KnobContainer*> (wrongCompanion.get())->companion, nullptr);

    // The label is kept as the style name, verbatim and with its bars; the knob draws a style
    // graphic and stays a rotary drag.
    auto waveform = builder.build (amount, "Shape", 3, {}, { "waveform|sin|tri" }, {});
    auto* styled = dynamic_cast<WaveformKnobContainer*> (waveform.get());
    ASSERT_NE (styled, nullptr);
    EXPECT_TRUE (styled->look.styleGraphic);
    EXPECT_EQ (styled->look.styleName, "waveform|sin|tri");
    EXPECT_EQ (styled->getSlider().getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);

    // Without its label the style names nothing rather than failing.
    EXPECT_NE (builder.build (amount, "Shape", 3, {}, {}, {}), nullptr);

    // A parameter of the wrong kind gives the container no parameter.
    auto meterOverHostParameter = builder.build (amount, "", 14, {}, {}, {});
    ASSERT_NE (meterOverHostParameter, nullptr);
    EXPECT_EQ (meterOverHostParameter->parameter, nullptr);

    // Codes on both sides of the range must give null; the streamed code names the failing value.
    for (int32_t code : { -1, 33, 1000, std::numeric_limits<int32_t>::min() })
        EXPECT_EQ (builder.build (amount, "X", code, {}, {}, {}), nullptr) << code;
}
