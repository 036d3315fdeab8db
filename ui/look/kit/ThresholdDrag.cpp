/*
 * Moves threshold parameters by a vertical drag. begin records the press and each target's
 * starting place on the level scale. dragTo writes every target shifted by the same distance, then
 * pushes the other threshold along if the order broke. end drops the targets and closes the edit.
 */
#include "ui/look/kit/ThresholdDrag.h"

#include "ui/look/kit/CompressorLevelScale.h"

#include <cmath>

using CompressorLevelScale::plainValueOf;

void ThresholdDrag::begin (float pressProportion, juce::RangedAudioParameter* upper, juce::RangedAudioParameter* lower, Which which)
{
    // A begin during a drag closes the earlier edit and clears its targets instead of adding to
    // them.
    end();
    edit.begin();
    pressY = pressProportion;
    upperThreshold = upper;
    lowerThreshold = lower;

    const auto add = [this] (juce::RangedAudioParameter* parameter)
    {
        if (parameter != nullptr)
            targets.push_back ({ parameter, CompressorLevelScale::proportionOf (plainValueOf (parameter), range) });
    };
    if (which != Which::lower)
        add (upper);
    if (which != Which::upper)
        add (lower);
}

void ThresholdDrag::dragTo (float proportion)
{
    if (! std::isfinite (proportion))
        return;
    for (const auto& target : targets)
    {
        // With range 60, a target starting at 0.5, a press at 0.4 and a drag to 0.6, this gives
        // (0.7 * 60) - 60 = -18 dB, clamped to -60 .. 0.
        const auto decibels = juce::jlimit (-range, 0.0f, (proportion - pressY + target.startProportion) * range - range);
        edit.write (target.parameter, decibels);
        keepOrder (target.parameter);
    }
}

void ThresholdDrag::keepOrder (const juce::RangedAudioParameter* assigned)
{
    if (upperThreshold == nullptr || lowerThreshold == nullptr)
        return;
    const auto upper = plainValueOf (upperThreshold);
    const auto lower = plainValueOf (lowerThreshold);
    if (assigned == upperThreshold && upper < lower)
        edit.write (lowerThreshold, upper);
    else if (assigned == lowerThreshold && lower > upper)
        edit.write (upperThreshold, lower);
}

void ThresholdDrag::end()
{
    targets.clear();
    edit.end();
}
