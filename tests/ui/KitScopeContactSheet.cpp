/*
 * Renders a contact sheet of display widgets fed from a rig's live-value buffers:
 * multi-oscilloscopes, wavetable views in 3D, 2D, dimmed and empty looks, and phaser views with
 * notch rows. sheetEntries fixes six entry indices that the draw functions use directly: 2 for
 * table samples, 5 for notch data, and 0/1 and 3/4 for the parameter pairs. drawSheet builds the
 * processor and fills the wavetable samples into entry 2 before anything is drawn. It then draws
 * scopes, wavetables and phasers in that order, each group ending its row. The test draws the
 * sheet at scale 1 and 1.5 and saves the image down to the lower bottom.
 */
#include "ButtonPainting.h"
#include "ContactSheetSupport.h"
#include "ContainerTestSupport.h"
#include "KitRig.h"

#include "ui/containers/kit/MultiOscilloscopeContainer.h"
#include "ui/containers/kit/PhaserViewContainer.h"
#include "ui/containers/kit/WavetableViewContainer.h"
#include "ui/look/UIColours.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ContactSheetSupport;
using namespace ContainerTestSupport;

namespace
{
// Entry 2 holds waveCount waves of samplesPerWave each, so it has 4 * 400 = 1600 slots.
constexpr int samplesPerWave = 400;
constexpr int waveCount = 4;

// Position and detune for the wavetable, its four waves, a phaser's main
// and frequency parameters and its notch rows (two notes, two sharpnesses).
std::vector<KitRig::Entry> sheetEntries()
{
    return { KitRig::parameter (0, "TablePosition", 0.0f, 100.0f, 40.0f, ParameterUnit::Percent),
             KitRig::parameter (1, "TableDetune", -100.0f, 100.0f, 30.0f),
             KitRig::display (2, "TableSamples", waveCount * samplesPerWave),
             KitRig::parameter (3, "PhaserMix", 0.0f, 100.0f, 50.0f, ParameterUnit::Percent),
             KitRig::parameter (4, "PhaserFrequency", 20.0f, 20000.0f, 440.0f, ParameterUnit::Frequency),
             KitRig::display (5, "PhaserNotches", 4) };
}

// From a sine (wave 0) to a soft saw (wave 3).
void fillTable (DSPKernel& kernel)
{
    const auto twoPi = juce::MathConstants<float>::twoPi;
    for (int k = 0; k < waveCount; ++k)
    {
        // The blend steps through 0, 1/3, 2/3 and 1 across the four waves.
        const auto blend = static_cast<float> (k) / static_cast<float> (waveCount - 1);
        for (int i = 0; i < samplesPerWave; ++i)
        {
            // One full period across the wave. Because the numerator is float, the division by the
            // int constant is done in float.
            const auto phase = twoPi * static_cast<float> (i) / samplesPerWave;
            auto saw = 0.0f;
            // The sum of sin (n * phase) / n over the first 8 harmonics is a partial Fourier
            // series of a saw, which keeps it smooth.
            for (int harmonic = 1; harmonic <= 8; ++harmonic)
                saw += std::sin (phase * static_cast<float> (harmonic)) / static_cast<float> (harmonic);
            // Wave k's sample i lands at slot k * 400 + i; for example, wave 2, sample 10 goes to
            // slot 810.
            kernel.setUiValue (2, k * samplesPerWave + i, (1.0f - blend) * std::sin (phase) + blend * 0.6f * saw);
        }
    }
}

// Each wavetable view gets its own Table, because the view keeps pointers to its count and changed
// flag.
struct Table
{
    std::atomic<int32_t> count { waveCount };
    std::atomic<bool> changed { true };
};

void drawScopes (SheetLayout& sheet, KitRig::Processor& processor)
{
    // The single display entry holding the table samples feeds all three scopes.
    auto* display = dynamic_cast<ParameterUI*> (processor.entry (2));
    MultiOscilloscopeContainer still (display, "Scope");
    sheet.place (still, 300, 120, "oscilloscope at 0 ms (no title though named)");

    MultiOscilloscopeContainer later (display, "");
    // advance moves the scope on by 800, which the caption reads as milliseconds.
    later.getView().advance (800);
    later.setDimmed (true);
    sheet.place (later, 300, 120, "after 800 ms; dimmed (curves keep their look)");

    MultiOscilloscopeContainer bright (display, "");
    bright.getView().fullAmplitude = true;
    bright.getView().brightness = 25.0f;
    sheet.place (bright, 200, 120, "full amplitude, brightness 25");
    sheet.newRow();
}

void drawWavetables (SheetLayout& sheet, KitRig::Processor& processor)
{
    auto& tree = processor.getParameterTree();
    const auto make = [&processor, &tree] (Table& table)
    {
        // Builds a view that reads entry 2's buffer with its slot count, takes the wave count and
        // changed flag from the given Table, starts at position 0.4 and is attached to the tree.
        auto wavetable = std::make_unique<WavetableViewContainer> (processor.parameterAt (0), processor.parameterAt (1), "Wavetable");
        auto& view = wavetable->getView();
        view.table = { processor.getKernel().getUiValueBuffer (2), processor.getKernel().getUiValueCount (2) };
        view.waveCountSource = &table.count;
        view.tableChanged = &table.changed;
        view.position = 0.4f;
        wavetable->attachToState (tree);
        return wavetable;
    };

    // Each Table is declared before the view that points into it, so it is destroyed after that
    // view.
    Table threeD;
    auto stack = make (threeD);
    sheet.place (*stack, 320, 220, "3D: four waves, position 0.4");

    Table twoD;
    auto flat = make (twoD);
    clickOn (flat->getModeButton());
    sheet.place (*flat, 320, 220, "2D");

    Table dimmedTable;
    auto dimmed = make (dimmedTable);
    dimmed->setAccentColour (UIColours::green);
    dimmed->setDimmed (true);
    // Set after make, so this view shows position 1 instead of 0.4.
    dimmed->getView().position = 1.0f;
    sheet.place (*dimmed, 320, 220, "green accent, dimmed, position 1");

    // No table is connected, so this view draws its empty look.
    WavetableViewContainer empty (processor.parameterAt (0), processor.parameterAt (1), "Empty");
    empty.attachToState (tree);
    sheet.place (empty, 220, 160, "no table: the empty look");
    sheet.newRow();
}

void drawPhasers (SheetLayout& sheet, KitRig::Processor& processor)
{
    auto& tree = processor.getParameterTree();
    auto& kernel = processor.getKernel();
    // Slots 0 and 1 hold the notch notes (62, 92) and slots 2 and 3 their sharpness (10, 20). The
    // spans below pass this pointer with an offset and a count.
    const auto* notches = kernel.getUiValueBuffer (5);
    kernel.setUiValue (5, 0, 62.0f);
    kernel.setUiValue (5, 1, 92.0f);
    kernel.setUiValue (5, 2, 10.0f);
    kernel.setUiValue (5, 3, 20.0f);

    const auto make = [&processor, &tree] (std::string name, int32_t perRow, LiveValueSpan notes, LiveValueSpan sharpness)
    {
        auto phaser = std::make_unique<PhaserViewContainer> (processor.parameterAt (3), processor.parameterAt (4), std::move (name));
        phaser->attachToState (tree);
        phaser->notchesPerRow = perRow;
        phaser->notchNotes = notes;
        phaser->notchSharpness = sharpness;
        return phaser;
    };

    // Empty spans give a phaser with no notches.
    auto plain = make ("", 1, {}, {});
    sheet.place (*plain, 300, 120, "phaser: frame and grid, no notches");
    auto one = make ("", 1, { notches, 2 }, { notches + 2, 2 });
    sheet.place (*one, 300, 120, "one notch per row (notes 62, 92)");
    auto four = make ("Phaser", 4, { notches, 2 }, { notches + 2, 2 });
    sheet.place (*four, 300, 120, "four per row, sharpness 10 / 20, titled");
    // The notes span covers only slot 0, while the sharpness span still covers two slots.
    auto faded = make ("", 6, { notches, 1 }, { notches + 2, 2 });
    faded->gradientAlpha = 0.5f;
    faded->setDimmed (true);
    sheet.place (*faded, 300, 120, "six, half alpha, top row only; dimmed");
    sheet.newRow();
}

int drawSheet (juce::Graphics& g, juce::Point<int> origin, float scale)
{
    ButtonPainting::ScopedScale scaled (scale);
    KitRig::Processor processor (sheetEntries());
    // The samples must be in the kernel before the views that read them are drawn.
    fillTable (processor.getKernel());
    SheetLayout sheet (g, origin, scale);
    drawScopes (sheet, processor);
    drawWavetables (sheet, processor);
    drawPhasers (sheet, processor);
    return sheet.bottom();
}
} // namespace

TEST (ContactSheet, KitScope)
{
    juce::Image image (juce::Image::ARGB, 2200, 2200, true);
    int bottom = 0;
    {
        juce::Graphics g (image);
        g.fillAll (UIColours::background);
        bottom = juce::jmax (drawSheet (g, { 10, 10 }, 1.0f), bottom);
        bottom = juce::jmax (drawSheet (g, { 10, bottom + 20 }, 1.5f), bottom);
    }
    saveContactSheet (image, bottom, "KitScope");
}
