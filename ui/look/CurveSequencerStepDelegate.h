#pragma once

#include <cstdint>

// How a step's owner hears of the step's value after a change (the owner
// reports it on its tick, once it has repainted the step).
class CurveSequencerStepDelegate
{
public:
    virtual ~CurveSequencerStepDelegate() = default;

    virtual void stepValueChanged (int32_t index, float value) = 0;
};
