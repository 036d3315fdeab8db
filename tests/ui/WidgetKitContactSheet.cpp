/*
 * Paints the widget kit's dropdowns, popup menu items, arrow buttons, range sliders and button
 * groups onto one image, each with a caption, as a contact sheet. The whole sheet is painted
 * twice, at scale 1 and then at 1.5, and the second pass starts 20 pixels below the bottom of the
 * first. Each draw helper lays its widgets out on a SheetLayout and ends its own row with newRow.
 * The helpers given the processor first set parameter values and then attach their containers to
 * its parameter tree, so every widget shows known values.
 */
#include "ButtonPainting.h"
#include "ContactSheetSupport.h"
#include "ContainerTestSupport.h"

#include "ui/containers/kit/BitFlagsGroupContainer.h"
#include "ui/containers/kit/DoubleSliderContainer.h"
#include "ui/containers/kit/DropdownListContainer.h"
#include "ui/containers/kit/OnOffGroupContainer.h"
#include "ui/look/UIColours.h"
#include "ui/look/kit/ComboBoxLookAndFeel.h"
#include "ui/look/kit/CustomArrowButton.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ContactSheetSupport;
using namespace ContainerTestSupport;

namespace
{
void drawDropdowns (SheetLayout& sheet, VorlenFXProcessor& processor)
{
    auto& tree = processor.getParameterTree();
    // Each widget is made twice, plain and then dimmed, and both go on the same row; the suffix
    // keeps their captions apart.
    for (const auto dimmed : { false, true })
    {
        const auto suffix = juce::String (dimmed ? ", dimmed" : "");
        DropdownListContainer rate (parameterNamed (processor, "SequencerStepsPerBeat"), "Rate", {}, {});
        rate.attachToState (tree);
        rate.setDimmed (dimmed);
        sheet.place (rate, 180, 56, "dropdown: rate 1/16" + suffix);

        // This one has no parameter, only its two labels and two colours.
        DropdownListContainer shapes (nullptr, "Shape", { "SineWave", "Saw" }, { 0xff54bd61, 0xffff6759 });
        shapes.attachToState (tree);
        shapes.setAccentColour (juce::Colour (0xffff6759));
        shapes.setDimmed (dimmed);
        sheet.place (shapes, 140, 56, "dropdown: labels, red accent" + suffix);

        DropdownListContainer plain (nullptr, "Plain", { "NoArrows" }, {});
        plain.showArrows = false;
        plain.attachToState (tree);
        plain.setDimmed (dimmed);
        sheet.place (plain, 120, 56, "dropdown: no arrows" + suffix);
    }
    sheet.newRow();
}

void drawPopupAndArrows (SheetLayout& sheet)
{
    ComboBoxLookAndFeel look;
    const auto itemHeight = sheet.size (26);
    const auto width = sheet.size (150);
    // In JUCE's order the flags are separator, active, highlighted, ticked and sub-menu. The first
    // item is ticked, the second is under the mouse, the third is plain with long text, and the
    // fourth gets its own text colour.
    sheet.draw ({ 0, 0, width, 4 * itemHeight }, "popup: ticked, under the mouse, plain, own colour", [&] (juce::Graphics& g)
                {
                    look.drawPopupMenuBackground (g, width, 4 * itemHeight);
                    const juce::Colour own (0xff54bd61);
                    look.drawPopupMenuItem (g, { 0, 0, width, itemHeight }, false, true, false, true, false, "1/16", {}, nullptr, nullptr);
                    look.drawPopupMenuItem (g, { 0, itemHeight, width, itemHeight }, false, true, true, false, false, "1/8", {}, nullptr, nullptr);
                    look.drawPopupMenuItem (g, { 0, 2 * itemHeight, width, itemHeight }, false, true, false, false, false, "a rather long item text", {}, nullptr, nullptr);
                    look.drawPopupMenuItem (g, { 0, 3 * itemHeight, width, itemHeight }, false, true, false, false, false, "green", {}, nullptr, &own); });
    sheet.draw ({ 0, 0, width, 3 * itemHeight }, "popup background", [&] (juce::Graphics& g)
                { look.drawPopupMenuBackground (g, width, 3 * itemHeight); });

    // Each pair is a width and whether the arrow is drawn pressed. The pressed case gets 0.5 as
    // its second constructor argument and 0 otherwise, and is also passed to paintButton as its
    // down state.
    for (const auto& [arrowWidth, down] : std::vector<std::pair<int, bool>> { { 36, false }, { 36, true }, { 20, false }, { 10, false } })
    {
        CustomArrowButton arrow ("next", down ? 0.5f : 0.0f, UIColours::accent);
        arrow.setBounds (0, 0, sheet.size (arrowWidth), sheet.size (40));
        // down is copied into the lambda by name because a C++17 lambda cannot capture a
        // structured binding.
        sheet.draw (arrow.getLocalBounds(), juce::String (arrowWidth) + (down ? " previous, pressed" : " next"), [&arrow, down = down] (juce::Graphics& g)
                    { arrow.paintButton (g, false, down); });
    }
    sheet.newRow();
}

void drawRangeSliders (SheetLayout& sheet, VorlenFXProcessor& processor)
{
    auto& tree = processor.getParameterTree();
    // Both values are set once, before the loop, so the plain and dimmed sliders show the same
    // range.
    setPlainValue (processor, "SequencerSmoothSize", 10.0f);
    setPlainValue (processor, "SequencerLength", 8.0f);
    for (const auto dimmed : { false, true })
    {
        const auto suffix = juce::String (dimmed ? ", dimmed" : "");
        DoubleSliderContainer range (parameterNamed (processor, "SequencerSmoothSize"), parameterNamed (processor, "SequencerLength"), "Range", {});
        range.attachToState (tree);
        range.setDimmed (dimmed);
        sheet.place (range, 260, 56, "range slider: 1/3 and 1/2" + suffix);

        DoubleSliderContainer recoloured (parameterNamed (processor, "SequencerSmoothSize"), parameterNamed (processor, "SequencerLength"), "Colours", { 0xff333333, 0xffffcc00 });
        recoloured.attachToState (tree);
        // Region 2 is dimmed after attaching and before the whole container's dimming is set; the
        // caption calls it the right region.
        recoloured.getView().regionDimmed[2] = true;
        recoloured.setDimmed (dimmed);
        sheet.place (recoloured, 200, 56, "two colours given, right region dimmed" + suffix);
    }
    sheet.newRow();
}

void drawButtonGroups (SheetLayout& sheet, VorlenFXProcessor& processor)
{
    auto& tree = processor.getParameterTree();
    setPlainValue (processor, "SequencerSnap", 1.0f);
    setPlainValue (processor, "SecondaryParameterOne", 0.0f);
    setPlainValue (processor, "SecondaryParameterTwo", 1.0f);
    // 5 is binary 101, so bits 0 and 2 are on and bit 1 is off, as the caption says.
    setPlainValue (processor, "EffectType", 5.0f);
    for (const auto dimmed : { false, true })
    {
        const auto suffix = juce::String (dimmed ? ", dimmed" : "");
        OnOffGroupContainer switches ({ parameterNamed (processor, "SequencerSnap"), parameterNamed (processor, "SecondaryParameterOne"), parameterNamed (processor, "SecondaryParameterTwo") },
                                      "Switches",
                                      { "SNAP", "ONE", "TWO" });
        switches.attachToState (tree);
        switches.setDimmed (dimmed);
        sheet.place (switches, 160, 90, "on/off group: on, off, on" + suffix);

        BitFlagsGroupContainer flags (parameterNamed (processor, "EffectType"), "Flags", { "BIT 0", "BIT 1", "BIT 2" });
        // The column count is set before attaching, like showArrows in the dropdowns.
        flags.columns = 3;
        flags.attachToState (tree);
        flags.setAccentColour (juce::Colour (0xff54bd61));
        flags.setDimmed (dimmed);
        sheet.place (flags, 200, 60, "bit flags 5 (bits 0, 2), three columns" + suffix);
    }
    sheet.newRow();
}

int drawSheet (juce::Graphics& g, juce::Point<int> origin, float scale)
{
    // The scale applies only while this object lives, that is, for this one sheet. Each call also
    // makes a fresh processor, and the helpers set its values again.
    ButtonPainting::ScopedScale scaled (scale);
    VorlenFXProcessor processor;
    SheetLayout sheet (g, origin, scale);
    drawDropdowns (sheet, processor);
    drawPopupAndArrows (sheet);
    drawRangeSliders (sheet, processor);
    drawButtonGroups (sheet, processor);
    // The lowest point drawn, which the caller uses to place the next pass.
    return sheet.bottom();
}

} // namespace

TEST (ContactSheet, WidgetKitOne)
{
    // The last argument clears the image to transparent before anything is filled.
    juce::Image image (juce::Image::ARGB, 2400, 3000, true);
    int bottom = 0;
    {
        // The Graphics lives in its own block, so it is destroyed before the image is saved.
        juce::Graphics g (image);
        g.fillAll (UIColours::background);
        // Comparing with the starting 0 keeps bottom from ever going down.
        bottom = juce::jmax (drawSheet (g, { 10, 10 }, 1.0f), bottom);
        bottom = juce::jmax (drawSheet (g, { 10, bottom + 20 }, 1.5f), bottom);
    }
    saveContactSheet (image, bottom, "WidgetKitOne");
}
