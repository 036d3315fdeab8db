/*
 * Renders a contact sheet of XY and step widgets: plain, MIDI and time-stop XY pads, LED lamps,
 * simple curves and a step sequencer, all bound to one rig built from entries. Some looks are
 * reached by sending a mouse press to the view before placing it and releasing it afterwards. The
 * processor is shared, so plain values set in one group carry into later ones. The test draws the
 * sheet at scale 1 and 1.5 and saves the image down to the lower bottom.
 */
#include "ButtonPainting.h"
#include "ContactSheetSupport.h"
#include "ContainerTestSupport.h"
#include "KitRig.h"

#include "ui/containers/kit/LEDContainer.h"
#include "ui/containers/kit/SimpleCurveContainer.h"
#include "ui/containers/kit/StepSequencerContainer.h"
#include "ui/containers/kit/TimeStopXYControlContainer.h"
#include "ui/containers/kit/XYControlContainer.h"
#include "ui/containers/kit/XYMidiContainer.h"
#include "ui/look/UIColours.h"
#include "ui/look/kit/XYControlView.h"

#include "ParameterUI.h"

#include <gtest/gtest.h>

using namespace ContactSheetSupport;
using namespace ContainerTestSupport;

namespace
{
// The enumerators double as rig indices 0 to 8. The sixteen step parameters start at firstStep (8)
// and take indices 8 to 23.
enum Index
{
    padX,
    padY,
    timeStop,
    hold,
    lamps,
    shape,
    levels,
    mode,
    firstStep
};

// Only 0 reads as Unipolar; every other value reads as Bipolar.
std::string modeText (int value)
{
    return value == 0 ? "Unipolar" : "Bipolar";
}

std::vector<KitRig::Entry> entries()
{
    // The mode entry is built on its own so its text function can be set before it joins the
    // table.
    auto modeEntry = KitRig::parameter (mode, "CurveMode", 0.0f, 1.0f, 0.0f, ParameterUnit::Integer);
    modeEntry.spec.valueToTextFunction = modeText;
    std::vector<KitRig::Entry> table { KitRig::parameter (padX, "PadX", 0.0f, 1.0f, 0.0f),
                                       KitRig::parameter (padY, "PadY", 0.0f, 1.0f, 0.0f),
                                       KitRig::parameter (timeStop, "TimeStop", 0.0f, 1.0f, 0.0f, ParameterUnit::OffOn),
                                       KitRig::parameter (hold, "PadHold", 0.0f, 1.0f, 0.0f, ParameterUnit::OffOn),
                                       KitRig::display (lamps, "Lamps", 4),
                                       KitRig::parameter (shape, "CurveShape", -1.0f, 1.0f, 0.0f),
                                       KitRig::display (levels, "CurveLevels", 3),
                                       modeEntry };
    // Adds Step1 to Step16 at firstStep + 0 to firstStep + 15.
    for (int step = 0; step < 16; ++step)
        table.push_back (KitRig::parameter (firstStep + step, "Step" + std::to_string (step + 1), 0.0f, 1.0f, 0.0f));
    return table;
}

void pressAtProportion (XYControlView& view, float x, float y)
{
    // Converts proportions to pixels, flipping y because component y grows downward. On a 200 by
    // 100 view, (0.7, 0.3) lands at (140, 70).
    const juce::Point<float> at (x * static_cast<float> (view.getWidth()), (1.0f - y) * static_cast<float> (view.getHeight()));
    view.mouseDown (pressAt (view, at, juce::ModifierKeys::leftButtonModifier));
}

void drawPads (SheetLayout& sheet, KitRig::Processor& processor)
{
    auto& tree = processor.getParameterTree();
    auto* x = processor.parameterAt (padX);
    auto* y = processor.parameterAt (padY);
    {
        XYControlContainer<XYControlView> idle (x, y, "XY pad");
        idle.attachToState (tree);
        sheet.place (idle, 170, 150, "XY pad, idle");
    }
    {
        XYControlContainer<XYControlView> pressed (x, y, "XY pad");
        pressed.attachToState (tree);
        // Bounds are set before the press, because pressAtProportion scales by the view's current
        // width and height.
        pressed.setBounds (0, 0, sheet.size (170), sheet.size (150));
        pressAtProportion (pressed.getView(), 0.7f, 0.3f);
        sheet.place (pressed, 170, 150, "XY pad pressed at (0.7, 0.3)");
        // The release comes after placing, so the pressed look is the one drawn.
        pressed.getView().mouseUp (pressAt (pressed.getView(), {}, {}));
    }
    {
        XYControlContainer<XYControlView> handleOnly (x, y, "Handle only");
        handleOnly.attachToState (tree);
        handleOnly.setAccentColour (UIColours::green);
        handleOnly.getView().showFills = false;
        handleOnly.getView().markerOnlyWhileDragging = false;
        // Puts the handle at (0, 0) whatever the press above left in the pad parameters.
        processor.setPlain (padX, 0.0f);
        processor.setPlain (padY, 0.0f);
        handleOnly.getView().hovering = true;
        sheet.place (handleOnly, 170, 150, "no fills, at (0, 0), hovered, green");
    }
    for (const auto held : { false, true })
    {
        // Hold is set before each MIDI pad is built.
        processor.setPlain (hold, held ? 1.0f : 0.0f);
        processor.setPlain (padX, 0.25f);
        processor.setPlain (padY, 0.75f);
        XYMidiContainer midi (x, y, processor.parameterAt (hold), "XY midi");
        midi.attachToState (tree);
        midi.setDimmed (held);
        sheet.place (midi, 170, 150, held ? "XY-MIDI at (0.25, 0.75), hold on, dimmed" : "XY-MIDI at (0.25, 0.75), hold off");
    }
    // Hold is reset so later groups start with it off.
    processor.setPlain (hold, 0.0f);
    sheet.newRow();

    for (const auto stopped : { false, true })
    {
        TimeStopXYControlContainer pad (x, y, processor.parameterAt (timeStop), "Time stop");
        pad.attachToState (tree);
        pad.setBounds (0, 0, sheet.size (220), sheet.size (170));
        if (stopped)
            pressAtProportion (pad.getView(), 0.15f, 0.6f);
        sheet.place (pad, 220, 170, stopped ? "time stop held at (0.15, 0.6)" : "time stop, idle");
        if (stopped)
            pad.getView().mouseUp (pressAt (pad.getView(), {}, {}));
    }
    {
        TimeStopXYControlContainer pad (x, y, processor.parameterAt (timeStop), "Time stop");
        pad.attachToState (tree);
        pad.setBounds (0, 0, sheet.size (220), sheet.size (170));
        pressAtProportion (pad.getView(), 0.9f, 0.2f);
        // Progress is set after the press, just before the pad is drawn.
        pad.getView().progress = 0.6f;
        pad.setDimmed (true);
        sheet.place (pad, 220, 170, "held at (0.9, 0.2), progress 0.6, dimmed");
        pad.getView().mouseUp (pressAt (pad.getView(), {}, {}));
    }
    sheet.newRow();
}

void drawLampsAndCurves (SheetLayout& sheet, KitRig::Processor& processor)
{
    auto& tree = processor.getParameterTree();
    auto& kernel = processor.getKernel();
    // Four lamp levels go into slots 0 to 3 of the lamps entry.
    const std::vector<float> lampLevels { 0.0f, 0.33f, 0.66f, 1.0f };
    for (size_t i = 0; i < lampLevels.size(); ++i)
        kernel.setUiValue (lamps, static_cast<int> (i), lampLevels[i]);
    {
        LEDContainer led (dynamic_cast<ParameterUI*> (processor.entry (lamps)), "LEDs");
        led.getView().setCount (4);
        led.attachToState (tree);
        sheet.place (led, 60, 170, "4 lamps: 0, 1/3, 2/3, 1");
    }
    {
        LEDContainer single (dynamic_cast<ParameterUI*> (processor.entry (lamps)), "LED");
        single.attachToState (tree);
        single.setAccentColour (UIColours::red);
        // Slot 0 is raised to 1 here, after the four-lamp container is gone, so the single lamp
        // shows full.
        kernel.setUiValue (lamps, 0, 1.0f);
        sheet.place (single, 80, 60, "one lamp, full, red");
    }

    struct Curve
    {
        float shapeValue;
        bool bipolar;
        bool withPoints;
        bool dimmed;
        const char* caption;
    };
    // Three level slots: 0.25, 0.75, 0.75, which the caption lists as dots at 0.25 and 0.75.
    kernel.setUiValue (levels, 0, 0.25f);
    kernel.setUiValue (levels, 1, 0.75f);
    kernel.setUiValue (levels, 2, 0.75f);
    for (const auto& curve : std::vector<Curve> {
             { 0.0f, false, false, false, "shape 0" },
             { 0.8f, false, true, false, "shape 0.8, dots at 0.25, 0.75" },
             { -0.6f, false, false, false, "shape -0.6" },
             { 1.0f, false, false, false, "shape 1 (the limit)" },
             { 0.6f, true, true, false, "bipolar, shape 0.6, dots" },
             { 0.6f, true, true, true, "bipolar, dimmed" } })
    {
        processor.setPlain (shape, curve.shapeValue);
        processor.setPlain (mode, curve.bipolar ? 1.0f : 0.0f);
        // The levels entry is passed only when dots are wanted, and the mode parameter only for
        // bipolar curves; otherwise each is null.
        SimpleCurveContainer container (processor.parameterAt (shape),
                                        "Curve",
                                        curve.withPoints ? dynamic_cast<ParameterUI*> (processor.entry (levels)) : nullptr,
                                        curve.bipolar ? processor.parameterAt (mode) : nullptr);
        container.attachToState (tree);
        container.setDimmed (curve.dimmed);
        sheet.place (container, 150, 170, curve.caption);
    }
    sheet.newRow();
}

void drawSteps (SheetLayout& sheet, KitRig::Processor& processor)
{
    std::vector<Parameter*> others;
    // Steps 2 to 16 go into others, while step 1 is passed separately and left at 0. Each value is
    // step % 5 / 4: step 1 gives 0.25, step 4 gives 1 and step 5 gives 0.
    for (int step = 1; step < 16; ++step)
    {
        others.push_back (processor.parameterAt (firstStep + step));
        processor.setPlain (firstStep + step, static_cast<float> (step % 5) / 4.0f);
    }
    for (const auto dimmed : { false, true })
    {
        StepSequencerContainer row (processor.parameterAt (firstStep), others, "Steps");
        row.attachToState (processor.getParameterTree());
        // getStep counts from 0, so index 6 is the seventh step the caption names.
        row.getStep (6).flashing = true;
        row.setDimmed (dimmed);
        sheet.place (row, 420, 130, dimmed ? "step sequencer, dimmed" : "step sequencer: values 0, 1/4 .. 1; step 7 flashing");
    }
    sheet.newRow();
}

int drawSheet (juce::Graphics& g, juce::Point<int> origin, float scale)
{
    ButtonPainting::ScopedScale scaled (scale);
    KitRig::Processor processor (entries());
    SheetLayout sheet (g, origin, scale);
    drawPads (sheet, processor);
    drawLampsAndCurves (sheet, processor);
    drawSteps (sheet, processor);
    return sheet.bottom();
}
} // namespace

TEST (ContactSheet, KitXY)
{
    juce::Image image (juce::Image::ARGB, 2000, 2200, true);
    int bottom = 0;
    {
        juce::Graphics g (image);
        g.fillAll (UIColours::background);
        bottom = juce::jmax (drawSheet (g, { 10, 10 }, 1.0f), bottom);
        bottom = juce::jmax (drawSheet (g, { 10, bottom + 20 }, 1.5f), bottom);
    }
    saveContactSheet (image, bottom, "KitXY");
}
