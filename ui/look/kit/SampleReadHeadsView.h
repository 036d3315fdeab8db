#pragma once

#include "ui/look/UIView.h"

#include <cstdint>
#include <vector>

// Where a sample is being read: a vertical line across all channels for
// every read head, and a dot per channel at the value being read. Positions
// are proportions 0..1 of the sample's length; alphas 0..1.
class SampleReadHeadsView : public UIView
{
public:
    struct ReadHeadLine
    {
        float position = 0.0f;
        float alpha = 1.0f;
    };

    struct ReadHeadDot
    {
        int32_t channel = 0;
        float position = 0.0f;
        float value = 0.0f;
        float alpha = 1.0f;
    };

    SampleReadHeadsView();

    void paint (juce::Graphics& g) override;

    uint64_t channelCount = 2;
    std::vector<ReadHeadLine> lines;
    std::vector<ReadHeadDot> dots;
};
