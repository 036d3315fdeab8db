#pragma once

#include <juce_graphics/juce_graphics.h>

// The embedded typeface (Oswald). Every text of the editor is drawn in the
// Light weight; the Bold weight is for the about box's product name.
// Typefaces are made once, on first use; when the embedded data cannot be
// turned into a typeface, JUCE's default sans-serif face stands in.

// The Light typeface at the scaled font height (no lower bound).
juce::Font getScaledFont();

// The Light typeface at JUCE's default height; copy it and set a height.
const juce::Font& getEmbeddedFont();

// The Bold typeface at JUCE's default height.
const juce::Font& getEmbeddedBoldFont();

// A typeface made from TrueType data, or null when the data is missing or is
// not a font JUCE can read (the callers then fall back to the default face).
juce::Typeface::Ptr createEmbeddedTypeface (const void* data, size_t size);

// JUCE 7 has no font options record: the smallest equivalent of the one
// newer JUCE takes, a typeface and a height in one value.
struct FontOptions
{
    juce::Typeface::Ptr typeface;
    float height = 14.0f;

    FontOptions withHeight (float newHeight) const { return { typeface, newHeight }; }
    juce::Font toFont() const;
};
