#pragma once

#include "ui/containers/UIContainer.h"

#include <algorithm>

// The area under a container's title, inset by its margins, in whole pixels
// (never negative): where single-control containers put their control.
inline juce::Rectangle<int> areaBelowTitle (const UIContainer& container)
{
    const auto left = container.leftMargin();
    const auto right = container.rightMargin();
    const auto top = container.topMargin();
    const auto bottom = container.bottomMargin();
    const auto title = container.currentTitleHeight;
    return { static_cast<int> (left),
             static_cast<int> (top + title),
             std::max (0, static_cast<int> (static_cast<float> (container.getWidth()) - left - right)),
             std::max (0, static_cast<int> (static_cast<float> (container.getHeight()) - title - top - bottom)) };
}
