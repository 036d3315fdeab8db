#pragma once

#include <cstdint>

class Section;

// A section's place on a page. A cell that starts a new row begins at the
// left edge of its anchor cell (an earlier cell) and just below it.
struct PageCell
{
    Section* section = nullptr;
    float widthWeight = 1.0f;
    int32_t row = 0;
    float heightWeight = 1.0f;
    int32_t anchorCell = 0;
};
