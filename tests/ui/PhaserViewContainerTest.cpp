/*
 * Checks PhaserViewContainer. It maps frequencies onto a note scale running from note 13 at the
 * left edge to note 138 at the right, paints a bowed frame with a frequency grid and notch bars,
 * and turns horizontal drags into changes of its frequency parameter. Each test builds a
 * KitRig::Processor from phaserEntries and a container from makePhaser, which also attaches the
 * container to the parameter tree; tests with notches then fill the display entry through
 * connectNotches. Pixel checks use strongestWhite for frame and grid lines, and isGradientColour
 * or gradientPixels for notches. Drag tests count host gestures and value changes with HostReport
 * and step back with the processor's undo manager.
 */
#include "ButtonPainting.h"
#include "ContainerTestSupport.h"
#include "KitRig.h"

#include "ui/containers/builder/ContainerBuilder.h"
#include "ui/containers/kit/PhaserViewContainer.h"
#include "ui/look/UIScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace ContainerTestSupport;
using ButtonPainting::isNear;
using ButtonPainting::ScopedScale;

namespace
{
// Each enumerator is both the processor entry's index and the key for parameterAt, entry and the
// kernel's UI values.
enum Index
{
    mixIndex = 0,
    frequencyIndex = 1,
    notchIndex = 2
};

// The main parameter, the frequency the drags move, and a display entry
// standing in for the phaser's notch rows: two centre notes, two sharpnesses.
std::vector<KitRig::Entry> phaserEntries()
{
    // Frequency runs from 20 to 20000 with a default of 440; the display entry holds 4 values.
    return { KitRig::parameter (mixIndex, "PhaserMix", 0.0f, 100.0f, 50.0f, ParameterUnit::Percent),
             KitRig::parameter (frequencyIndex, "PhaserFrequency", 20.0f, 20000.0f, 440.0f, ParameterUnit::Frequency),
             KitRig::display (notchIndex, "PhaserNotches", 4) };
}

// Drags write nothing until attachToState has run, as the detached case in a later test shows.
std::unique_ptr<PhaserViewContainer> makePhaser (KitRig::Processor& processor, std::string name = "")
{
    auto phaser = std::make_unique<PhaserViewContainer> (processor.parameterAt (mixIndex), processor.parameterAt (frequencyIndex), std::move (name));
    phaser->attachToState (processor.getParameterTree());
    return phaser;
}

// Points the rows at the display entry: notes in slots 0 and 1, sharpness in
// slots 2 and 3; rowCount rows of each.
void connectNotches (KitRig::Processor& processor, PhaserViewContainer& phaser, float top, float bottom, float sharpness, int rowCount = 2)
{
    // The values go into the kernel's UI buffer for the display entry, and the two spans point
    // into that buffer. Slots 0 and 1 hold the rows' notes, slots 2 and 3 their sharpness, and
    // rowCount limits each span, so 0 leaves every row empty.
    auto& kernel = processor.getKernel();
    kernel.setUiValue (notchIndex, 0, top);
    kernel.setUiValue (notchIndex, 1, bottom);
    kernel.setUiValue (notchIndex, 2, sharpness);
    kernel.setUiValue (notchIndex, 3, sharpness);
    const auto* values = kernel.getUiValueBuffer (notchIndex);
    phaser.notchNotes = { values, rowCount };
    phaser.notchSharpness = { values + 2, rowCount };
}

// The strongest alpha of white-ish pixels in a column around a row.
int strongestWhite (const juce::Image& image, int x, int y)
{
    // Looks at the column and its two neighbours, because an anti-aliased thin line can spread
    // over adjacent pixels. Returns 0 when none of them is near white.
    int strongest = 0;
    for (int dx = -1; dx <= 1; ++dx)
    {
        const auto pixel = image.getPixelAt (x + dx, y);
        if (pixel.getAlpha() > 0 && pixel.getRed() > 0xf0 && pixel.getGreen() > 0xf0 && pixel.getBlue() > 0xf0)
            strongest = std::max (strongest, static_cast<int> (pixel.getAlpha()));
    }
    return strongest;
}

bool isGradientColour (juce::Colour pixel)
{
    // Every gradient colour has a weak channel; white and the empty
    // background have none.
    return pixel.getAlpha() > 0x40 && std::min ({ pixel.getRed(), pixel.getGreen(), pixel.getBlue() }) < 0xa0;
}

// Counts over the whole image, so 0 means no notch was painted anywhere.
int gradientPixels (const juce::Image& image)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += isGradientColour (image.getPixelAt (x, y)) ? 1 : 0;
    return count;
}

// Twelve semitones per octave: 880 Hz gives 12 and 220 Hz gives -12.
float semitonesAbove440 (float frequency)
{
    return 12.0f * std::log2 (frequency / 440.0f);
}
} // namespace

TEST (PhaserViewContainer, FrequenciesLieOnANoteScaleFromNote13ToNote138)
{
    KitRig::Processor processor (phaserEntries());
    auto phaser = makePhaser (processor);
    // x / width = (56 + semitones above 440) / 125, clamped to 0..1, so 440 Hz sits at 0.448. For
    // 20 Hz, 12 x log2 (20 / 440) = -53.51 gives 2.49 / 125 = 0.0199. 17 Hz, zero, negative and
    // NaN all map to 0, while 30000 Hz and infinity map to 1.
    for (const auto& [frequency, expected] : std::vector<std::pair<float, float>> {
             { 440.0f, 56.0f / 125.0f },
             { 20.0f, (56.0f + semitonesAbove440 (20.0f)) / 125.0f },
             { 20000.0f, (56.0f + semitonesAbove440 (20000.0f)) / 125.0f },
             { 17.0f, 0.0f },
             { 0.0f, 0.0f },
             { -50.0f, 0.0f },
             { std::numeric_limits<float>::quiet_NaN(), 0.0f },
             { 30000.0f, 1.0f },
             { std::numeric_limits<float>::infinity(), 1.0f } })
        EXPECT_NEAR (phaser->xOfFrequency (frequency, 1000.0f), 1000.0f * expected, 1.0e-2f) << frequency;
    EXPECT_NEAR (phaser->xOfFrequency (20.0f, 1.0f), 0.0199f, 1.0e-4f);
}

TEST (PhaserViewContainer, PaintsAWaistedFrameOverTheGridAtBothScales)
{
    KitRig::Processor processor (phaserEntries());
    // Bounds grow with the scale ratio, so every check is taken at the same fraction of the size
    // at both scales.
    for (const auto ratio : { 1.0f, 1.5f })
    {
        ScopedScale scale (ratio);
        auto phaser = makePhaser (processor);
        phaser->setBounds (0, 0, static_cast<int> (400.0f * ratio), static_cast<int> (180.0f * ratio));
        const auto image = ButtonPainting::paint (*phaser);
        const auto w = static_cast<float> (phaser->getWidth());
        const auto h = phaser->getHeight();
        const auto middle = static_cast<int> (w / 2.0f);

        // The side edges are straight; the top and bottom bow in to about a
        // sixth of the height at the middle, and outside them nothing shows.
        EXPECT_TRUE (isNear (image.getPixelAt (1, h / 3), juce::Colours::white, 3)) << ratio;
        EXPECT_TRUE (isNear (image.getPixelAt (static_cast<int> (w) - 2, h / 3), juce::Colours::white, 3)) << ratio;
        EXPECT_EQ (image.getPixelAt (middle + 20, h / 6 - 4).getAlpha(), 0) << ratio;
        EXPECT_EQ (image.getPixelAt (middle + 20, h - h / 6 + 4).getAlpha(), 0) << ratio;
        const auto strongestInRows = [&image, middle] (int first, int last)
        {
            int strongest = 0;
            for (int y = first; y <= last; ++y)
                strongest = std::max (strongest, strongestWhite (image, middle + 20, y));
            return strongest;
        };
        // Several rows are searched because the bowed edge is anti-aliased, and the line must
        // reach at least 0xc0 on one of them.
        EXPECT_GE (strongestInRows (h / 6 - 1, h / 6 + 2), 0xc0) << ratio;
        EXPECT_GE (strongestInRows (h - h / 6 - 3, h - h / 6), 0xc0) << ratio;

        // Major lines at alpha 0x66, minor ones at 0x1a, none at 700 Hz;
        // the centre line at 0x1a.
        const auto row = h * 2 / 5;
        const auto column = [&phaser, w] (float frequency)
        { return static_cast<int> (phaser->xOfFrequency (frequency, w)); };
        // (A line L wide covers at least 0.6 of some pixel.)
        for (const auto major : { 100.0f, 1000.0f, 10000.0f })
        {
            // The lower bound is 0.6 x 0x66 = 61, after integer division, and the upper is 0x66
            // plus 2 for rounding.
            EXPECT_GE (strongestWhite (image, column (major), row), 0x66 * 6 / 10) << ratio << " " << major;
            EXPECT_LE (strongestWhite (image, column (major), row), 0x66 + 2) << ratio << " " << major;
        }
        for (const auto minor : { 50.0f, 200.0f, 3000.0f })
        {
            EXPECT_GE (strongestWhite (image, column (minor), row), 0x1a * 6 / 10) << ratio << " " << minor;
            EXPECT_LE (strongestWhite (image, column (minor), row), 0x1a + 2) << ratio << " " << minor;
        }
        EXPECT_EQ (strongestWhite (image, column (700.0f), row), 0) << ratio;
        EXPECT_EQ (strongestWhite (image, column (7000.0f), row), 0) << ratio;
        // The centre line may land on either of the two middle rows, so the stronger of them is
        // taken.
        const auto centreAlpha = std::max (strongestWhite (image, column (700.0f), h / 2), strongestWhite (image, column (700.0f), h / 2 - 1));
        EXPECT_GT (centreAlpha, 0x0c) << ratio;
        EXPECT_LE (centreAlpha, 0x1a + 2) << ratio;

        // Without notch rows there are no notches.
        EXPECT_EQ (gradientPixels (image), 0) << ratio;
    }
}

TEST (PhaserViewContainer, NotchesSpreadAroundEachRowsNoteInTheSpectrumGradient)
{
    KitRig::Processor processor (phaserEntries());
    auto phaser = makePhaser (processor);
    phaser->setBounds (0, 0, 800, 200);
    // Maps a note to a column of the 800-pixel width: note 69 gives 56 / 125 x 800 = 358.4,
    // truncated to 358.
    const auto at = [] (float note)
    { return static_cast<int> ((note - 13.0f) / 125.0f * 800.0f); };

    // One notch per row: the top one at note 69 (0.448 of the width, a
    // quarter of the way from green to yellow), the bottom one at note 100
    // (half way from yellow to orange); 3.5 pixels either side.
    connectNotches (processor, *phaser, 69.0f, 100.0f, 24.0f);
    auto image = ButtonPainting::paint (*phaser);
    EXPECT_TRUE (isNear (image.getPixelAt (at (69.0f), 50), juce::Colour (0xff54bd61).interpolatedWith (juce::Colour (0xffffcc00), 0.24f), 4));
    EXPECT_TRUE (isNear (image.getPixelAt (at (100.0f), 150), juce::Colour (0xffffcc00).interpolatedWith (juce::Colour (0xffffa600), 0.48f), 4));
    // Each row shows only its own note: row 69 has nothing at note 100, and the reverse.
    EXPECT_FALSE (isGradientColour (image.getPixelAt (at (69.0f), 150)));
    EXPECT_FALSE (isGradientColour (image.getPixelAt (at (100.0f), 50)));
    // Five pixels away is outside the 3.5-pixel half width, and two pixels away is inside it.
    EXPECT_FALSE (isGradientColour (image.getPixelAt (at (69.0f) + 5, 50)));
    EXPECT_TRUE (isGradientColour (image.getPixelAt (at (69.0f) + 2, 50)));

    // Three per row, 1.3 atanh(2/3) / 10^-1 = 10.46 semitones apart at
    // sharpness -1; the first lies highest.
    phaser->notchesPerRow = 3;
    connectNotches (processor, *phaser, 69.0f, 100.0f, -1.0f);
    image = ButtonPainting::paint (*phaser);
    const auto spread = 1.3f * std::atanh (2.0f / 3.0f) * 10.0f;
    for (const auto note : { 69.0f - spread, 69.0f, 69.0f + spread })
        EXPECT_TRUE (isGradientColour (image.getPixelAt (at (note), 50))) << note;
    // Halfway between two neighbouring notches is empty, so three notches spread this far apart do
    // not merge.
    EXPECT_FALSE (isGradientColour (image.getPixelAt (at (69.0f + spread / 2.0f), 50)));

    // Half-strength gradient.
    phaser->notchesPerRow = 1;
    phaser->gradientAlpha = 0.5f;
    image = ButtonPainting::paint (*phaser);
    // A gradient alpha of 0.5 gives about 0.5 x 255, close to 0x80.
    EXPECT_NEAR (image.getPixelAt (at (69.0f), 50).getAlpha(), 0x80, 2);
}

// Rows the owner's arrays do not hold, or hold unusable values for, and
// notches off either end of the scale draw nothing.
TEST (PhaserViewContainer, OnlyRowsWithANoteAndASharpnessAndOnTheScaleShowNotches)
{
    KitRig::Processor processor (phaserEntries());
    auto phaser = makePhaser (processor);
    phaser->setBounds (0, 0, 800, 200);
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float top;
        float bottom;
        float sharpness;
        int rowCount;
        bool topShown;
        bool bottomShown;
    };
    // In order: both rows shown; rowCount 1 covers only slot 0, so the bottom row is dropped;
    // rowCount 0 shows nothing; a NaN note hides only its own row; a NaN sharpness hides both
    // rows, since both sharpness slots get the same value; notes 200 and 5 lie off the 13..138
    // scale; and a sharpness of -1e6 hides both rows.
    for (const auto& c : std::vector<Case> {
             { 69.0f, 69.0f, 24.0f, 2, true, true },
             { 69.0f, 69.0f, 24.0f, 1, true, false },
             { 69.0f, 69.0f, 24.0f, 0, false, false },
             { nan, 69.0f, 24.0f, 2, false, true },
             { 69.0f, 69.0f, nan, 2, false, false },
             { 200.0f, 5.0f, 24.0f, 2, false, false },
             { 69.0f, 69.0f, -1.0e6f, 2, false, false } })
    {
        connectNotches (processor, *phaser, c.top, c.bottom, c.sharpness, c.rowCount);
        const auto image = ButtonPainting::paint (*phaser);
        // This is the column of note 69, 358, where both rows place their notch.
        const auto x = static_cast<int> (56.0f / 125.0f * 800.0f);
        EXPECT_EQ (isGradientColour (image.getPixelAt (x, 50)), c.topShown) << c.top << " " << c.sharpness << " " << c.rowCount;
        EXPECT_EQ (isGradientColour (image.getPixelAt (x, 150)), c.bottomShown) << c.bottom << " " << c.sharpness << " " << c.rowCount;
    }

    // With no notes, notchBars is empty even though the sharpness span still points at values.
    phaser->notchNotes = {};
    EXPECT_TRUE (phaser->notchBars().isEmpty());
}

TEST (PhaserViewContainer, DraggingMovesTheFrequency127SemitonesPerWidthInOneGestureAndUndoStep)
{
    KitRig::Processor processor (phaserEntries());
    auto phaser = makePhaser (processor, "Phaser");
    phaser->setBounds (0, 0, 400, 120);
    // The history is cleared so that the single undo below reverts the drag rather than any change
    // made while setting up.
    processor.getUndoManager().clearUndoHistory();
    HostReport report (processor);

    // Half the width: 63.5 semitones up from the value at the press.
    dragFromTo (*phaser, { 100.0f, 60.0f }, { 300.0f, 20.0f });
    // The vertical movement from 60 to 20 is ignored; only the 200 of 400 pixels across counts.
    EXPECT_NEAR (processor.plainValue (frequencyIndex), 440.0f * std::pow (2.0f, 63.5f / 12.0f), 0.005f * 17200.0f);
    // A whole drag makes exactly one begin and one end gesture on the host.
    EXPECT_EQ (report.begins, 1);
    EXPECT_EQ (report.ends, 1);
    EXPECT_NEAR (processor.plainValue (mixIndex), 50.0f, 1.0e-3f);

    // One undo step takes back the whole drag.
    ASSERT_TRUE (processor.getUndoManager().undo());
    EXPECT_NEAR (processor.plainValue (frequencyIndex), 440.0f, 0.5f);

    // A quarter width down from 1000 Hz, then past both ends of the range.
    processor.setPlain (frequencyIndex, 1000.0f);
    dragFromTo (*phaser, { 300.0f, 60.0f }, { 200.0f, 60.0f });
    // 100 of 400 pixels is a quarter of 127 semitones, 31.75 down from the value at the press.
    EXPECT_NEAR (processor.plainValue (frequencyIndex), 1000.0f * std::pow (2.0f, -31.75f / 12.0f), 0.005f * 160.0f);
    // A full width is 127 semitones up from the value at the press, far past 20000, so the result
    // is clamped. Dragging 800 pixels back clamps at 20 in the same way.
    dragFromTo (*phaser, { 0.0f, 60.0f }, { 400.0f, 60.0f });
    EXPECT_NEAR (processor.plainValue (frequencyIndex), 20000.0f, 1.0f);
    dragFromTo (*phaser, { 400.0f, 60.0f }, { -400.0f, 60.0f });
    EXPECT_NEAR (processor.plainValue (frequencyIndex), 20.0f, 0.01f);

    // A press on the title is a press on the display.
    phaser->setVisible (true);
    // The title area does not catch presses: hit-testing near the top returns the container
    // itself.
    EXPECT_EQ (phaser->getComponentAt (200, 3), phaser.get());

    // The right button writes nothing and asks for the main parameter.
    RecordingDelegate editor;
    phaser->delegate = &editor;
    const HostReport rightOnly (processor);
    const auto right = juce::ModifierKeys::rightButtonModifier;
    // The right-button press and drag are followed by a release with no modifiers.
    phaser->mouseDown (pressAt (*phaser, { 100.0f, 60.0f }, right));
    phaser->mouseDrag (mouseEvent (*phaser, { 300.0f, 60.0f }, right, { 100.0f, 60.0f }, true));
    phaser->mouseUp (mouseEvent (*phaser, { 300.0f, 60.0f }, juce::ModifierKeys(), { 100.0f, 60.0f }, true));
    // Nothing is written to the processor. Instead the delegate gets one request holding one
    // entry, the mix parameter, with the given name in capitals.
    EXPECT_EQ (rightOnly.changes, 0);
    ASSERT_EQ (editor.received.size(), 1u);
    ASSERT_EQ (editor.received[0].size(), 1u);
    EXPECT_EQ (editor.received[0][0].parameter, processor.parameterAt (mixIndex));
    EXPECT_EQ (editor.received[0][0].name, "PHASER");
}

TEST (PhaserViewContainer, WithoutFrequencyStateOrSizeItPaintsSafelyAndWritesNothing)
{
    KitRig::Processor processor (phaserEntries());
    HostReport report (processor);

    PhaserViewContainer detached (processor.parameterAt (mixIndex), processor.parameterAt (frequencyIndex), "");
    PhaserViewContainer bare (processor.parameterAt (mixIndex), nullptr, "");
    bare.attachToState (processor.getParameterTree());
    // Without a frequency parameter, attaching finds no host parameter and asks for no timer
    // refresh.
    EXPECT_EQ (bare.frequencyHostParameter, nullptr);
    EXPECT_FALSE (bare.needsTimerRefresh);
    for (auto* phaser : { &detached, &bare })
    {
        // Zero size, a 3x2 sliver and an ordinary size are each painted and dragged across for
        // both the unattached and the bare container.
        for (const auto& bounds : { juce::Rectangle<int> (0, 0, 0, 0), juce::Rectangle<int> (0, 0, 3, 2), juce::Rectangle<int> (0, 0, 200, 80) })
        {
            phaser->setBounds (bounds);
            ButtonPainting::paint (*phaser);
            dragFromTo (*phaser, { 1.0f, 1.0f }, { 150.0f, 1.0f });
        }
    }
    EXPECT_EQ (report.changes, 0);
}

TEST (PhaserViewContainer, BuilderMakesItFromCode22WithTheFirstExtraParameter)
{
    KitRig::Processor processor (phaserEntries());
    ContainerBuilder builder;

    // The first extra entry, the frequency, becomes the container's frequency parameter.
    auto built = builder.build (processor.entry (mixIndex), "Phaser", ContainerBuilder::phaser, { processor.entry (frequencyIndex) }, {}, {});
    auto* phaser = dynamic_cast<PhaserViewContainer*> (built.get());
    ASSERT_NE (phaser, nullptr);
    EXPECT_EQ (phaser->parameter, processor.entry (mixIndex));
    EXPECT_EQ (phaser->frequencyParameter, processor.parameterAt (frequencyIndex));

    // With no extra entry, the builder makes no phaser.
    EXPECT_EQ (builder.build (processor.entry (mixIndex), "Phaser", ContainerBuilder::phaser, {}, {}, {}), nullptr);

    // A display entry is no frequency: the drags write nothing.
    auto wrongKind = builder.build (processor.entry (mixIndex), "", ContainerBuilder::phaser, { processor.entry (notchIndex) }, {}, {});
    // A display entry in the frequency slot still builds a phaser, but with no frequency
    // parameter.
    auto* unbound = dynamic_cast<PhaserViewContainer*> (wrongKind.get());
    ASSERT_NE (unbound, nullptr);
    EXPECT_EQ (unbound->frequencyParameter, nullptr);
    unbound->attachToState (processor.getParameterTree());
    unbound->setBounds (0, 0, 200, 80);
    HostReport report (processor);
    dragFromTo (*unbound, { 10.0f, 10.0f }, { 150.0f, 10.0f });
    EXPECT_EQ (report.changes, 0);
}
