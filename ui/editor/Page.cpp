/*
 * Turns each cell's weights into pixel bounds for its section. The constructor adds the sections
 * as children and measures the rows once. resized then scales each cell's width by the widest
 * row's weight sum and its height by the sum of the rows' smallest height weights, walking the
 * cells in order and starting each new row at its anchor cell's left edge and bottom.
 */
#include "ui/editor/Page.h"

#include "ui/editor/Section.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace
{
// NaN and infinities become 0 and anything else is clamped to ±1e9 first, so the cast to int stays
// within range.
int truncated (float value)
{
    if (! std::isfinite (value))
        return 0;
    return (int) std::clamp (value, -1.0e9f, 1.0e9f);
}
} // namespace

Page::Page (std::vector<PageCell> pageCells, std::string pageName)
    : cells (std::move (pageCells))
    , name (std::move (pageName))
{
    for (auto& cell : cells)
        if (cell.section != nullptr)
            addAndMakeVisible (*cell.section);
    measureRows();
}

void Page::measureRows()
{
    std::map<int32_t, float> widthSum;
    std::map<int32_t, float> rowHeight;
    for (const auto& cell : cells)
    {
        widthSum[cell.row] += cell.widthWeight;
        const auto present = rowHeight.find (cell.row);
        // Keeps each row's smallest height weight: heights 2 and 1 in row 0 give 1.
        if (present == rowHeight.end() || present->second > cell.heightWeight)
            rowHeight[cell.row] = cell.heightWeight;
    }

    maxRowWidth = 0.0f;
    for (const auto& [row, sum] : widthSum)
        maxRowWidth = std::max (maxRowWidth, sum);
    totalHeight = 0.0f;
    // Example: row minimums of 1 and 2 give 3, so at a height of 300 a cell with height weight 2
    // is 200 tall.
    for (const auto& [row, height] : rowHeight)
        totalHeight += height;
}

void Page::resized()
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    float x = 0.0f;
    float y = 0.0f;
    int32_t previousRow = 0;
    std::vector<float> lefts;
    std::vector<float> bottoms;
    for (const auto& cell : cells)
    {
        // Rows are told apart only by a change from the previous cell's row, so the cells of one
        // row must sit together in cells.
        if (cell.row != previousRow)
        {
            previousRow = cell.row;
            // An anchor that is not an earlier cell starts the row at the top left.
            const auto anchored = cell.anchorCell >= 0 && (size_t) cell.anchorCell < lefts.size();
            x = anchored ? lefts[(size_t) cell.anchorCell] : 0.0f;
            y = anchored ? bottoms[(size_t) cell.anchorCell] : 0.0f;
        }
        // Weights that sum to nothing share out nothing: the section gets no size.
        const auto safeW = maxRowWidth > 0.0f ? width * cell.widthWeight / maxRowWidth : 0.0f;
        const auto safeH = totalHeight > 0.0f ? height * cell.heightWeight / totalHeight : 0.0f;
        if (cell.section != nullptr)
            cell.section->setBounds (truncated (x), truncated (y), std::max (0, truncated (safeW)), std::max (0, truncated (safeH)));
        lefts.push_back (x);
        bottoms.push_back (y + safeH);
        x += safeW;
    }
}
