#pragma once

#include "ui/look/UIScale.h"

#include <initializer_list>

// Puts the process-wide scale back to its unit values after a test that
// drew at an editor's scale.
inline void resetUIScale()
{
    for (auto* member : { &UIScale::referenceHeight,
                          &UIScale::currentHeight,
                          &UIScale::lineUnit,
                          &UIScale::fontUnit,
                          &UIScale::spacingUnit,
                          &UIScale::headerHeight,
                          &UIScale::pageSelectorHeight,
                          &UIScale::bottomBarHeight,
                          &UIScale::pageAreaFraction })
        *member = 1.0f;
}
