#pragma once

#include <juce_core/juce_core.h>

// The folders presets live in, created on demand. Each returns an empty File
// when a level can neither be found nor created.

// Documents / "KAVRON" / "KAVRON Vorlen FX" [/ sub].
juce::File getUserDataFolder (const juce::String& sub);
// The system-wide application-data folder / "KAVRON" / "KAVRON Vorlen FX" [/ sub].
juce::File getCommonDataFolder (const juce::String& sub);

// What a path named by the environment is for, as the line that says why it
// is unavailable names it.
enum class OutsidePathUse
{
    userPresets,
    settings
};

// path when it is valid UTF-8. The home, documents and config folders come
// from outside (HOME, the password database, user-dirs.dirs) like any other
// text, and a Linux path is bytes: a home folder named in Latin-1 is not
// text this plug-in can show, store in a host's project or tell apart from
// another. Such a path is not used: an empty File instead, and one line on
// stderr says why, once for each path and use.
juce::File outsidePathIfUtf8 (const juce::File& path, OutsidePathUse use);

// Creates the folder (with missing parents) when nothing stands at its path.
// True when something exists there afterwards, even a file.
bool ensureFolderExists (const juce::File& folder);
