#pragma once

#include "ui/look/HostParameterEdit.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// A vertical drag over a level scale that moves one or both of two threshold
// parameters by the same number of decibels, and never leaves the lower
// threshold above the upper one: moving one past the other takes the other
// along. Everything from the press to the release is one edit (one undo
// step, one change gesture per parameter).
class ThresholdDrag
{
public:
    enum class Which
    {
        upper,
        lower,
        both
    };

    struct Target
    {
        juce::RangedAudioParameter* parameter = nullptr;
        // The parameter's place on the scale at the press.
        float startProportion = 0.0f;
    };

    void setState (juce::AudioProcessorValueTreeState* state) { edit.setState (state); }

    // Starts a drag at a proportion of the height (1 at the top). Missing
    // parameters are left out; the upper one moves first.
    void begin (float pressProportion, juce::RangedAudioParameter* upper, juce::RangedAudioParameter* lower, Which which);

    // Moves every target by the distance from the press.
    void dragTo (float proportion);

    void end();

    bool isDragging() const noexcept { return ! targets.empty(); }

    std::vector<Target> targets;
    float pressY = 0.0f;
    float range = 60.0f;

private:
    void keepOrder (const juce::RangedAudioParameter* assigned);

    HostParameterEdit edit;
    juce::RangedAudioParameter* upperThreshold = nullptr;
    juce::RangedAudioParameter* lowerThreshold = nullptr;
};
