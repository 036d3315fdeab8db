#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A view's write to a host parameter: the plain value is snapped to the
// parameter's range and sent to the host and the listeners only when it
// differs from the current value. No change gesture is sent, and a value
// that is not a number is dropped.
void assignPlainValue (juce::RangedAudioParameter& parameter, float plainValue);
