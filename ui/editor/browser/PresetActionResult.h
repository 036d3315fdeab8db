#pragma once

#include <juce_core/juce_core.h>

// What became of a preset action that a dialog asked for (delete, overwrite,
// save under a new name): done, or refused with a reason in the user's words.
// The dialog closes only when it was done; otherwise it stays open with what
// the user typed and shows the reason.
struct PresetActionResult
{
    bool succeeded = true;
    juce::String reason;

    static PresetActionResult success() { return {}; }
    static PresetActionResult failure (juce::String why) { return { false, std::move (why) }; }
};
