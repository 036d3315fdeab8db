#include "ContainerTestSupport.h"
#include "SliderAndMeterTestSupport.h"

#include "ui/containers/KnobContainer.h"
#include "ui/containers/PeakMeterContainer.h"
#include "ui/containers/SliderContainer.h"
#include "ui/containers/builder/ContainerBuilder.h"

#include "DSPKernel.h"
#include "VorlenSequencerParameterList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <thread>

using namespace ContainerTestSupport;
using Index = VorlenSequencerParameterList::Index;

namespace
{
struct SliderCase
{
    const char* identifier;
    bool knob;
};

std::unique_ptr<SliderContainer> makeSlider (VorlenFXProcessor& processor, const SliderCase& setup)
{
    auto* parameter = parameterNamed (processor, setup.identifier);
    if (setup.knob)
        return std::make_unique<KnobContainer> (parameter, "Name", std::vector<std::string>());
    return std::make_unique<SliderContainer> (parameter, "Name", std::vector<std::string>());
}

float sliderPlain (SliderContainer& container)
{
    return static_cast<float> (container.getSlider().getValue());
}
} // namespace

class BoundSliders : public testing::TestWithParam<SliderCase>
{
};

TEST_P (BoundSliders, FollowTheHostEditWithOneGestureAndUndoStepAndAskForTheValueEditor)
{
    VorlenFXProcessor processor;
    auto& tree = processor.getParameterTree();
    auto container = makeSlider (processor, GetParam());
    container->setBounds (0, 0, 80, 200);
    container->attachToState (tree);
    const auto& id = GetParam().identifier;
    auto* host = tree.getParameter (id);
    const auto& range = host->getNormalisableRange();

    // A change from the host's controller (message thread) shows at once; one
    // from the audio thread once the framework has delivered it.
    const auto controllerValue = range.convertFrom0to1 (0.25f);
    setPlainValue (processor, id, controllerValue);
    tick (*container);
    EXPECT_NEAR (sliderPlain (*container), controllerValue, 1.0e-3f);

    const auto automationValue = range.convertFrom0to1 (0.75f);
    std::thread automation ([&]
                            { setPlainValue (processor, id, automationValue); });
    automation.join();
    deliverPendingMessages();
    tick (*container);
    EXPECT_NEAR (sliderPlain (*container), automationValue, 1.0e-3f);

    // A drag is one gesture and one undo step.
    HostReport report (processor);
    auto& slider = container->getSlider();
    const auto before = plainValue (processor, id);
    const auto centre = slider.getLocalBounds().getCentre().toFloat();
    dragFromTo (slider, centre, centre + juce::Point<float> (0.0f, 60.0f));
    EXPECT_EQ (report.begins, 1);
    EXPECT_EQ (report.ends, 1);
    EXPECT_GT (report.changes, 0);
    const auto dragged = plainValue (processor, id);
    EXPECT_NE (dragged, before);
    EXPECT_NEAR (sliderPlain (*container), dragged, 1.0e-3f);

    ASSERT_TRUE (processor.getUndoManager().undo());
    EXPECT_NEAR (plainValue (processor, id), before, 1.0e-3f);
    EXPECT_NEAR (sliderPlain (*container), before, 1.0e-3f);

    // A right press does not move the slider and asks for the value editor.
    RecordingDelegate delegate;
    container->delegate = &delegate;
    const auto rightPress = pressAt (slider, centre, juce::ModifierKeys::rightButtonModifier);
    slider.mouseDown (rightPress);
    container->mouseDown (rightPress.getEventRelativeTo (container.get()));
    EXPECT_NEAR (plainValue (processor, id), before, 1.0e-3f);
    ASSERT_EQ (delegate.received.size(), 1u);
    ASSERT_EQ (delegate.received[0].size(), 1u);
    EXPECT_EQ (delegate.received[0][0].name, "NAME");
    EXPECT_EQ (delegate.received[0][0].parameter, parameterNamed (processor, id));

    // Dimming reaches the title on the next tick, and the look.
    container->setDimmed (true);
    tick (*container);
    EXPECT_EQ (titleColour (*container), juce::Colour (0x66ffffff));
    EXPECT_TRUE (container->look.dimmed);
}

INSTANTIATE_TEST_SUITE_P (ProductSliders,
                          BoundSliders,
                          testing::Values (SliderCase { "DryWet", false }, SliderCase { "SequencerAmount", true }),
                          [] (const auto& info)
                          { return std::string (info.param.knob ? "Knob" : "Slider"); });

TEST (SliderContainer, LiveValueAndFlagAreShownTogetherAndOnlyOnChange)
{
    VorlenFXProcessor processor;
    auto& kernel = processor.getKernel();

    // A host parameter has no live entry: the slider follows its attachment only.
    SliderContainer dryWet (parameterNamed (processor, "DryWet"), "Mix", {});
    dryWet.attachToState (processor.getParameterTree());
    EXPECT_FALSE (dryWet.needsTimerRefresh);

    // The display entry has one.
    SliderContainer live (nullptr, "Live", {});
    live.setParameter (entryNamed (processor, "SequencerValueMeter"));
    live.setBounds (0, 0, 60, 160);
    live.attachToState (processor.getParameterTree());
    ASSERT_TRUE (live.needsTimerRefresh);

    kernel.setUiValue (Index::SequencerValueMeter, 0, 0.3f);
    kernel.setUiFlag (Index::SequencerValueMeter, 1);
    live.refreshDisplay();
    EXPECT_FLOAT_EQ (live.look.liveValue.load(), 0.3f);
    EXPECT_EQ (live.look.liveFlag.load(), 1);

    // Painting builds the paths; an unchanged live pair keeps them.
    SliderAndMeterTestSupport::paintInto (live);
    ASSERT_FALSE (live.look.valuePath.isEmpty());
    live.refreshDisplay();
    EXPECT_FALSE (live.look.valuePath.isEmpty());

    // The engine stops modulating without moving the value: the flag alone
    // changed, and the look must not keep the old one.
    kernel.setUiFlag (Index::SequencerValueMeter, 0);
    live.refreshDisplay();
    EXPECT_EQ (live.look.liveFlag.load(), 0);
    EXPECT_TRUE (live.look.valuePath.isEmpty());

    // A value the engine should never write shows as 0.
    kernel.setUiValue (Index::SequencerValueMeter, 0, std::numeric_limits<float>::quiet_NaN());
    live.refreshDisplay();
    EXPECT_FLOAT_EQ (live.look.liveValue.load(), 0.0f);

    // Hidden live values are not read.
    kernel.setUiValue (Index::SequencerValueMeter, 0, 0.9f);
    live.showLiveValue = false;
    live.refreshDisplay();
    EXPECT_FLOAT_EQ (live.look.liveValue.load(), 0.0f);
}

TEST (KnobContainer, CompanionEventsGlowReplaceAndFade)
{
    VorlenFXProcessor processor;
    auto& kernel = processor.getKernel();
    KnobContainer knob (parameterNamed (processor, "SequencerAmount"), "Amount", {});
    knob.companion = entryNamed (processor, "SequencerValueMeter");
    knob.attachToState (processor.getParameterTree());
    ASSERT_TRUE (knob.needsTimerRefresh);

    kernel.setUiValue (Index::SequencerValueMeter, 0, 1.0f);
    knob.refreshDisplay();
    EXPECT_FLOAT_EQ (knob.glow, 1.0f);
    EXPECT_EQ (kernel.getUiValue (Index::SequencerValueMeter), 0.0f); // consumed

    const float fading[] = { 0.96f, 0.8899f, 0.7753f, 0.6075f, 0.3948f, 0.1596f, 0.0f };
    for (auto expected : fading)
    {
        knob.refreshDisplay();
        EXPECT_NEAR (knob.glow, expected, 1.0e-4f);
    }

    // Events replace the glow rather than adding to it.
    knob.glow = 0.8f;
    kernel.setUiValue (Index::SequencerValueMeter, 0, 0.5f);
    knob.refreshDisplay();
    EXPECT_FLOAT_EQ (knob.glow, 0.5f);

    // Without a companion the knob needs no timer for it.
    KnobContainer plain (parameterNamed (processor, "SequencerAmount"), "Amount", {});
    plain.attachToState (processor.getParameterTree());
    EXPECT_FALSE (plain.needsTimerRefresh);
}

TEST (PeakMeterContainer, FollowsTheEngineLevelAndRepaintsOnlyOnChange)
{
    VorlenFXProcessor processor;
    auto& kernel = processor.getKernel();
    ContainerBuilder builder;
    auto built = builder.build (entryNamed (processor, "SequencerValueMeter"), "", ContainerBuilder::peakMeter, {}, {}, {});
    auto* meter = dynamic_cast<PeakMeterContainer*> (built.get());
    ASSERT_NE (meter, nullptr);
    auto& view = meter->getView();
    EXPECT_TRUE (meter->needsTimerRefresh);
    EXPECT_TRUE (view.narrow && view.scaled);
    EXPECT_FALSE (view.twoChannels || view.bipolar || view.inverted || view.horizontal || view.pulsing);
    EXPECT_EQ (view.source, nullptr);

    meter->attachToState (processor.getParameterTree());
    ASSERT_NE (view.source, nullptr);

    kernel.setUiValue (Index::SequencerValueMeter, 0, 0.25f);
    tick (*meter);
    EXPECT_FLOAT_EQ (view.lastLevels[0], 0.25f);
    const auto frames = view.pulseCounter;
    tick (*meter);
    EXPECT_EQ (view.pulseCounter, frames);

    // A second bar is only read from a source that keeps two levels.
    view.twoChannels = true;
    tick (*meter);
    EXPECT_FALSE (view.twoChannels);

    // No source at all: nothing to follow, nothing to crash on.
    PeakMeterContainer orphan (nullptr, "");
    orphan.attachToState (processor.getParameterTree());
    orphan.refreshDisplay();
    EXPECT_EQ (orphan.getView().source, nullptr);
}
