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

// Sets the scale of a one-page editor built at 330 pixels (the product's
// window) and now shown at ratio x 330 for one test, and puts the unit scale
// back when it goes; the default one only does the latter.
class ScopedUIScale
{
public:
    explicit ScopedUIScale (float ratio)
    {
        UIScale::setReferenceHeight (330.0f, 1, false);
        UIScale::currentHeight = 330.0f * ratio;
    }

    ScopedUIScale() = default;

    ~ScopedUIScale() { resetUIScale(); }

    ScopedUIScale (const ScopedUIScale&) = delete;
    ScopedUIScale& operator= (const ScopedUIScale&) = delete;
};
