/*
 * Checks the two waveshaper display windows and their containers against a small rig of five
 * parameters and one display entry. The plain window is tested for the value of each shape type,
 * for painting at two UI scales and for drags that write two parameters at once. The table window
 * reads rows from a table it shares with the rig through atomic counts and flags, and is tested in
 * flat and 3D form and on edge cases. The table container is tested for layout, its mode switch,
 * clicks and right-click requests, and the builder for which parameter lists it accepts. RowTable
 * owns the storage that a Table struct points into, and verticesOf turns built paths into point
 * lists for exact checks.
 */
#include "ButtonPainting.h"
#include "ContainerTestSupport.h"
#include "KitRig.h"

#include "ui/containers/ControlEditorRequest.h"
#include "ui/containers/OnOffContainer.h"
#include "ui/containers/SliderContainer.h"
#include "ui/containers/builder/ContainerBuilder.h"
#include "ui/containers/kit/TableWaveshaperViewContainer.h"
#include "ui/containers/kit/WaveshaperViewContainer.h"
#include "ui/look/UIScale.h"
#include "ui/look/kit/TableWaveshaperWindow.h"
#include "ui/look/kit/WaveshaperWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace ContainerTestSupport;
using ButtonPainting::pixelIs;
using ButtonPainting::ScopedScale;

namespace
{
constexpr double pi = 3.14159265358979323846;

// The same values name each entry when the rig is built and look it up later through parameterAt
// and entry, so the two must stay in step.
enum Index
{
    shaperDrive = 0,
    shaperShift,
    tablePosition,
    tableBend,
    tableAsymmetric,
    scope
};

// The ranges and defaults are what the tests assume: undo returns drive and shift to 0, position
// to 50 and bend to 0, and a table click maps onto position 0 to 100 and bend -100 to 100. The
// scope entry is a display with no range and stands in wherever a test needs an entry that is not
// a typed parameter.
std::unique_ptr<KitRig::Processor> makeRig()
{
    using namespace KitRig;
    return std::make_unique<Processor> (std::vector<Entry> { parameter (shaperDrive, "ShaperDrive", -100.0f, 100.0f, 0.0f),
                                                             parameter (shaperShift, "ShaperShift", -2.0f, 2.0f, 0.0f),
                                                             parameter (tablePosition, "TablePosition", 0.0f, 100.0f, 50.0f, ParameterUnit::Percent),
                                                             parameter (tableBend, "TableBend", -100.0f, 100.0f, 0.0f),
                                                             parameter (tableAsymmetric, "TableAsymmetric", 0.0f, 1.0f, 0.0f, ParameterUnit::OffOn),
                                                             display (scope, "Scope") });
}

// Only subpath starts and line ends are kept, so the vertex counts checked below count straight
// segments only; curve and close elements are skipped.
std::vector<juce::Point<float>> verticesOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> vertices;
    juce::Path::Iterator vertex (path);
    while (vertex.next())
        if (vertex.elementType == juce::Path::Iterator::startNewSubPath || vertex.elementType == juce::Path::Iterator::lineTo)
            vertices.emplace_back (vertex.x1, vertex.y1);
    return vertices;
}

// A table of rows x samples whose row r holds the value r everywhere.
struct RowTable
{
    // All capacity rows are filled, even those past rowCount, with 0.25 times the row index, so
    // row 2 holds 0.5. rowCount may exceed capacity (50 against 3 below) to check that the view
    // reads no further than maxRows. With a capacity of 0 the vector is empty.
    RowTable (int rowCount, int samples, uint64_t capacity)
        : values (capacity * static_cast<uint64_t> (samples), 0.0f)
        , count (rowCount)
    {
        for (uint64_t r = 0; r < capacity; ++r)
            for (int i = 0; i < samples; ++i)
                values[r * static_cast<uint64_t> (samples) + static_cast<uint64_t> (i)] = 0.25f * static_cast<float> (r);
        // The table holds raw pointers into this struct's own members, so a RowTable must stay in
        // place and outlive any view connected to it.
        table.data = values.data();
        table.rowCount = &count;
        table.samplesPerRow = static_cast<uint64_t> (samples);
        table.maxRows = capacity;
        // The tests raise these two flags by hand to make the view's next update reread the row
        // count or drop its current curve.
        table.tableChanged = &changed;
        table.redraw = &redraw;
    }

    std::vector<float> values;
    std::atomic<int> count;
    std::atomic<bool> changed { false };
    std::atomic<bool> redraw { false };
    TableWaveshaperWindow::Table table;
};
} // namespace

TEST (WaveshaperWindow, CurvesFollowTheirShapes)
{
    WaveshaperWindow window;
    struct Case
    {
        int type;
        float drive, amount, input;
        double expected;
    };
    // Reference formula for shape type 11 at drive d. The ripple term only counts for x from 0 to
    // 0.528, so the case at 0.264 includes it and the case at -0.8 checks the atan part alone.
    const auto tube = [] (double x, double d)
    {
        const auto k = 1.0 + 4.0 * d;
        const auto ripple = x >= 0.0 && x <= 0.528 ? 0.26 * d * (1.0 - std::cos (6.0 * pi * x / 1.6)) : 0.0;
        return std::atan (k * x) / (std::atan (k) * (1.0 + 0.1 * d)) * (1.0 - 0.15 * d * (std::atan (2.0 * x + 1.0) / std::atan (2.0) + 1.0)) + ripple;
    };
    // Each case sets type, drive and harmonics amount, then reads one input. For example, type 4
    // at 0.5 must give sin(pi/4), about 0.707, and saturate to 1 at 1.4, while type 5 inverts,
    // giving -0.5 at 0.5.
    for (const auto& c : std::vector<Case> {
             { 0, 1.0f, 0.0f, 0.5f, 0.5 },
             { 0, 1.0f, 0.0f, 1.5f, 1.0 },
             { 0, 1.0f, 0.5f, 0.5f, 0.5 + 0.15 * std::sin (0.1 * 5.0 * pi * 0.5) },
             { 1, 1.0f, 0.0f, 0.5f, 1.5 * (0.5 - 0.125 / 3.0) },
             { 1, 1.0f, 0.0f, -1.6f, -1.0 },
             { 2, 1.0f, 0.0f, 0.1f, std::tanh (1.05) / std::tanh (10.5) },
             { 3, 1.0f, 0.0f, -0.2f, -(1.0 - std::exp (-2.1)) },
             { 4, 1.0f, 0.0f, 0.5f, std::sin (pi / 4.0) },
             { 4, 1.0f, 0.0f, 1.4f, 1.0 },
             { 5, 1.0f, 0.0f, 0.5f, -0.5 },
             { 5, 1.0f, 0.0f, -1.3f, 1.0 },
             { 6, 1.0f, 0.0f, 0.5f, -1.0 },
             { 7, 1.0f, 0.0f, 1.3f, 1.0 },
             { 8, 1.0f, 0.0f, -1.5f, -1.0 },
             { 9, 0.5f, 0.0f, 0.5f, 0.5 * 1.49 / (0.51 + 0.49) },
             { 10, 1.0f, 0.5f, 1.6f, std::pow (1.6, 0.25) },
             { 10, 1.0f, 0.0f, -0.5f, -std::pow (0.5, 0.25) },
             { 11, 0.5f, 0.5f, 0.264f, tube (0.264, 0.5) },
             { 11, 0.5f, 0.0f, -0.8f, tube (-0.8, 0.5) } })
    {
        window.shapeType = c.type;
        window.drive = c.drive;
        window.harmonicsAmount = c.amount;
        const auto values = window.curveValues ({ c.input });
        ASSERT_EQ (values.size(), 1u) << c.type;
        EXPECT_NEAR (values[0], c.expected, 1.0e-3) << "type " << c.type << " at " << c.input;
    }
    // Types past 11 and negative types yield an empty vector, not a fallback curve.
    for (const auto type : { 12, 13, -1 })
    {
        window.shapeType = type;
        EXPECT_TRUE (window.curveValues ({ 0.5f }).empty()) << type;
    }
}

TEST (WaveshaperWindow, PaintsGridOffsetAndCurveAtBothScales)
{
    auto processor = makeRig();
    for (const auto ratio : { 1.0f, 1.5f })
    {
        ScopedScale scale (ratio);
        WaveshaperViewContainer container (processor->parameterAt (shaperDrive), "Shaper");
        container.bindDragParameters (processor->parameterAt (shaperDrive), processor->parameterAt (shaperShift));
        container.attachToState (processor->getParameterTree());
        // The container and, through the margins, the view grow with the scale, so every pixel
        // position below is taken from the view's actual size.
        container.setBounds (0, 0, static_cast<int> (330 * ratio), static_cast<int> (330 * ratio));
        auto& view = container.getView();
        EXPECT_EQ (view.getBounds(), juce::Rectangle<int> (static_cast<int> (container.leftMargin()), static_cast<int> (container.topMargin()), static_cast<int> (container.getWidth() - container.leftMargin() - container.rightMargin()), static_cast<int> (container.getHeight() - container.topMargin() - container.bottomMargin())));
        // An offset of 0.5 puts the white offset line half a unit above centre, which the check at
        // h / 2 - 0.5 v looks for.
        view.offset = 0.5f;
        const auto image = ButtonPainting::paint (view);
        const auto w = static_cast<float> (view.getWidth());
        const auto h = static_cast<float> (view.getHeight());
        // The full width and height span 3.2 units, so the plotted input runs from -1.6 to 1.6 and
        // u and v are pixels per unit.
        const auto u = w / 3.2f;
        const auto v = h / 3.2f;

        // Hard clip at drive 1: slope 1 between the ±1 grid lines, flat
        // beyond; the curve runs from the lower left to the upper right.
        const auto curve = verticesOf (view.curvePath);
        // 203 vertices are 201 samples from -1.6 to 1.6 in steps of 0.016 at indices 1 to 201,
        // plus a point at each edge. Index 40 is input -0.976, drawn at h / 2 + 0.976 v, and index
        // 150 is 0.784; at 1 and 201 the clip holds y at one unit below or above the centre.
        ASSERT_EQ (curve.size(), 203u);
        EXPECT_EQ (curve.front(), juce::Point<float> (0.0f, h / 2.0f + v));
        EXPECT_EQ (curve.back(), juce::Point<float> (w, h / 2.0f - v));
        for (const auto i : { 1, 40, 101, 150, 201 })
        {
            const auto input = static_cast<float> (i - 101) * 1.6f / 100.0f;
            EXPECT_NEAR (curve[static_cast<size_t> (i)].x, w / 2.0f + input * u, 1.0e-3f);
            EXPECT_NEAR (curve[static_cast<size_t> (i)].y, h / 2.0f - std::clamp (input, -1.0f, 1.0f) * v, 1.0e-3f) << i;
        }
        // (0.3, 0.3) lies on the slope-1 part of the curve, so the accent colour must be there.
        EXPECT_TRUE (pixelIs (image, { w / 2.0f + 0.3f * u, h / 2.0f - 0.3f * v }, UIColours::accent, 30)) << ratio;
        // The ±1 grid line in grey (away from the curve), the offset line in
        // white, the outline in white.
        EXPECT_GT (image.getPixelAt (static_cast<int> (w / 2.0f - u), static_cast<int> (h * 0.1f)).getAlpha(), 0x40) << ratio;
        EXPECT_LT (image.getPixelAt (static_cast<int> (w / 2.0f - u), static_cast<int> (h * 0.1f)).getRed(), 0x90) << ratio;
        EXPECT_TRUE (pixelIs (image, { w * 0.1f, h / 2.0f - 0.5f * v }, juce::Colours::white, 30)) << ratio;
        EXPECT_TRUE (pixelIs (image, { 0.0f, h * 0.3f }, juce::Colours::white, 140)) << ratio;

        // Dimmed, the curve fades; without host parameters no offset line.
        container.setDimmed (true);
        const auto dimmed = ButtonPainting::paint (view);
        // Dimming fades the curve to about 0x66 alpha at the same point that was full accent
        // before.
        EXPECT_NEAR (dimmed.getPixelAt (static_cast<int> (w / 2.0f + 0.3f * u), static_cast<int> (h / 2.0f - 0.3f * v)).getAlpha(), 0x66, 10);
        // With no first host parameter the offset line is not drawn, so the pixel it covered must
        // end up fully clear.
        view.firstHostParameter = nullptr;
        const auto plain = ButtonPainting::paint (view);
        EXPECT_EQ (plain.getPixelAt (static_cast<int> (w * 0.1f), static_cast<int> (h / 2.0f - 0.5f * v)).getAlpha(), 0);
    }
}

TEST (WaveshaperWindow, ADragMovesBothParametersInOneGestureEachAndOneUndoStep)
{
    auto processor = makeRig();
    WaveshaperViewContainer container (processor->parameterAt (shaperDrive), "Shaper");
    container.bindDragParameters (processor->parameterAt (shaperDrive), processor->parameterAt (shaperShift));
    container.attachToState (processor->getParameterTree());
    // Without margins the view is the full 320 pixels square, so u is 100 pixels and the drag
    // below can be worked in plain numbers.
    container.setMargins (false, false, false, false);
    container.setBounds (0, 0, 320, 320);
    auto& view = container.getView();
    processor->getUndoManager().clearUndoHistory();
    HostReport report (*processor);

    // 100 pixels are one unit up and down (100 of the first parameter per
    // two units ... 50 per unit) and 200 pixels one unit across.
    dragFromTo (view, { 100.0f, 200.0f }, { 150.0f, 180.0f });
    // The 50-pixel move right gives 0.25 of shift, one unit per 200 pixels across, and the
    // 20-pixel rise gives 20 of drive.
    EXPECT_NEAR (processor->plainValue (shaperDrive), 20.0f, 0.01f);
    EXPECT_NEAR (processor->plainValue (shaperShift), 0.25f, 1.0e-4f);
    // One begin and one end per parameter: each keeps its own gesture even though they move
    // together.
    EXPECT_EQ (report.begins, 2);
    EXPECT_EQ (report.ends, 2);
    // A single undo restores both parameters, so the drag must land as one transaction; the
    // history was cleared above so nothing earlier is undone instead.
    ASSERT_TRUE (processor->getUndoManager().undo());
    EXPECT_NEAR (processor->plainValue (shaperDrive), 0.0f, 1.0e-4f);
    EXPECT_NEAR (processor->plainValue (shaperShift), 0.0f, 1.0e-4f);

    // Without its parameters (or without size) a drag writes nothing.
    const auto changes = report.changes;
    WaveshaperViewContainer unbound (processor->parameterAt (shaperDrive), "Shaper");
    unbound.attachToState (processor->getParameterTree());
    // The unbound container never had bindDragParameters called; it is tried both at zero size and
    // at a usable size.
    for (const auto& bounds : { juce::Rectangle<int>(), juce::Rectangle<int> (0, 0, 200, 200) })
    {
        unbound.setBounds (bounds);
        ButtonPainting::paint (unbound);
        dragFromTo (unbound.getView(), { 10.0f, 10.0f }, { 90.0f, 60.0f });
    }
    // The bound container, shrunk to nothing, must also ignore a drag.
    container.setBounds ({});
    dragFromTo (view, { 0.0f, 0.0f }, { 40.0f, 40.0f });
    EXPECT_EQ (report.changes, changes);
}

TEST (TableWaveshaperWindow, RowsStackInThreeDAndTheSelectedShapeInterpolates)
{
    TableWaveshaperWindow view;
    view.setBounds (0, 0, 200, 100);
    // Three rows in use out of room for four, eight samples each.
    RowTable rows (3, 8, 4);
    view.connectTable (rows.table);
    view.update();
    EXPECT_EQ (view.rows, 3u);
    // Connecting and updating must leave the shared change flag down.
    EXPECT_FALSE (rows.changed.load());

    // Flat: base 0.5, scale 0.45; position 0.25 lies half way between rows
    // 0 and 1 (values 0 and 0.25).
    const auto flat = verticesOf (view.buildCurve (0.25f));
    // One vertex per sample, spaced 25 pixels across the 200-pixel width, so sample 4 sits at x
    // 100. Position 0.25 times (3 - 1) rows gives 0.5, which blends rows 0 and 1 to 0.125, drawn
    // at (0.5 - 0.125 * 0.45) * 100, about 44.4.
    ASSERT_EQ (flat.size(), 8u);
    EXPECT_EQ (flat[4].x, 100.0f);
    EXPECT_FLOAT_EQ (flat[4].y, (0.5f - 0.125f * 0.45f) * 100.0f);

    // 3D: rows from bottom to top, at base (3 (1 - p) + 1) / 5.
    view.threeD = true;
    view.markForUpdate();
    view.update();
    // The stacked path is only built while painting, so the view is painted before tablePath is
    // read.
    ButtonPainting::paint (view);
    const auto stacked = verticesOf (view.tablePath);
    ASSERT_EQ (stacked.size(), 24u);
    // With p = row / (rows - 1) the bases are 0.8, 0.5 and 0.2. Row 2 holds 0.5, so its first
    // vertex sits at (0.2 - 0.5 * 0.38 / 3) * 100, about 13.7.
    for (const auto& [row, base] : std::vector<std::pair<int, float>> { { 0, 0.8f }, { 1, 0.5f }, { 2, 0.2f } })
        EXPECT_NEAR (stacked[static_cast<size_t> (row) * 8].y, (base - 0.25f * static_cast<float> (row) * 0.38f / 3.0f) * 100.0f, 1.0e-3f) << row;

    // A single row: one curve at (m + 1) / 3 with m = 0.5.
    rows.count = 1;
    rows.changed = true;
    view.update();
    ButtonPainting::paint (view);
    const auto single = verticesOf (view.tablePath);
    ASSERT_EQ (single.size(), 8u);
    EXPECT_FLOAT_EQ (single[0].y, 0.5f * 100.0f);
}

TEST (TableWaveshaperWindow, FlagsAndLiveValuesRedrawOnTheNextUpdate)
{
    TableWaveshaperWindow view;
    view.setBounds (0, 0, 200, 100);
    RowTable rows (2, 8, 2);
    // The view reads position and bend through these pointers on each update, so changing the
    // atomics alone moves the live curve.
    std::atomic<float> position { 0.0f }, bend { 0.0f };
    view.firstLiveValue = &position;
    view.secondLiveValue = &bend;
    view.connectTable (rows.table);
    view.update();
    ButtonPainting::paint (view);
    EXPECT_FLOAT_EQ (verticesOf (view.currentPath)[0].y, 50.0f);

    // Position 1 selects the last row, whose value 0.25 draws at (0.5 - 0.25 * 0.45) * 100, 38.75.
    // Update only clears the current path, and the next paint builds it again.
    position = 1.0f;
    view.update();
    EXPECT_TRUE (view.currentPath.isEmpty());
    ButtonPainting::paint (view);
    EXPECT_FLOAT_EQ (verticesOf (view.currentPath)[0].y, (0.5f - 0.25f * 0.45f) * 100.0f);

    // Update takes the redraw flag down again and drops the current path, just as it does when a
    // live value moves.
    rows.redraw = true;
    view.update();
    EXPECT_FALSE (rows.redraw.load());
    EXPECT_TRUE (view.currentPath.isEmpty());
}

TEST (TableWaveshaperWindow, NoRowsDrawNoTableAndOutOfRangeInputStaysInside)
{
    // Never connected, or connected to a table without room for a row: the
    // 3D stack has no step to take and draws nothing.
    for (const auto capacity : { uint64_t (0), uint64_t (2) })
    {
        // Capacity 0 is connected but has no storage; capacity 2 is never connected, so the view
        // has no table at all.
        TableWaveshaperWindow view;
        view.setBounds (0, 0, 200, 100);
        view.threeD = true;
        RowTable rows (0, 8, capacity);
        if (capacity == 0)
            view.connectTable (rows.table);
        view.update();
        ButtonPainting::paint (view);
        EXPECT_TRUE (view.tablePath.isEmpty()) << capacity;
        EXPECT_TRUE (view.currentPath.isEmpty()) << capacity;
    }

    // A row count past the table's rows reads only the rows it holds; a
    // position out of 0 .. 1 (or not a number) is held at the ends.
    TableWaveshaperWindow view;
    view.setBounds (0, 0, 200, 100);
    // The count of 50 is held to the 3 rows the table has room for.
    RowTable rows (50, 8, 3);
    view.connectTable (rows.table);
    view.update();
    EXPECT_EQ (view.rows, 3u);
    // Position 7 is held to 1, the last row with value 0.5, drawn at 27.5; -3 and NaN are held to
    // row 0, drawn at 50.
    EXPECT_FLOAT_EQ (verticesOf (view.buildCurve (7.0f))[0].y, (0.5f - 0.5f * 0.45f) * 100.0f);
    EXPECT_FLOAT_EQ (verticesOf (view.buildCurve (-3.0f))[0].y, 50.0f);
    EXPECT_FLOAT_EQ (verticesOf (view.buildCurve (std::numeric_limits<float>::quiet_NaN()))[0].y, 50.0f);
}

TEST (TableWaveshaperViewContainer, LaysOutDisplaySlidersSwitchAndButtonAtBothScales)
{
    auto processor = makeRig();
    for (const auto ratio : { 1.0f, 1.5f })
    {
        ScopedScale scale (ratio);
        TableWaveshaperViewContainer table (processor->parameterAt (tablePosition), processor->parameterAt (tableBend), processor->parameterAt (tableAsymmetric), "Table");
        table.attachToState (processor->getParameterTree());
        table.setBounds (0, 0, static_cast<int> (400 * ratio), static_cast<int> (330 * ratio));
        // Every expected box is worked from the container's own margins, so the checks hold at
        // both scales.
        const auto l = table.leftMargin();
        const auto t = table.topMargin();
        const auto w = static_cast<float> (table.getWidth()) - l - table.rightMargin();
        const auto h = static_cast<float> (table.getHeight()) - t - table.bottomMargin();
        const auto box = [] (float x, float y, float bw, float bh)
        { return juce::Rectangle<int> (static_cast<int> (x), static_cast<int> (y), static_cast<int> (bw), static_cast<int> (bh)); };
        // The view takes 94% of the inner width and 95% of the inner height. The first slider
        // fills the 6% strip on its right, and the second slider the 5% strip below it, one left
        // margin lower. The mode switch sits in the corner between them.
        EXPECT_EQ (table.getView().getBounds(), box (l, t, w - 0.06f * w, h - 0.05f * h)) << ratio;
        EXPECT_EQ (table.getFirstSlider().getBounds(), box (w + l - 0.06f * w, t, 0.06f * w, h - 0.05f * h)) << ratio;
        EXPECT_EQ (table.getSecondSlider().getBounds(), box (l, h + t - 0.05f * h + l, w - 0.06f * w, 0.05f * h)) << ratio;
        EXPECT_EQ (table.getModeSwitch().getBounds(), box (0.5f * l + w + l - 0.06f * w, h + t - 0.05f * h + l, 0.06f * w - l, 0.05f * h)) << ratio;
        // The symmetry switch is placed from the container's origin, not from the margins, and
        // sized from the inner width and height.
        EXPECT_EQ (table.getSymmetry().getBounds(), box (0.04f * h, 0.05f * h, 0.08f * w, 0.12f * h)) << ratio;

        EXPECT_FALSE (table.showTitle);
        EXPECT_FALSE (table.getFirstSlider().showTitle);
        EXPECT_FALSE (table.getSymmetry().showTitle);
        EXPECT_EQ (table.getSecondSlider().getSlider().getSliderStyle(), juce::Slider::LinearHorizontal);
        EXPECT_EQ (table.getSymmetry().look.onText, "Asym");
        EXPECT_EQ (table.getSymmetry().look.offText, "Sym");
        EXPECT_FALSE (table.getModeSwitch().getToggleState());
        ButtonPainting::paint (table);
    }
}

TEST (TableWaveshaperViewContainer, TheSwitchShowsThreeDAtTheNextTickAndMirrorsIntoASharedFlag)
{
    auto processor = makeRig();
    TableWaveshaperViewContainer table (processor->parameterAt (tablePosition), processor->parameterAt (tableBend), processor->parameterAt (tableAsymmetric), "Table");
    table.attachToState (processor->getParameterTree());
    table.setBounds (0, 0, 400, 330);
    RowTable rows (3, 16, 3);
    table.getView().connectTable (rows.table);
    // Before the switch is used the view is flat, so a tick and a paint leave the stacked path
    // empty.
    tick (table);
    ButtonPainting::paint (table.getView());
    EXPECT_TRUE (table.getView().tablePath.isEmpty());

    // The click sets threeD at once, but the stacked path only appears after the next tick and
    // paint: 3 rows of 16 samples give 48 vertices.
    clickOn (table.getModeSwitch());
    EXPECT_TRUE (table.getView().threeD);
    tick (table);
    ButtonPainting::paint (table.getView());
    EXPECT_EQ (verticesOf (table.getView().tablePath).size(), 48u);

    // Once attached, every click copies the new mode into the shared atomic; the click turns 3D
    // off and the next one turns it back on.
    std::atomic<bool> shared { false };
    table.attachSharedModeFlag (&shared);
    clickOn (table.getModeSwitch());
    EXPECT_FALSE (table.getView().threeD);
    EXPECT_FALSE (shared.load());
    clickOn (table.getModeSwitch());
    EXPECT_TRUE (shared.load());
}

TEST (TableWaveshaperViewContainer, AClickSetsBothParametersAndARightClickAsksForThem)
{
    auto processor = makeRig();
    TableWaveshaperViewContainer table (processor->parameterAt (tablePosition), processor->parameterAt (tableBend), processor->parameterAt (tableAsymmetric), "Table");
    table.attachToState (processor->getParameterTree());
    table.setBounds (0, 0, 400, 330);
    auto& view = table.getView();
    processor->getUndoManager().clearUndoHistory();
    HostReport report (*processor);

    // The top-left corner is 100 and -100; the drag ends at a quarter
    // across, three quarters down.
    const auto w = static_cast<float> (view.getWidth());
    const auto h = static_cast<float> (view.getHeight());
    // A press writes both parameters at once. Both points fit position falling from 100 at the top
    // and bend rising from -100 at the left: three quarters down gives 100 * (1 - 0.75) = 25, and
    // a quarter across gives -100 + 200 * 0.25 = -50.
    view.mouseDown (pressAt (view, { 0.0f, 0.0f }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_NEAR (processor->plainValue (tablePosition), 100.0f, 1.0e-3f);
    EXPECT_NEAR (processor->plainValue (tableBend), -100.0f, 1.0e-3f);
    view.mouseDrag (mouseEvent (view, { w / 4.0f, h * 0.75f }, juce::ModifierKeys::leftButtonModifier, {}, true));
    view.mouseUp (pressAt (view, { w / 4.0f, h * 0.75f }, juce::ModifierKeys()));
    EXPECT_NEAR (processor->plainValue (tablePosition), 25.0f, 1.0e-3f);
    EXPECT_NEAR (processor->plainValue (tableBend), -50.0f, 1.0e-3f);
    // The press, drag and release form one gesture per parameter, and one undo brings both back to
    // their defaults.
    EXPECT_EQ (report.begins, 2);
    EXPECT_EQ (report.ends, 2);
    ASSERT_TRUE (processor->getUndoManager().undo());
    EXPECT_NEAR (processor->plainValue (tablePosition), 50.0f, 1.0e-3f);
    EXPECT_NEAR (processor->plainValue (tableBend), 0.0f, 1.0e-3f);

    // A right click on the container sends the delegate one request naming both parameters,
    // position first and then bend, with the name in capitals.
    RecordingDelegate editor;
    table.delegate = &editor;
    table.mouseDown (pressAt (table, { 200.0f, 100.0f }, juce::ModifierKeys::rightButtonModifier));
    ASSERT_EQ (editor.received.size(), 1u);
    ASSERT_EQ (editor.received[0].size(), 2u);
    EXPECT_EQ (editor.received[0][0].parameter, processor->parameterAt (tablePosition));
    EXPECT_EQ (editor.received[0][1].parameter, processor->parameterAt (tableBend));
    EXPECT_EQ (editor.received[0][0].name, "TABLE POSITION");
}

TEST (WaveshaperContainers, BuilderMakesCodes21And27AndRefusesMissingParameters)
{
    auto processor = makeRig();
    ContainerBuilder builder;
    const auto entry = [&processor] (int index)
    { return processor->entry (index); };

    // With no other entries the builder still makes a waveshaper container, but one with no drag
    // pair and no timer refresh.
    auto plain = builder.build (entry (shaperDrive), "Shaper", ContainerBuilder::waveshaper, {}, {}, {});
    auto* shaper = dynamic_cast<WaveshaperViewContainer*> (plain.get());
    ASSERT_NE (shaper, nullptr);
    EXPECT_EQ (shaper->getView().firstParameter, nullptr);
    EXPECT_FALSE (shaper->needsTimerRefresh);

    // A display entry as the main entry plus two typed ones binds the pair to the view and leaves
    // the container itself without a parameter.
    auto bound = builder.build (entry (scope), "Shaper", ContainerBuilder::waveshaper, { entry (shaperDrive), entry (shaperShift) }, {}, {});
    auto* boundShaper = dynamic_cast<WaveshaperViewContainer*> (bound.get());
    ASSERT_NE (boundShaper, nullptr);
    EXPECT_EQ (boundShaper->getView().firstParameter, processor->parameterAt (shaperDrive));
    EXPECT_EQ (boundShaper->getView().secondParameter, processor->parameterAt (shaperShift));
    EXPECT_EQ (boundShaper->parameter, nullptr);

    // A single extra entry is refused with null rather than a half-bound container.
    EXPECT_EQ (builder.build (entry (shaperDrive), "Shaper", ContainerBuilder::waveshaper, { entry (shaperShift) }, {}, {}), nullptr);

    // A display entry as one of the pair: no typed parameter, no host
    // parameters, a drag that writes nothing.
    auto odd = builder.build (entry (shaperDrive), "Shaper", ContainerBuilder::waveshaper, { entry (scope), entry (shaperShift) }, {}, {});
    // A display entry in the pair is accepted but gives no host parameter, so the drag below
    // changes nothing.
    ASSERT_NE (odd, nullptr);
    odd->attachToState (processor->getParameterTree());
    odd->setBounds (0, 0, 200, 200);
    auto& oddView = dynamic_cast<WaveshaperViewContainer&> (*odd).getView();
    EXPECT_EQ (oddView.firstHostParameter, nullptr);
    // The report counts only from here, so its zero counts cover the odd waveshaper and the
    // all-display table below.
    HostReport report (*processor);
    dragFromTo (oddView, { 10.0f, 10.0f }, { 60.0f, 60.0f });
    EXPECT_EQ (report.changes, 0);

    // The table container needs timer refreshes to pull new rows, and its symmetry switch takes
    // the second extra entry.
    auto table = builder.build (entry (tablePosition), "Table", ContainerBuilder::tableWaveshaper, { entry (tableBend), entry (tableAsymmetric) }, {}, {});
    auto* tableContainer = dynamic_cast<TableWaveshaperViewContainer*> (table.get());
    ASSERT_NE (tableContainer, nullptr);
    EXPECT_TRUE (tableContainer->needsTimerRefresh);
    // Fewer than two extra entries, none or bend alone, are refused with null.
    EXPECT_EQ (tableContainer->getSymmetry().parameter, processor->parameterAt (tableAsymmetric));
    for (const auto& others : std::vector<std::vector<ParameterBase*>> { {}, { entry (tableBend) } })
        EXPECT_EQ (builder.build (entry (tablePosition), "Table", ContainerBuilder::tableWaveshaper, others, {}, {}), nullptr) << others.size();

    // Built from display entries only, the table container must survive ticks, painting and drags
    // at zero and real size without writing any parameter.
    auto wrong = builder.build (entry (scope), "Table", ContainerBuilder::tableWaveshaper, { entry (scope), entry (scope) }, {}, {});
    ASSERT_NE (wrong, nullptr);
    wrong->attachToState (processor->getParameterTree());
    for (const auto& bounds : { juce::Rectangle<int>(), juce::Rectangle<int> (0, 0, 300, 200) })
    {
        wrong->setBounds (bounds);
        tick (*wrong);
        ButtonPainting::paint (*wrong);
        dragFromTo (dynamic_cast<TableWaveshaperViewContainer&> (*wrong).getView(), { 10.0f, 10.0f }, { 60.0f, 60.0f });
    }
    EXPECT_EQ (report.changes, 0);
}
