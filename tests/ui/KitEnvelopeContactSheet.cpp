/*
 * Renders a contact-sheet image of envelope widgets so their look can be checked by eye: ADSR
 * containers bound to a processor's parameters, bare ADSRShape drawings for several stage
 * settings, and firefly views posed with live display values. drawSheet builds one processor from
 * the envelope table and draws the three groups in order into a SheetLayout. Each group ends its
 * row with newRow, and drawSheet returns the sheet's bottom edge. The test draws the whole sheet
 * twice, at scale 1 and 1.5, with the second pass starting 20 pixels below the first, then hands
 * the lower bottom to saveContactSheet.
 */
#include "ButtonPainting.h"
#include "ContactSheetSupport.h"
#include "ContainerTestSupport.h"
#include "EnvelopeTestSupport.h"

#include "ui/containers/kit/ADSRContainer.h"
#include "ui/containers/kit/FireflyViewContainer.h"
#include "ui/look/UIColours.h"
#include "ui/look/kit/ADSRShape.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace ContactSheetSupport;
using namespace EnvelopeTestSupport;

namespace
{
void drawEnvelopes (SheetLayout& sheet, KitRig::Processor& processor)
{
    auto& tree = processor.getParameterTree();
    // Plain values are set before any container is built and attached, so all three containers
    // share sustain 0.6, release 400 and velocity 0.7.
    processor.setPlain (sustainIndex, 0.6f);
    processor.setPlain (releaseIndex, 400.0f);
    processor.setPlain (velocityIndex, 0.7f);
    // The three containers differ in the last index given to extrasUpTo: releaseIndex here,
    // velocityIndex in the two below.
    ADSRContainer four (processor.parameterAt (attackIndex), extrasUpTo (processor, releaseIndex), "Envelope");
    four.attachToState (tree);
    sheet.place (four, 240, 170, "envelope: attack 1/4, decay 1/2, sustain 0.6, release 0.4");

    ADSRContainer withVelocity (processor.parameterAt (attackIndex), extrasUpTo (processor, velocityIndex), "Envelope");
    withVelocity.attachToState (tree);
    withVelocity.setAccentColour (juce::Colour (0xff54bd61));
    sheet.place (withVelocity, 300, 170, "with velocity, green accent");

    ADSRContainer dimmed (processor.parameterAt (attackIndex), extrasUpTo (processor, velocityIndex), "Envelope");
    dimmed.attachToState (tree);
    dimmed.setDimmed (true);
    sheet.place (dimmed, 300, 170, "dimmed (the container's own look)");
    sheet.newRow();
}

void drawShapes (SheetLayout& sheet)
{
    // One ADSRShape setting plus the caption drawn under it.
    struct Stages
    {
        float attack, decay, sustain, release;
        const char* caption;
    };
    for (const auto& stages : std::vector<Stages> { { 0.0f, 0.0f, 0.0f, 0.0f, "shape: all 0" },
                                                    { 1.0f, 1.0f, 0.5f, 1.0f, "attack, decay, release 1, sustain 1/2" },
                                                    { 0.2f, 0.3f, 1.0f, 0.5f, "sustain at the top" },
                                                    { 0.5f, 0.5f, 0.0f, 0.1f, "sustain 0, short release" } })
    {
        ADSRShape shape;
        // Bounds must be set before drawing, because getLocalBounds below gives the area handed to
        // sheet.draw.
        shape.setBounds (0, 0, sheet.size (160), sheet.size (100));
        shape.attack = stages.attack;
        shape.decay = stages.decay;
        shape.sustain = stages.sustain;
        shape.release = stages.release;
        // The shape is painted through a callback rather than placed as a component. The lambda
        // holds shape by reference, so it is only good while this loop pass lives. The false
        // passed to paintEntireComponent means the shape's alpha is not ignored.
        sheet.draw (shape.getLocalBounds(), stages.caption, [&shape] (juce::Graphics& g)
                    { shape.paintEntireComponent (g, false); });
    }
    sheet.newRow();
}

void drawFireflies (SheetLayout& sheet)
{
    constexpr int fireflyIndex = 0;
    // A processor of its own with one display entry of 4 value slots, which the four values of
    // each pose fill.
    KitRig::Processor processor ({ KitRig::display (fireflyIndex, "Firefly", 4) });
    struct Pose
    {
        std::vector<float> values;
        bool lit;
        const char* caption;
    };
    for (const auto& pose : std::vector<Pose> { { { 0.0f, 0.0f, 440.0f, 1000.0f }, false, "firefly: open, 440 and 1000 Hz" },
                                                { { 0.5f, 0.25f, 27.0f, 82.4f }, false, "front half, back quarter folded" },
                                                { { 1.0f, 1.0f, 0.0f, 20000.0f }, false, "folded, 0 and 20000 Hz" },
                                                { { 0.2f, 0.0f, 261.63f, 523.25f }, true, "lit" } })
    {
        juce::Component window;
        window.setBounds (0, 0, sheet.size (600), sheet.size (330));
        // The entry is cast to ParameterUI; an entry of another type would give the container a
        // null pointer.
        FireflyViewContainer firefly (dynamic_cast<ParameterUI*> (processor.entry (fireflyIndex)), "Firefly");
        window.addAndMakeVisible (firefly);
        firefly.attachToState (processor.getParameterTree());
        firefly.lit = pose.lit;
        // Values go in after attachToState through the kernel's UI slots. The processor is shared
        // by all poses, so each pose overwrites all four slots.
        for (size_t slot = 0; slot < pose.values.size(); ++slot)
            processor.getKernel().setUiValue (fireflyIndex, static_cast<int> (slot), pose.values[slot]);
        sheet.place (firefly, 260, 170, pose.caption);
    }
    sheet.newRow();
}

int drawSheet (juce::Graphics& g, juce::Point<int> origin, float scale)
{
    // The scale guard lives for the whole function, so every widget on this sheet is drawn at that
    // scale.
    ButtonPainting::ScopedScale scaled (scale);
    KitRig::Processor processor (envelopeTable());
    SheetLayout sheet (g, origin, scale);
    drawEnvelopes (sheet, processor);
    drawShapes (sheet);
    drawFireflies (sheet);
    return sheet.bottom();
}
} // namespace

TEST (ContactSheet, KitEnvelope)
{
    juce::Image image (juce::Image::ARGB, 1700, 1700, true);
    int bottom = 0;
    {
        // The Graphics is scoped to this block, so it is gone before the image is saved.
        juce::Graphics g (image);
        g.fillAll (UIColours::background);
        bottom = juce::jmax (drawSheet (g, { 10, 10 }, 1.0f), bottom);
        // The second pass starts 20 pixels below the first pass's bottom. jmax keeps whichever
        // bottom is lower for the save.
        bottom = juce::jmax (drawSheet (g, { 10, bottom + 20 }, 1.5f), bottom);
    }
    saveContactSheet (image, bottom, "KitEnvelope");
}
