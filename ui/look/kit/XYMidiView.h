#pragma once

#include "ui/look/kit/XYControlView.h"

// The pad of the XY-MIDI control: a cross-hair and handle always shown, no
// fills, latched by default, and the middle of the pad as its rest point.
class XYMidiView : public XYControlView
{
public:
    XYMidiView()
    {
        markerOnlyWhileDragging = false;
        showFills = false;
        latched = true;
        defaultX = 0.5f;
        defaultY = 0.5f;
    }
};
