#pragma once

#include "ui/containers/KnobContainer.h"

// A knob whose look draws a small graphic named by its style instead of the
// value text; the builder sets the look's style.
class WaveformKnobContainer : public KnobContainer
{
public:
    using KnobContainer::KnobContainer;
};
