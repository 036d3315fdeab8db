#pragma once

#include <cstdint>
#include <vector>

// One control's place in a section column, in units of the section's unit
// height. A width factor above 1 reaches over the columns to the right; the
// extra controls share the rectangle and are shown one group at a time.
struct SectionCell
{
    int32_t controlIndex = -1;
    float heightUnits = 1.0f;
    float gapUnits = 0.0f;
    float widthFactor = 1.0f;
    std::vector<int32_t> extraControlIndices;
};

// A column of cells, top to bottom, taking `weight` shares of the width.
struct SectionColumn
{
    std::vector<SectionCell> cells;
    float weight = 1.0f;
};
