#pragma once

#include "ParameterList.h"

#include <string>
#include <vector>

// The eleven effect names in EffectType order.
extern const std::vector<std::string> effectTypeNames;

// Name of an effect type; the low-pass type (0) and unknown types read as the
// empty text, which is also what preset files store for low-pass presets.
std::string effectTypeText (int index);

// "4 bars" .. "1/32" for steps-per-beat values 0 .. 9; empty outside.
std::string syncRateText (int index);

// The step-sequencer effect's 45 entries: 43 host parameters and two display
// entries (the value meter and the reset button).
class VorlenSequencerParameterList : public ParameterList
{
public:
    enum Index : int
    {
        EffectType = 0,
        SequencerStepsPerBeat = 1,
        SequencerLength = 2,
        FirstStepCurve = 3,
        FirstStepValue = 4,
        SequencerSnap = 35,
        SequencerAmount = 36,
        SequencerRandomness = 37,
        SequencerSmoothSize = 38,
        SequencerValueMeter = 39,
        SecondaryParameterOne = 40,
        SecondaryParameterTwo = 41,
        SecondaryParameterThree = 42,
        Reset = 43,
        DryWet = 44,
        EntryCount = 45
    };

    static constexpr int stepCount = 16;

    // Index of step 0 .. 15's curve and value.
    static constexpr int stepCurveIndex (int step) noexcept { return FirstStepCurve + 2 * step; }
    static constexpr int stepValueIndex (int step) noexcept { return FirstStepValue + 2 * step; }

    VorlenSequencerParameterList();

    std::vector<int> getLinkedIndices() const override;
    std::vector<int> getRandomizeExcludedIndices() const override;
    bool isValid() const override { return true; }
};
