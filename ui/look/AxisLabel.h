#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// One labelled line along a view's value axis (position 1 at the top).
struct AxisLabel
{
    AxisLabel (float labelPosition, juce::String labelText, int32_t isEmphasised, float lineWeight)
        : position (labelPosition)
        , text (std::move (labelText))
        , emphasised (isEmphasised)
        , weight (lineWeight)
    {
    }

    // A label whose text is position x scale in the shortest form (25, 12.5,
    // 0) followed by the suffix; the top line is emphasised. The flag does not
    // change the text.
    static AxisLabel fromPosition (float position, const juce::String& suffix, float scale, bool);

    float position = 0.0f;
    juce::String text;
    int32_t emphasised = 0;
    float weight = 0.4f;
};
