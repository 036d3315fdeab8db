/*
 * Races host automation on a second thread against the message thread's ticks and mouse edits on
 * six containers bound to real processor parameters. The automation thread writes random
 * normalised values to six parameters and to the meter's engine value until editsDone is set, then
 * writes finalValues and a meter level of 0.5. The main thread runs 200 rounds; each round
 * delivers messages, ticks every container and then makes one edit chosen by i % 5. After the
 * join, a last tickAll delivers the queued updates, and every control and host value must show the
 * final values.
 */
#include "ContainerTestSupport.h"

#include "ui/containers/KnobContainer.h"
#include "ui/containers/MutableContainer.h"
#include "ui/containers/OnOffContainer.h"
#include "ui/containers/PeakMeterContainer.h"
#include "ui/containers/RadioContainer.h"
#include "ui/containers/SliderContainer.h"

#include "DSPKernel.h"
#include "VorlenSequencerParameterList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <thread>

using namespace ContainerTestSupport;
using Index = VorlenSequencerParameterList::Index;

namespace
{
struct FinalValue
{
    const char* identifier;
    float plain;
};

// The values the automation ends on, after every mouse edit.
const FinalValue finalValues[] = {
    { "DryWet", 40.0f },
    { "SequencerAmount", 25.0f },
    { "SequencerSnap", 1.0f },
    { "EffectType", 6.0f },
    { "SecondaryParameterOne", 0.75f },
    { "SecondaryParameterTwo", 0.0f },
};

// Host automation as the audio thread makes it: random values for every
// followed parameter and the engine's meter level, until told to stop,
// then the final values.
void automate (VorlenFXProcessor& processor, const std::atomic<bool>& editsDone)
{
    // The fixed seed repeats the same value sequence on every run, although the interleaving with
    // the message thread still varies.
    std::mt19937 random (7);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    auto& tree = processor.getParameterTree();
    while (! editsDone.load())
    {
        for (const auto& value : finalValues)
            tree.getParameter (value.identifier)->setValueNotifyingHost (unit (random));
        // Feeds the meter's channel 0 through the engine, the way the audio thread reports levels.
        processor.getKernel().setUiValue (Index::SequencerValueMeter, 0, unit (random));
        // Yielding gives the message thread a chance to run between bursts of writes.
        std::this_thread::yield();
    }
    // These writes happen only after the main thread sets editsDone, which it does once all its
    // edits are finished. That ordering is what makes the automation's value the last one.
    for (const auto& value : finalValues)
        setPlainValue (processor, value.identifier, value.plain);
    processor.getKernel().setUiValue (Index::SequencerValueMeter, 0, 0.5f);
}
} // namespace

// Host automation from a second thread while the message thread runs the
// editor's ticks and mouse edits: race-free (this test runs under
// ThreadSanitizer too), and the last value wins.
TEST (ContainerThreading, AutomationDuringTicksAndEditsEndsOnTheLastValue)
{
    VorlenFXProcessor processor;
    auto& tree = processor.getParameterTree();

    SliderContainer dryWet (parameterNamed (processor, "DryWet"), "Mix", {});
    KnobContainer amount (parameterNamed (processor, "SequencerAmount"), "Amount", {});
    OnOffContainer snap (parameterNamed (processor, "SequencerSnap"), "Grid", { "SNAP ON", "SNAP OFF" });
    RadioContainer effects (parameterNamed (processor, "EffectType"), "", { "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K" });
    PeakMeterContainer meter (dynamic_cast<ParameterUI*> (entryNamed (processor, "SequencerValueMeter")), "");
    // The panel is built from the three secondary parameters; its controls come from the mode map
    // set below.
    MutableContainer panel ({ parameterNamed (processor, "SecondaryParameterOne"), parameterNamed (processor, "SecondaryParameterTwo"), parameterNamed (processor, "SecondaryParameterThree") }, "");

    DisplayScale unit;
    DisplayScale pingPong { 0.0f, 0.0f, 1.0f, "", nullptr, nullptr, 2 };
    MutableControlSpec feedback { mutableKnob, 1, "Feedback", &unit };
    MutableControlSpec pingPongSwitch { mutableOnOffButton, 1, "Ping Pong", &pingPong };
    MutableControlSpec stereo { mutableKnob, 1, "Stereo", &unit };
    // A single Delay mode holding a knob, an on/off switch and another knob.
    MutableModeMap modes { { "Delay", { &feedback, &pingPongSwitch, &stereo } } };
    panel.modeMap = &modes;

    std::vector<UIContainer*> containers { &dryWet, &amount, &snap, &effects, &meter, &panel };
    for (auto* container : containers)
    {
        container->setBounds (0, 0, 120, 240);
        container->attachToState (tree);
    }
    // The mode is chosen after attachToState has run for every container.
    panel.setMode ("Delay");
    effects.horizontal = true;
    // The radio is laid out in one row, across a bounds wide enough for its eleven buttons.
    effects.setBounds (0, 0, 880, 40);

    // Messages are delivered first, so that attachment updates posted by the automation thread
    // land before the ticks. The panel is refreshed explicitly, whatever its needsTimerRefresh
    // says.
    auto tickAll = [&]
    {
        deliverPendingMessages();
        for (auto* container : containers)
            tick (*container);
        panel.refreshDisplay();
    };

    std::atomic<bool> editsDone { false };
    std::thread automation ([&]
                            { automate (processor, editsDone); });

    // Each of the five kinds of edit runs 40 times.
    for (int i = 0; i < 200; ++i)
    {
        tickAll();
        switch (i % 5)
        {
            case 0:
                clickOn (snap.getButton());
                break;
            case 1:
                // Edit rounds fall on i = 1, 6, 11 and so on; i % 11 steps through the radio's
                // buttons.
                clickOn (effects.getButton (i % effects.getNumButtons()));
                break;
            case 2:
            {
                auto& slider = dryWet.getSlider();
                const auto centre = slider.getLocalBounds().getCentre().toFloat();
                // Drags down by i % 40 pixels. For example, i = 2 moves 2 pixels and i = 37 moves
                // 37.
                dragFromTo (slider, centre, centre + juce::Point<float> (0.0f, static_cast<float> (i % 40)));
                break;
            }
            case 3:
                clickOn (panel.onOff->getButton());
                break;
            default:
                // Rounds with i % 5 == 4 toggle the dimming: i = 4 dims and i = 9 undims.
                dryWet.setDimmed (i % 2 == 0);
                break;
        }
    }
    editsDone = true;
    automation.join();
    // Delivers the updates posted by the final writes, which the checks below depend on.
    tickAll();

    EXPECT_FLOAT_EQ (static_cast<float> (dryWet.getSlider().getValue()), 40.0f);
    EXPECT_FLOAT_EQ (static_cast<float> (amount.getSlider().getValue()), 25.0f);
    EXPECT_TRUE (snap.getButton().getToggleState());
    // EffectType ends on 6, so position 6 must be selected.
    EXPECT_EQ (effects.selectedPosition(), 6);
    EXPECT_FLOAT_EQ (meter.getView().lastLevels[0], 0.5f);
    EXPECT_FALSE (panel.onOff->getButton().getToggleState());
    // SecondaryParameterTwo ends at 0; the test expects the switch off and the third knob dimmed.
    EXPECT_TRUE (panel.knobs[2]->dimmed);
    // SecondaryParameterOne ends at 0.75, which the first knob must show as 0.8.
    EXPECT_EQ (panel.knobs[0]->look.fixedText, "0.8");
    for (const auto& value : finalValues)
        EXPECT_FLOAT_EQ (plainValue (processor, value.identifier), value.plain) << value.identifier;
}
