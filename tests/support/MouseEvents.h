#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A mouse event on a component as JUCE delivers it: the main mouse source,
// now at position after a press at downPosition, with these buttons and keys.
inline juce::MouseEvent mouseEvent (juce::Component& component,
                                    juce::Point<float> position,
                                    juce::ModifierKeys modifiers,
                                    juce::Point<float> downPosition,
                                    bool dragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             modifiers,
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &component,
             &component,
             now,
             downPosition,
             now,
             1,
             dragged };
}
