#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Whether a press that reached a container began on one of its child
// controls (or inside it). Such a child, itself a container, answers its own
// right clicks, and its owner then stays silent.
inline bool pressCameFrom (const juce::MouseEvent& event, const juce::Component* child)
{
    return child != nullptr && (event.originalComponent == child || child->isParentOf (event.originalComponent));
}
