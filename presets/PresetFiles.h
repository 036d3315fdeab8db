#pragma once

#include <juce_core/juce_core.h>

// File-level helpers of the preset manager: which names may become file
// names, finding a preset file whatever the case of its name, and writing a
// file so that a failure never leaves a damaged or empty one behind.

// False for names that are empty, would leave the folder (path separators,
// ".."), would be hidden (leading dot), contain control characters or
// characters that common file systems refuse (<>:"|?*), end in a dot or a
// space, or are too long for a file name.
bool isSafePresetName (const juce::String& name);

// The file in folder (not in subfolders, not hidden) whose name equals
// fileName ignoring case; the exact spelling wins when several match. An
// empty File when there is none.
juce::File findFileIgnoringCase (const juce::File& folder, const juce::String& fileName);

// Writes text (UTF-8) to a temporary sibling, then renames it over target.
// On failure the temporary is removed, target is left as it was and the
// result is false.
bool replaceFileWithText (const juce::File& target, const juce::String& text);

// The sibling replaceFileWithText writes first.
juce::File getTemporaryFileFor (const juce::File& target);
