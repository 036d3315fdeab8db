/*
 * Derives UIScale's units from the editor height, with one unit being 1/360 of that height, and
 * builds the line and spacing helpers on scaled.
 */
#include "ui/look/UIScale.h"

#include <algorithm>

void UIScale::setReferenceHeight (float height, int numberOfPages, bool wantsBottomBar)
{
    const auto unit = height / 360.0f;

    referenceHeight = height;
    lineUnit = 1.5f * unit;
    fontUnit = 20.0f * unit;
    spacingUnit = 2.2f * unit;
    headerHeight = 35.0f * unit;
    pageSelectorHeight = numberOfPages > 1 ? 25.0f * unit : 0.0f;
    bottomBarHeight = wantsBottomBar ? 50.0f * unit : 0.0f;
    // A height of 360, one page and a bottom bar give (360 - 35 - 0 - 50) / 360 ≈ 0.764.
    pageAreaFraction = (height - headerHeight - pageSelectorHeight - bottomBarHeight) / height;
}

float scaledLineWidth()
{
    return std::max (1.0f, UIScale::scaled (UIScale::lineUnit));
}

float scaledHalfLineWidth()
{
    return 0.5f * scaledLineWidth();
}

float scaledDoubleSpacing()
{
    return 2.0f * scaledSpacing();
}
