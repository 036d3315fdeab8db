/*
 * Paints a contact sheet of this area's containers, built by ContainerBuilder, at scales 1.0 and
 * 1.5, drawing each set normal and then dimmed, and saves the result as "Containers".
 * drawContainers builds each control through its make lambda and sets the host or engine values
 * that each caption names before placing the control on the SheetLayout. PanelModes holds the
 * scales and control specs that the mutable panels' mode map points into. The test gives each
 * scale a fresh processor, so values from one pass do not carry into the next.
 */
#include "ContactSheetSupport.h"
#include "ContainerTestSupport.h"
#include "SliderAndMeterTestSupport.h"

#include "ui/containers/KnobContainer.h"
#include "ui/containers/MutableContainer.h"
#include "ui/containers/OnOffContainer.h"
#include "ui/containers/PeakMeterContainer.h"
#include "ui/containers/RadioContainer.h"
#include "ui/containers/SimpleButtonContainer.h"
#include "ui/containers/SliderContainer.h"
#include "ui/containers/builder/ContainerBuilder.h"
#include "ui/look/UIColours.h"

#include "DSPKernel.h"
#include "VorlenSequencerParameterList.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ContactSheetSupport;
using namespace ContainerTestSupport;
using Index = VorlenSequencerParameterList::Index;

namespace
{
struct PanelModes
{
    DisplayScale unit { 0.0f, 0.0f, 1.0f, "", nullptr, nullptr, -1 };
    DisplayScale pingPongScale { 0.0f, 0.0f, 1.0f, "", nullptr, nullptr, 2 };
    DisplayScale stereoScale { 0.5f, -1.0f, 1.0f, "", nullptr, nullptr, -1 };
    DisplayScale grainScale { 0.5f, 15.0f, 200.0f, "ms", nullptr, nullptr, -1 };
    DisplayScale gridScale { 0.5f, 0.0f, 2.0f, "", nullptr, nullptr, -1 };
    // The specs hold the addresses of the scales above, and modes holds the addresses of the
    // specs. A copy of PanelModes would therefore still point into the original.
    MutableControlSpec feedback { mutableKnob, 1, "Feedback", &unit };
    MutableControlSpec pingPong { mutableOnOffButton, 1, "Ping Pong", &pingPongScale };
    MutableControlSpec stereo { mutableKnob, 1, "Stereo", &stereoScale };
    MutableControlSpec grainSize { mutableSlider, 2, "Grain Size", &grainScale };
    MutableControlSpec grid { mutableRadioButtons, 1, "Grid", &gridScale };
    // Delay has three controls and Pitch has two; the panels select a mode by these names.
    MutableModeMap modes { { "Delay", { &feedback, &pingPong, &stereo } }, { "Pitch", { &grainSize, &grid } } };
};

// Every container of this area, as the builder makes them, normal and dimmed.
void drawContainers (SheetLayout& sheet, VorlenFXProcessor& processor, bool dimmed)
{
    auto& tree = processor.getParameterTree();
    auto* list = processor.getParameterList();
    ContainerBuilder builder;
    // Declared before the panels that point into it, so it is destroyed after them.
    PanelModes modes;
    const auto suffix = juce::String (dimmed ? ", dimmed" : "");

    // Every container is attached to the host tree and gets the pass's dimming before it is
    // placed; colours are passed empty.
    auto make = [&] (int index, const std::string& name, int32_t code, std::vector<ParameterBase*> others, std::vector<std::string> labels)
    {
        auto container = builder.build (list->getEntry (index), name, code, std::move (others), std::move (labels), {});
        container->attachToState (tree);
        container->setDimmed (dimmed);
        return container;
    };

    auto dryWet = make (Index::DryWet, "DryWet", ContainerBuilder::slider, {}, {});
    // The caption's 70% is the DryWet value the test sets before drawing.
    sheet.place (*dryWet, 70, 230, "slider (0): dry/wet 70%" + suffix);

    auto amount = make (Index::SequencerAmount, "Amount", ContainerBuilder::knob, { list->getEntry (Index::SequencerValueMeter) }, {});
    // The engine value is written after the knob is built and before it is placed, so the
    // companion glow is drawn at 0.9.
    processor.getKernel().setUiValue (Index::SequencerValueMeter, 0, 0.9f);
    sheet.place (*amount, 90, 100, "knob (2) with companion glow" + suffix);

    auto length = make (Index::SequencerLength, "Length", ContainerBuilder::knob, {}, {});
    sheet.place (*length, 90, 100, "knob (2): length" + suffix);

    auto waveform = make (Index::SecondaryParameterOne, "Shape", ContainerBuilder::waveformKnob, {}, { "waveform|sin|tri|saw|sqr" });
    sheet.place (*waveform, 90, 100, "waveform knob (3)" + suffix);

    auto meter = make (Index::SequencerValueMeter, "", ContainerBuilder::peakMeter, {}, {});
    auto& view = dynamic_cast<PeakMeterContainer&> (*meter).getView();
    view.inverted = true;
    view.scaled = false;
    // The caption records 0.65 for the 0.35 written here, which is the inverted reading.
    processor.getKernel().setUiValue (Index::SequencerValueMeter, 0, 0.35f);
    sheet.place (*meter, 30, 230, "meter (14): 0.65" + suffix);

    // Both switches are built before the value changes. The off one is placed while Snap is 0, and
    // the on one after Snap is set to 1.
    auto snapOn = make (Index::SequencerSnap, "Grid", ContainerBuilder::onOff, {}, { "SNAP ON", "SNAP OFF" });
    auto snapOff = make (Index::SequencerSnap, "Grid", ContainerBuilder::onOff, {}, { "SNAP ON", "SNAP OFF" });
    sheet.place (*snapOff, 90, 60, "on/off (4): off" + suffix);
    setPlainValue (processor, "SequencerSnap", 1.0f);
    sheet.place (*snapOn, 90, 60, "on/off (4): on" + suffix);
    // Puts Snap back to 0, so the dimmed pass draws the off switch with Snap off again.
    setPlainValue (processor, "SequencerSnap", 0.0f);

    auto reset = make (Index::Reset, "Reset", ContainerBuilder::simpleButton, {}, {});
    reset->setMargins (true, true, false, true);
    sheet.place (*reset, 90, 30, "push button (7)" + suffix);

    // The panel's main parameter is SecondaryParameterOne and its extras are Two and Three. Two
    // was set to 0, which the caption gives as ping pong off.
    auto panel = make (Index::SecondaryParameterOne, "", ContainerBuilder::mutablePanel, { list->getEntry (Index::SecondaryParameterTwo), list->getEntry (Index::SecondaryParameterThree) }, {});
    auto& delay = dynamic_cast<MutableContainer&> (*panel);
    delay.modeMap = &modes.modes;
    delay.setMode ("Delay");
    sheet.place (delay, 90, 230, "mutable (23): Delay, ping pong off" + suffix);

    auto pitchPanel = make (Index::SecondaryParameterOne, "", ContainerBuilder::mutablePanel, { list->getEntry (Index::SecondaryParameterTwo), list->getEntry (Index::SecondaryParameterThree) }, {});
    auto& pitch = dynamic_cast<MutableContainer&> (*pitchPanel);
    pitch.modeMap = &modes.modes;
    pitch.setMode ("Pitch");
    sheet.place (pitch, 90, 230, "mutable (23): Pitch" + suffix);
    sheet.newRow();

    std::vector<std::string> effects { "LOW PASS", "HIGH PASS", "BAND PASS", "VOLUME", "PAN", "PITCH", "F. SHIFTER", "RING MOD.", "WARMTH", "CRUSHER", "DELAY" };
    auto selector = make (Index::EffectType, "", ContainerBuilder::radio, {}, effects);
    dynamic_cast<RadioContainer&> (*selector).horizontal = true;
    // A value of 2 selects the third label, BAND PASS.
    setPlainValue (processor, "EffectType", 2.0f);
    sheet.place (*selector, 780, 44, "radio (13): effect selector, one row, BAND PASS" + suffix);
    sheet.newRow();
}
} // namespace

TEST (ContactSheet, Containers)
{
    // Tall enough for both scales; the last argument clears the image before painting.
    juce::Image image (juce::Image::ARGB, 1500, 2000, true);
    int bottom = 0;
    {
        // The Graphics object lives only inside this block, so it is released before the image is
        // saved.
        juce::Graphics g (image);
        g.fillAll (UIColours::background);
        int top = 10;
        for (const auto scale : { 1.0f, 1.5f })
        {
            SliderAndMeterTestSupport::ScopedScale scoped (scale);
            // A new processor for each scale, with the values that the captions name.
            VorlenFXProcessor processor;
            setPlainValue (processor, "DryWet", 70.0f);
            setPlainValue (processor, "SequencerLength", 12.0f);
            setPlainValue (processor, "SecondaryParameterTwo", 0.0f);
            SheetLayout sheet (g, { 10, top }, scale);
            drawContainers (sheet, processor, false);
            drawContainers (sheet, processor, true);
            // The next scale's pass starts 20 pixels below this one.
            top = sheet.bottom() + 20;
        }
        bottom = top;
    }
    // Saves the image down to bottom, the end of the last pass.
    saveContactSheet (image, bottom, "Containers");
}
