#pragma once

#include <juce_core/juce_core.h>

// The folders presets live in, created on demand. Each returns an empty File
// when a level can neither be found nor created.

// Documents / "KAVRON" / "KAVRON Vorlen FX" [/ sub].
juce::File getUserDataFolder (const juce::String& sub);
// The system-wide application-data folder / "KAVRON" / "KAVRON Vorlen FX" [/ sub].
juce::File getCommonDataFolder (const juce::String& sub);
// Creates the folder (with missing parents) when nothing stands at its path.
// True when something exists there afterwards, even a file.
bool ensureFolderExists (const juce::File& folder);
