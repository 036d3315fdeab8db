#pragma once

#include "ui/editor/browser/PresetActionResult.h"

#include <vector>

// Saves the preset under the name the save-as dialog asked for (the preset
// browser).
class SaveAsDialogDelegate
{
public:
    virtual ~SaveAsDialogDelegate() = default;

    // name is trimmed and already passed the dialog's file-name check. A
    // failure keeps the dialog open with the typed name and the reason shown.
    virtual PresetActionResult saveAs (juce::String name, std::vector<juce::String> categories) = 0;
};
