#pragma once

#include "ui/containers/SimpleButtonContainerDelegate.h"
#include "ui/containers/kit/OnOffGroupContainerBase.h"
#include "ui/look/HostParameterEdit.h"

#include <string>
#include <vector>

// One on/off button per bit of an integer flags parameter (a range 0 .. 15
// gives four), in a grid under one title; button i is texted labels[i]. As
// a push button's delegate it turns all flags on, or all off when all are.
class BitFlagsGroupContainer : public OnOffGroupContainerBase
    , public SimpleButtonContainerDelegate
{
public:
    BitFlagsGroupContainer (Parameter* flagsParameter, std::string name, std::vector<std::string> labels);

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void simpleButtonClicked (SimpleButtonContainer* button) override;

    // The number of bits a flags range holds: whole bits of maximum + 1.
    static int bitCount (const Parameter* flagsParameter);

    juce::RangedAudioParameter* hostParameter = nullptr;

private:
    HostParameterEdit edit;
};
