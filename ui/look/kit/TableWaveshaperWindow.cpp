/*
 * Draws a table of waveshaper rows as curves and turns clicks into two parameter values. update
 * drains the owner's flags and the two live values on a timer. Each change empties the cached
 * paths it affects and repaints, and paint rebuilds only the paths it finds empty, so curves are
 * built once per change rather than on every paint. buildCurve blends the two rows around a
 * position and places each sample with rowOf, flat or stacked in 3D. A press opens one edit, drags
 * write both parameters, and release closes it.
 */
#include "ui/look/kit/TableWaveshaperWindow.h"

#include "ui/look/UIScale.h"

#include <algorithm>
#include <cmath>

namespace
{
// Takes a flag the owner raised, clearing it.
bool takeFlag (std::atomic<bool>* flag)
{
    // exchange reads and clears the flag in one step, so a flag the owner raises between a
    // separate load and store cannot be lost.
    return flag != nullptr && flag->exchange (false);
}

bool takeChange (const std::atomic<float>* live, float& last)
{
    if (live == nullptr)
        return false;
    const auto value = live->load (std::memory_order_relaxed);
    // NaN, infinite or unchanged values count as no change, so last always holds the last finite
    // value taken.
    if (! std::isfinite (value) || value == last)
        return false;
    last = value;
    return true;
}
} // namespace

TableWaveshaperWindow::TableWaveshaperWindow() = default;

TableWaveshaperWindow::~TableWaveshaperWindow() = default;

void TableWaveshaperWindow::setState (juce::AudioProcessorValueTreeState* newState)
{
    state = newState;
    edit.setState (newState);
}

void TableWaveshaperWindow::connectTable (const Table& newTable)
{
    table = newTable;
    samplesPerRow = newTable.samplesPerRow;
    maxRows = newTable.maxRows;
    // Rows start at 0, so nothing is drawn until the next update takes the raised tableChanged and
    // reads the row count.
    rows = 0;
    visibleRows = 0;
    if (table.tableChanged != nullptr)
        table.tableChanged->store (true);
    marked = true;
}

void TableWaveshaperWindow::update()
{
    // marked is cleared before the flags are read, so a mark set after this point waits for the
    // next update.
    auto changed = marked;
    marked = false;
    if (changed)
        emptyTablePaths();

    if (takeFlag (table.tableChanged))
    {
        emptyTablePaths();
        // At least one row of a connected table, and never more than it
        // holds: an owner's count past its rows is not read.
        const auto count = table.rowCount != nullptr ? std::max (table.rowCount->load(), 1) : 1;
        rows = std::min (static_cast<uint64_t> (count), maxRows);
        // rows is already within maxRows here, so visibleRows ends equal to rows.
        visibleRows = std::min (rows, maxRows);
        changed = true;
    }
    if (takeChange (firstLiveValue, lastFirst))
    {
        // A new selected position moves only the selected curve; the stacked rows stay cached.
        currentPath.clear();
        changed = true;
    }
    if (takeChange (secondLiveValue, lastSecond))
    {
        emptyTablePaths();
        changed = true;
    }
    if (takeFlag (table.redraw))
    {
        emptyTablePaths();
        changed = true;
    }
    if (changed)
        repaint();
}

void TableWaveshaperWindow::emptyTablePaths()
{
    tablePath.clear();
    currentPath.clear();
}

float TableWaveshaperWindow::rowOf (float value, float position) const
{
    if (! threeD)
        return 0.5f - value * 0.45f;
    const auto stacked = static_cast<float> (std::max<uint64_t> (visibleRows, 1));
    // In 3D with 4 visible rows, position 0 gives 5 / 6 ≈ 0.83 minus value * 0.095, near the
    // bottom, and position 1 gives 1 / 6 ≈ 0.17, near the top. Flat, value 1 sits at 0.05 and
    // value -1 at 0.95.
    const auto m = rows <= 1 ? 0.5f : 1.0f - position;
    return (stacked * m + 1.0f) / (stacked + 2.0f) - value * 0.38f / stacked;
}

juce::Path TableWaveshaperWindow::buildCurve (float position) const
{
    juce::Path path;
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    if (table.data == nullptr || rows == 0 || samplesPerRow == 0 || width <= 0.0f || height <= 0.0f)
        return path;

    const auto p = std::isfinite (position) ? std::clamp (position, 0.0f, 1.0f) : 0.0f;
    // Position 0.6 over 4 rows gives r = 1.8, below 1, above 2 and d 0.8, so each sample is 0.2 of
    // row 1 plus 0.8 of row 2.
    const auto r = static_cast<float> (rows - 1) * p;
    const auto below = std::min (static_cast<uint64_t> (std::floor (r)), rows - 1);
    const auto above = std::min (static_cast<uint64_t> (std::ceil (r)), rows - 1);
    const auto d = r - static_cast<float> (below);
    const auto* lower = table.data + below * samplesPerRow;
    const auto* upper = table.data + above * samplesPerRow;

    for (uint64_t i = 0; i < samplesPerRow; ++i)
    {
        const auto value = (1.0f - d) * lower[i] + d * upper[i];
        // x runs from 0 to width * (n - 1) / n, one sample step short of the right edge; a NaN
        // blend is drawn at value 0.
        const juce::Point<float> point (static_cast<float> (i) / static_cast<float> (samplesPerRow) * width,
                                        rowOf (std::isfinite (value) ? value : 0.0f, p) * height);
        if (i == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }
    return path;
}

void TableWaveshaperWindow::resized()
{
    // Every cached path depends on the size, so all are emptied and paint rebuilds them.
    gridPath.clear();
    emptyTablePaths();
}

void TableWaveshaperWindow::drawGrid()
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    // The lines fall at the half and quarter marks of each axis.
    for (const auto x : { width / 2.0f, width / 4.0f, width * 3.0f / 4.0f })
    {
        gridPath.startNewSubPath (x, 0.0f);
        gridPath.lineTo (x, height);
    }
    for (const auto y : { height / 2.0f, height / 4.0f, height * 3.0f / 4.0f })
    {
        gridPath.startNewSubPath (0.0f, y);
        gridPath.lineTo (width, y);
    }
}

void TableWaveshaperWindow::paint (juce::Graphics& g)
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    const auto lineWidth = std::max (1.0f, scaledLineWidth());
    // Row i of 4 is built at position i / 3, so the rows land at 0, 0.33, 0.67 and 1; a single row
    // uses position 0.
    if (threeD)
    {
        // One curve per visible row, bottom to top; with no rows there is
        // nothing to step through.
        if (tablePath.isEmpty() && visibleRows > 0)
            for (uint64_t i = 0; i < visibleRows; ++i)
                tablePath.addPath (buildCurve (visibleRows > 1 ? static_cast<float> (i) / static_cast<float> (visibleRows - 1) : 0.0f));
        g.setColour (dimmed ? colour.withAlpha (static_cast<juce::uint8> (0x66)) : colour);
        g.strokePath (tablePath, juce::PathStrokeType (lineWidth));
    }
    else
    {
        if (gridPath.isEmpty())
            drawGrid();
        g.setColour (juce::Colour (0xff808080));
        g.strokePath (gridPath, juce::PathStrokeType (lineWidth * 0.5f));
    }

    if (currentPath.isEmpty())
        currentPath = buildCurve (lastFirst);
    g.setColour (juce::Colours::white);
    g.strokePath (currentPath, juce::PathStrokeType (lineWidth * 1.5f));
    g.drawRect (getLocalBounds().toFloat(), lineWidth * 0.5f);
}

void TableWaveshaperWindow::writeFromMouse (const juce::MouseEvent& event)
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;
    // The top edge writes 100 and the bottom 0; across, the left edge writes -100 and the right
    // 100, so x at a quarter of the width gives 50 - 100 = -50.
    edit.write (firstHostParameter, (1.0f - event.position.y / static_cast<float> (getHeight())) * 100.0f);
    edit.write (secondHostParameter, event.position.x * 200.0f / static_cast<float> (getWidth()) - 100.0f);
}

void TableWaveshaperWindow::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;
    // The edit begins before the first write, so the press value is part of the same edit as the
    // drag.
    edit.begin();
    writeFromMouse (event);
}

void TableWaveshaperWindow::mouseDrag (const juce::MouseEvent& event)
{
    // Drags write only while an edit is open, which only a non-right press starts.
    if (! event.mods.isRightButtonDown() && edit.isActive())
        writeFromMouse (event);
}

void TableWaveshaperWindow::mouseUp (const juce::MouseEvent&)
{
    // The edit ends whichever button is released.
    edit.end();
}
