#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

// The drawings a toggle in icon mode shows instead of its text, chosen by
// that text: waveforms, filter responses, ramps, routings and directions.
// Each is built for a box of the given size with its top-left corner at the
// origin; lines are stroked, arrowheads and dots filled.
struct NamedToggleIcon
{
    juce::Path lines;
    juce::Path shapes;

    // The icon of that name (case-sensitive), or nothing for any other name.
    static std::optional<NamedToggleIcon> create (const juce::String& name, float boxWidth, float boxHeight, float lineWidth);

    // Every name that has an icon, in the order they are looked up.
    static juce::StringArray names();
};
