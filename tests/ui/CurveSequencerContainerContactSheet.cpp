/*
 * Paints the product sequencer container for three effect looks at two zoom levels and compares
 * the arranged sheet with a stored reference. Each panel comes from paintSequencer, which builds a
 * fresh processor and container, sets every step's value and curve through the host parameters,
 * applies the look, starts a flash on step 5 and ticks four times before painting. The test sets
 * the UI scale for each zoom, collects one row of panels per zoom, resets the scale, and lays the
 * rows out with 20 px margins on a dark background.
 */
#include "ContactSheetCheck.h"
#include "ContainerTestSupport.h"
#include "CurveSequencerRig.h"
#include "TemporaryHome.h"
#include "UIScaleReset.h"

#include "ui/containers/CurveSequencerContainer.h"
#include "ui/look/CurveSequencerStep.h"
#include "ui/look/UIColours.h"
#include "ui/look/UIScale.h"

#include "VorlenSequencerParameterList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace ContainerTestSupport;

namespace
{
// Kept at namespace scope so its lifetime covers the whole sheet test.
const auto sheetHome = useTemporaryHome();

using List = VorlenSequencerParameterList;

// How the editor sets the sequencer up for an effect: colour, rate, length,
// axis and the steps' spread.
struct SequencerLook
{
    juce::Colour accent;
    float stepsPerBeat;
    int length;
    std::vector<AxisLabel> labels;
    float gridLevel;
    float stepLevel;
    float spread;
    bool dimmed;
};

std::vector<SequencerLook> looks()
{
    const std::vector<AxisLabel> lowPass { { 1.0f, "20kHz", 0, 0.4f }, { 0.8974359f, "10kHz", 0, 0.4f }, { 0.5641026f, "1kHz", 0, 0.4f }, { 0.23333333f, "100Hz", 0, 0.4f }, { 0.0f, "20Hz", 0, 0.4f } };
    const std::vector<AxisLabel> pan { { 1.0f, "100%L", 1, 0.4f }, { 0.75f, "50%L", 0, 0.4f }, { 0.5f, "C", 0, 0.8f }, { 0.25f, "50%R", 0, 0.4f }, { 0.0f, "100%R", 0, 0.4f } };
    std::vector<AxisLabel> delay;
    // Six labels, at positions 0, 0.2, ... 1.0.
    for (int k = 0; k <= 5; ++k)
        delay.push_back (AxisLabel::fromPosition (float (k) / 5.0f, "ms", 50.0f, false));

    // Field order: accent, steps per beat, length, labels, grid level, step level, spread, dimmed.
    // The second look runs twelve steps, so its last four are hidden.
    return { { juce::Colour (0xff00b8f8), 4.0f, 16, lowPass, 1.0f, 0.0f, 0.0f, false },
             { juce::Colour (0xffffb900), 2.0f, 12, pan, 0.5f, 0.5f, 0.3f, false },
             { juce::Colour (0xff54bd61), 1.0f, 16, delay, 0.0f, 0.0f, 0.0f, true } };
}

std::unique_ptr<CurveSequencerContainer> makeSequencer (VorlenFXProcessor& processor)
{
    return makeProductSequencer (*processor.getParameterList(), "Sequencer");
}

// One sequencer in its cell, its steps set through the host, after the
// ticks the editor would have run (a flash under way on step 5).
juce::Image paintSequencer (const SequencerLook& look, float zoom)
{
    VorlenFXProcessor processor;
    auto sequencer = makeSequencer (processor);
    // 540 x 260 at zoom 1, and 810 x 390 at zoom 1.5.
    sequencer->setBounds (0, 0, juce::roundToInt (540 * zoom), juce::roundToInt (260 * zoom));
    sequencer->attachToState (processor.getParameterTree());

    const float values[] = { 0.25f, 0.75f, 0.5f, 1.0f, 0.0f, 0.6666667f, 0.33f, 0.9f, 0.1f, 0.45f, 0.8f, 0.2f, 0.6f, 0.35f, 1.0f, 0.5f };
    for (int step = 0; step < List::stepCount; ++step)
    {
        // Identifiers run Step01Value .. Step16Value. The curves cycle through 0 .. 4, so every
        // shape appears.
        setPlainValue (processor, juce::String::formatted ("Step%02dValue", step + 1).toStdString(), values[step]);
        setPlainValue (processor, juce::String::formatted ("Step%02dCurve", step + 1).toStdString(), float (step % 5));
    }

    sequencer->stepsPerBeat = look.stepsPerBeat;
    sequencer->setAccentColour (look.accent);
    sequencer->setStepCount (look.length);
    sequencer->setAxisLabels (look.labels);
    sequencer->setReferenceLevels (look.gridLevel, look.stepLevel);
    for (int step = 0; step < List::stepCount; ++step)
        sequencer->getStep (step).spread = look.spread;
    sequencer->setDimmed (look.dimmed);

    // Twelve ticks long, so after the four ticks below the flash is still partway through its fade
    // when painted.
    sequencer->startFlash (5, 12.0f);
    for (int i = 0; i < 4; ++i)
        tick (*sequencer);

    juce::Image image (juce::Image::ARGB, sequencer->getWidth(), sequencer->getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (UIColours::background);
    sequencer->paintEntireComponent (g, true);
    return image;
}
} // namespace

// The sequencer as the editor shows it for three effects (blue at four
// steps a beat, amber at two with twelve steps and spread handles, green
// dimmed), at the reference height 330 and at 1.5 times that.
TEST (ContactSheet, CurveSequencerContainer)
{
    constexpr int margin = 20;
    std::vector<std::vector<juce::Image>> rows;

    for (const auto zoom : { 1.0f, 1.5f })
    {
        // The scale is set again for each zoom, because every paint reads the current height.
        UIScale::setReferenceHeight (330.0f, 1, false);
        UIScale::currentHeight = 330.0f * zoom;
        rows.emplace_back();
        for (const auto& look : looks())
            rows.back().push_back (paintSequencer (look, zoom));
    }
    // Reset before the sheet is built, so the global scale does not carry over into later tests.
    resetUIScale();

    int width = 0;
    int height = margin;
    for (const auto& row : rows)
    {
        int rowWidth = margin;
        for (const auto& panel : row)
            rowWidth += panel.getWidth() + margin;
        width = std::max (width, rowWidth);
        // Each row's panels share the same height. At zoom 1 the row is 20 + 3 * (540 + 20) = 1700
        // wide; the sheet is 20 + 280 + 410 = 710 high.
        height += row.front().getHeight() + margin;
    }

    juce::Image sheet (juce::Image::ARGB, width, height, true);
    {
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xff2a2a2a));
        int y = margin;
        for (const auto& row : rows)
        {
            int x = margin;
            for (const auto& panel : row)
            {
                g.drawImageAt (panel, x, y);
                x += panel.getWidth() + margin;
            }
            y += row.front().getHeight() + margin;
        }
    }

    EXPECT_TRUE (matchesReferenceSheet (sheet, "CurveSequencerContainer"));
}
