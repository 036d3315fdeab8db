/*
 * Renders a contact sheet of filter and waveshaper widgets: filter pads, double-filter panels,
 * waveshaper curves and a table waveshaper in flat and 3D modes. drawSheet makes one rig through
 * makeRig and passes it to each group in turn. Plain values set by an earlier group therefore
 * carry into later ones; the double filters, for example, reset the low cutoff the pads used.
 * Every group ends its row with newRow. The test draws the sheet at scale 1 and again at 1.5 below
 * it, then saves the image down to the lower bottom.
 */
#include "ButtonPainting.h"
#include "ContactSheetSupport.h"
#include "ContainerTestSupport.h"
#include "FilterTestSupport.h"

#include "ui/containers/kit/DoubleFilterContainer.h"
#include "ui/containers/kit/FilterContainer.h"
#include "ui/containers/kit/TableWaveshaperViewContainer.h"
#include "ui/containers/kit/WaveshaperViewContainer.h"
#include "ui/look/UIColours.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

using namespace ContactSheetSupport;
using namespace FilterTestSupport;

namespace
{
void drawFilterPads (SheetLayout& sheet, KitRig::Processor& processor)
{
    auto& tree = processor.getParameterTree();
    // Set once before the loop, so every pad below reads the same cutoff and resonance.
    processor.setPlain (lowCutoff, 1000.0f);
    processor.setPlain (lowResonance, 6.0f);
    // These atomics outlive every pad in the loop, so the live-value pointers handed to the views
    // stay valid while each pad is placed.
    std::atomic<float> liveNote { 100.0f }, liveResonance { 12.0f };
    // Each tuple gives the filter type, whether live values are wired, whether the pad is dimmed,
    // and the caption. Per the captions, types 0, 1 and 4 show as low-pass, high-pass and peak.
    for (const auto& [type, live, dimmed, caption] : std::vector<std::tuple<int, bool, bool, juce::String>> {
             { 0, false, false, "filter pad: low-pass 1 kHz, +6 dB" },
             { 1, false, false, "high-pass" },
             { 4, false, false, "peak" },
             { 0, true, false, "live values at 4.2 kHz, +12 dB" },
             { 0, true, true, "live values, dimmed" } })
    {
        FilterContainer pad (processor.parameterAt (lowCutoff), processor.parameterAt (lowResonance), "Filter");
        pad.attachToState (tree);
        pad.getView().filterType = type;
        if (live)
        {
            // The live pointers are set only in the live rows; other pads keep the view's own
            // defaults.
            pad.getView().xLiveValue = &liveNote;
            pad.getView().yLiveValue = &liveResonance;
        }
        pad.setDimmed (dimmed);
        sheet.place (pad, 260, 180, caption);
    }
    sheet.newRow();
}

void drawDoubleFilters (SheetLayout& sheet, KitRig::Processor& processor)
{
    auto& tree = processor.getParameterTree();
    // Builds a Group from four consecutive parameter indices. group (lowCutoff) takes lowCutoff
    // through lowCutoff + 3, so each first index must be followed by its three related parameters.
    const auto group = [&processor] (int first)
    {
        return DoubleFilterView::Group { processor.parameterAt (first), processor.parameterAt (first + 1), processor.parameterAt (first + 2), processor.parameterAt (first + 3) };
    };
    struct Setting
    {
        float lowOnValue, highOnValue;
        int secondType;
        bool dimmed;
        const char* caption;
    };
    // Shared by all settings; only the two on switches change per pass.
    processor.setPlain (lowCutoff, 4000.0f);
    processor.setPlain (lowResonance, 6.0f);
    processor.setPlain (highCutoff, 150.0f);
    processor.setPlain (highResonance, 3.0f);
    processor.setPlain (highGain, 9.0f);
    for (const auto& s : std::vector<Setting> { { 1.0f, 1.0f, 1, false, "double filter: LP 4 kHz +6, HP 150 Hz +3" },
                                                { 0.0f, 1.0f, 1, false, "high-pass only" },
                                                { 1.0f, 1.0f, 4, false, "second filter a peak, +9 dB gain" },
                                                { 0.0f, 0.0f, 1, false, "both off" },
                                                { 1.0f, 1.0f, 1, true, "dimmed" } })
    {
        // The on switches are written before the container is built and attached, so each panel
        // starts from this setting's states.
        processor.setPlain (lowOn, s.lowOnValue);
        processor.setPlain (highOn, s.highOnValue);
        DoubleFilterContainer filters (group (lowCutoff), group (highCutoff), "Filters");
        filters.getView().filterType2 = s.secondType;
        filters.attachToState (tree);
        filters.setDimmed (s.dimmed);
        sheet.place (filters, 300, 190, s.caption);
    }
    sheet.newRow();
}

void drawWaveshapers (SheetLayout& sheet, KitRig::Processor& processor)
{
    auto& tree = processor.getParameterTree();
    struct Shape
    {
        int type;
        float drive, amount;
        const char* caption;
    };
    for (const auto& shape : std::vector<Shape> { { 0, 1.0f, 0.0f, "hard clip" },
                                                  { 0, 1.0f, 0.4f, "hard clip, harmonics" },
                                                  { 1, 0.5f, 0.0f, "cubic" },
                                                  { 2, 0.3f, 0.0f, "tanh" },
                                                  { 4, 0.5f, 0.0f, "sine" },
                                                  { 6, 0.5f, 0.0f, "Chebyshev 3" },
                                                  { 9, 0.7f, 0.0f, "skew" },
                                                  { 10, 0.7f, 0.0f, "power" },
                                                  { 11, 0.6f, 0.0f, "tube" } })
    {
        // Every window reuses lowGain as its parameter and lowGain and lowResonance as drag
        // targets. The curve drawn comes from the view fields set below.
        WaveshaperViewContainer window (processor.parameterAt (lowGain), "Shaper");
        window.bindDragParameters (processor.parameterAt (lowGain), processor.parameterAt (lowResonance));
        window.attachToState (tree);
        auto& view = window.getView();
        view.shapeType = shape.type;
        view.drive = shape.drive;
        view.harmonicsAmount = shape.amount;
        view.harmonicsRate = 0.3f;
        // Only hard clip (type 0) gets an offset of 0.25, so both hard-clip entries show it.
        view.offset = shape.type == 0 ? 0.25f : 0.0f;
        // Only tube (type 11) is dimmed, and its caption gains ", dimmed" to match.
        window.setDimmed (shape.type == 11);
        sheet.place (window, 140, 140, juce::String (shape.caption) + (shape.type == 11 ? ", dimmed" : ""));
    }
    sheet.newRow();
}

void drawTables (SheetLayout& sheet, KitRig::Processor& processor)
{
    // Eight rows of tanh curves, each driven harder than the last.
    constexpr int samples = 128;
    constexpr int rowCount = 8;
    std::vector<float> values (samples * rowCount);
    for (int r = 0; r < rowCount; ++r)
        for (int i = 0; i < samples; ++i)
        {
            // x runs from -1 toward 1 without reaching it. For example, i = 0 gives -1 and i = 127
            // gives 2 * 127 / 128 - 1 = 0.984.
            const auto x = 2.0f * static_cast<float> (i) / static_cast<float> (samples) - 1.0f;
            // The drive grows by 1.5 per row: row 0 has k = 1 and row 7 has k = 11.5.
            const auto k = 1.0f + 1.5f * static_cast<float> (r);
            // Dividing by tanh (k) makes each curve reach 1 at x = 1, whatever the drive. Rows lie
            // back to back, so row 2, sample 5 sits at 2 * 128 + 5 = 261.
            values[static_cast<size_t> (r * samples + i)] = std::tanh (k * x) / std::tanh (k);
        }
    // Both tables share these flags and the position. changed starts true and redraw starts false.
    std::atomic<int> count { rowCount };
    std::atomic<bool> changed { true }, redraw { false };
    std::atomic<float> position { 0.6f };

    auto& tree = processor.getParameterTree();
    // The same data is drawn twice. The 3D pass reaches its mode by a simulated click on the mode
    // switch, and the flat look is the view's starting mode.
    for (const auto threeD : { false, true })
    {
        TableWaveshaperViewContainer table (processor.parameterAt (lowGain), processor.parameterAt (lowResonance), processor.parameterAt (lowOn), "Table");
        table.attachToState (tree);
        // The view keeps pointers into values and the atomics, which are locals of this function
        // and outlive each table.
        table.getView().connectTable ({ values.data(), &count, samples, rowCount, &changed, &redraw });
        table.getView().firstLiveValue = &position;
        if (threeD)
            ContainerTestSupport::clickOn (table.getModeSwitch());
        sheet.place (table, 380, 300, threeD ? "table waveshaper, 3D, position 0.6" : "table waveshaper, flat, position 0.6");
    }
    sheet.newRow();
}

int drawSheet (juce::Graphics& g, juce::Point<int> origin, float scale)
{
    ButtonPainting::ScopedScale scaled (scale);
    // makeRig returns a pointer, hence the dereference in each call below.
    auto processor = makeRig();
    SheetLayout sheet (g, origin, scale);
    drawFilterPads (sheet, *processor);
    drawDoubleFilters (sheet, *processor);
    drawWaveshapers (sheet, *processor);
    drawTables (sheet, *processor);
    return sheet.bottom();
}
} // namespace

TEST (ContactSheet, KitFilters)
{
    // The image is larger than the other sheets' to fit two passes of these wider rows.
    juce::Image image (juce::Image::ARGB, 2600, 3000, true);
    int bottom = 0;
    {
        juce::Graphics g (image);
        g.fillAll (UIColours::background);
        bottom = juce::jmax (drawSheet (g, { 10, 10 }, 1.0f), bottom);
        bottom = juce::jmax (drawSheet (g, { 10, bottom + 20 }, 1.5f), bottom);
    }
    saveContactSheet (image, bottom, "KitFilters");
}
