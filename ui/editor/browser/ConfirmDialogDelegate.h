#pragma once

#include "ui/editor/browser/PresetActionResult.h"

#include <cstdint>

// Carries out what the confirm dialog asked about (the preset browser).
class ConfirmDialogDelegate
{
public:
    virtual ~ConfirmDialogDelegate() = default;

    // mode 0: delete the preset; mode 1: overwrite it. A failure keeps the
    // dialog open with the reason shown.
    virtual PresetActionResult confirmed (int32_t mode) = 0;
};
