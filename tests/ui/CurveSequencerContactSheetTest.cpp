#include "ContactSheetCheck.h"
#include "CurveSequencerRig.h"
#include "UIScaleReset.h"
#include "ui/look/UIColours.h"
#include "ui/look/UIScale.h"

#include <gtest/gtest.h>

namespace
{
// The sequencer as the editor shows it: sixteen steps with varied values,
// every curve shape, colours alternating by beats of four, a flashing step
// and a playhead.
void showSequence (CurveSequencerRig& rig, bool dimmed)
{
    const float values[] = { 0.25f, 0.75f, 0.5f, 1.0f, 0.0f, 0.6666667f, 0.33f, 0.9f, 0.1f, 0.45f, 0.8f, 0.2f, 0.6f, 0.35f, 1.0f, 0.5f };

    for (size_t i = 0; i < rig.steps.size(); ++i)
    {
        auto& step = *rig.steps[i];
        step.value = values[i];
        step.shape = int32_t (i % 5);
        step.footer->shape = step.shape.load();
        step.spread = i == 7 ? 0.2f : 0.0f;
    }

    rig.container.stepsPerBeat = 4.0f;
    rig.container.setAccentColour (UIColours::accent);
    rig.container.setReferenceLevels (1.0f, 0.0f);
    rig.container.setDimmed (dimmed);
    rig.tick();

    // A dimmed sequencer shows neither (its owner runs no flash then).
    if (dimmed)
        return;

    rig.steps[5]->flashing = true;
    rig.steps[5]->flashAlpha = 0.6f;
    rig.steps[9]->playheadPosition = 0.4f;
    rig.steps[9]->playheadValue = 0.62f;
}

} // namespace

// The editor at its reference height (330) and at 1.5 times that; at each,
// the sequencer as it plays and dimmed.
TEST (ContactSheet, CurveSequencer)
{
    VorlenSequencerParameterList list;
    const int margin = 20;
    std::vector<juce::Image> panels;

    for (const auto zoom : { 1.0f, 1.5f })
    {
        UIScale::setReferenceHeight (330.0f, 1, false);
        UIScale::currentHeight = 330.0f * zoom;

        for (const auto dimmed : { false, true })
        {
            CurveSequencerRig rig (list);
            rig.layOut (juce::roundToInt (820 * zoom), juce::roundToInt (250 * zoom));
            showSequence (rig, dimmed);
            panels.push_back (rig.paint (UIColours::background));

            // A panel shows what the views drew, inside their bounds.
            EXPECT_NE (panels.back().getPixelAt (rig.steps[0]->getWidth() / 2, rig.container.getHeight() - 3), UIColours::background);
        }
    }

    resetUIScale();
    auto sheetHeight = margin;
    auto sheetWidth = 0;

    for (const auto& panel : panels)
    {
        sheetHeight += panel.getHeight() + margin;
        sheetWidth = std::max (sheetWidth, panel.getWidth() + 2 * margin);
    }

    juce::Image sheet (juce::Image::ARGB, sheetWidth, sheetHeight, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff2a2a2a));
    auto y = margin;

    for (const auto& panel : panels)
    {
        g.drawImageAt (panel, margin, y);
        y += panel.getHeight() + margin;
    }

    EXPECT_TRUE (matchesReferenceSheet (sheet, "CurveSequencer"));
}
