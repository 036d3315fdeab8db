#pragma once

// One step of the curve sequencer.
//   curve 0 hold, 1 ramp to next, 2 rise to 1, 3 fall from 1, 4 smooth to next;
//   any other value ramps to 0.
struct StepData
{
    float value = 0.0f;
    int curve = 1;
};
