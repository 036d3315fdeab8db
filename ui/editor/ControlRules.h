#pragma once

#include "ui/editor/ContainerMap.h"
#include "ui/editor/ControlDimRule.h"
#include "ui/editor/ControlSwitchRule.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

class PluginDesign;
class PluginProcessor;

// The window's dim and switch rules, wired to the parameters they watch and
// to the window's containers they dim, show and hide: the sections' own dim
// rules (owned by them) and the design's rules, asked of it once and owned
// here, so that the values the listener stores are the ones the tick reads.
//
// Threads: storeValue runs on whatever thread changed the parameter (the
// audio thread under automation); it only stores values and raises the
// rules' flags. The rest runs on the message thread, where the window's
// tick takes the flags and applies the rules.
class ControlRules
{
public:
    // Collects the rules of the design, whose sections hold their
    // containers by now. The design, the processor and the containers
    // belong to the window that owns this and outlive it.
    ControlRules (PluginDesign& design, PluginProcessor& processor, const ContainerMap& containers);
    ~ControlRules();

    // Any thread: stores the value in the rules that watch the parameter
    // and raises their flags.
    void storeValue (const juce::String& parameterID, float newValue);
    // Reads every watched parameter from the processor and applies all
    // rules.
    void readValues();
    // Applies the rules whose flags are raised.
    void apply();

    // The sections' rules, then the design's.
    const std::vector<ControlDimRule*>& getDimRules() const noexcept { return dimRules; }
    const std::vector<std::unique_ptr<ControlSwitchRule>>& getSwitchRules() const noexcept { return switchRules; }

private:
    void applyDimRule (ControlDimRule& rule);
    void applySwitchRule (ControlSwitchRule& rule);

    PluginProcessor& processor;
    const ContainerMap& containers;
    std::vector<ControlDimRule*> dimRules;
    std::vector<std::unique_ptr<ControlDimRule>> designDimRules;
    std::vector<std::unique_ptr<ControlSwitchRule>> switchRules;

    JUCE_DECLARE_NON_COPYABLE (ControlRules)
};
