#pragma once

#include "ui/containers/DisplayScale.h"

#include <cstdint>
#include <string>

// The kinds of control a mode of the mutable container can show.
enum MutableControlKind : int32_t
{
    mutableSlider = 0,
    mutableKnob = 1,
    mutableOnOffButton = 2,
    mutableRadioButtons = 3
};

// One control of a mode of the mutable container. The scale is kept by the
// owner of the mode map.
struct MutableControlSpec
{
    MutableControlSpec (int32_t controlKind, int32_t heightWeight, std::string controlTitle, const DisplayScale* displayScale)
        : kind (controlKind)
        , weight (heightWeight)
        , title (std::move (controlTitle))
        , scale (displayScale)
    {
    }

    int32_t kind = mutableSlider;
    int32_t weight = 1;
    std::string title;
    const DisplayScale* scale = nullptr;
};
