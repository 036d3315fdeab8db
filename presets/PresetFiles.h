#pragma once

#include <juce_core/juce_core.h>

#include <system_error>
#include <vector>

// File-level helpers of the preset manager: which names may become file
// names, naming an entry of a folder, listing a folder, finding a preset
// file whatever the case of its name, and writing a file so that a failure
// never leaves a damaged or empty one behind.

// False for names that are empty, would leave the folder (path separators,
// ".."), would be hidden (leading dot), contain control characters or
// characters that common file systems refuse (<>:"|?*), end in a dot or a
// space, or are too long for a file name.
bool isSafePresetName (const juce::String& name);

// The entry called name directly inside folder: the folder's path, a
// separator and name, as they are. The framework's getChildFile would read a
// name as a path of its own ("~x" as the home folder of a user x, or as a
// path relative to the host's working folder), so every file and folder the
// presets use is named through this. An empty File when folder is empty or
// name is no single entry's name (empty, ".", "..", or holding a
// separator).
juce::File fileInFolder (const juce::File& folder, const juce::String& name);

enum class FolderEntries
{
    // Regular files, a link only to one: FIFOs and devices would block or
    // never end when read.
    files,
    folders
};

// The entries of kind in folder (not in subfolders, not hidden), sorted by
// path. An entry whose name is not UTF-8 (a Linux file name is bytes: one
// copied from an older system may be Latin-1) is left out, and its file is
// left alone: its name could be neither shown nor told apart from another
// in the texts that carry preset names; renamed to UTF-8, it is listed.
std::vector<juce::File> listFolder (const juce::File& folder, FolderEntries kind);

// The file in folder (not in subfolders, not hidden) whose name equals
// fileName ignoring case; the exact spelling wins when several match. An
// empty File when there is none.
juce::File findFileIgnoringCase (const juce::File& folder, const juce::String& fileName);
// Every such file, sorted by path: on Linux a folder may hold several
// spellings of one name.
std::vector<juce::File> findFilesIgnoringCase (const juce::File& folder, const juce::String& fileName);

// Writes size bytes to a new temporary file in target's folder, then renames
// it over target. The temporary file is created exclusively under a fresh
// unique hidden name, never through an existing name or link, and the rename
// replaces whatever stands at target (a link included) rather than writing
// through it. On failure the temporary is removed, target is left as it was
// and the result is false.
bool replaceFileWithData (const juce::File& target, const void* data, size_t size);
// The same, with failure set to the system's error of the step that failed
// (cleared on success).
bool replaceFileWithData (const juce::File& target, const void* data, size_t size, std::error_code& failure);
// The same with text as UTF-8.
bool replaceFileWithText (const juce::File& target, const juce::String& text);
