/*
 * Connects parameter changes to the dim and switch rules and applies those rules to the window's
 * containers. storeValue, from any thread, turns a value into an integer and writes it into the
 * matching rules, which raise their dirty flags. apply, on the message thread, takes each raised
 * flag and dims, shows or hides containers by parameter index. readValues loads every watched
 * parameter from the processor and applies everything in one pass.
 */
#include "ui/editor/ControlRules.h"

#include "ui/editor/PluginDesign.h"
#include "ui/editor/Section.h"

#include "PluginProcessor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// A parameter value as the rules compare it: truncated toward zero, or
// rounded, and kept inside int32 whatever the host sends (a NaN reads 0).
int32_t ruleValue (float value, bool round)
{
    if (! std::isfinite (value))
        return 0;
    // A value of -2.7 truncates to -2 and rounds to -3.
    const auto whole = round ? std::round (value) : std::trunc (value);
    constexpr auto lowest = static_cast<float> (std::numeric_limits<int32_t>::min());
    // The clamp keeps the float-to-int conversion in range; for example, 3e9 becomes 2147483520.
    constexpr auto highest = 2147483520.0f; // the largest float below 2^31
    return static_cast<int32_t> (std::clamp (whole, lowest, highest));
}
} // namespace

ControlRules::ControlRules (PluginDesign& design, PluginProcessor& processorToRead, const ContainerMap& windowContainers)
    : processor (processorToRead)
    , containers (windowContainers)
{
    // Section rules are only pointed to, while the design's rules are also held in designDimRules,
    // which owns them.
    for (auto* page : design.pages)
        for (auto& cell : page->cells)
            if (cell.section->dimRule != nullptr)
                dimRules.push_back (cell.section->dimRule.get());

    for (auto* rule : design.getDimRules())
    {
        if (rule == nullptr)
            continue;
        designDimRules.emplace_back (rule);
        dimRules.push_back (rule);
    }

    for (auto* rule : design.getSwitchRules())
        if (rule != nullptr)
            switchRules.emplace_back (rule);
}

ControlRules::~ControlRules() = default;

void ControlRules::storeValue (const juce::String& parameterID, float newValue)
{
    // Any thread: stores values and raises flags, nothing else.
    const auto value = ruleValue (newValue, false);

    // For each dim rule, only the first condition matching the parameter triggers a store.
    for (auto* rule : dimRules)
    {
        for (const auto& condition : rule->conditions)
        {
            if (processor.parameterHasId (parameterID, condition.parameterIndex))
            {
                rule->setValue (condition.parameterIndex, value);
                break;
            }
        }
    }

    // Only the first switch rule watching the parameter receives the value.
    for (auto& rule : switchRules)
    {
        if (processor.parameterHasId (parameterID, rule->parameterIndex))
        {
            rule->setValue (value);
            break;
        }
    }
}

void ControlRules::readValues()
{
    for (auto* rule : dimRules)
    {
        for (auto& condition : rule->conditions)
            condition.currentValue = ruleValue (processor.getParameterValue (condition.parameterIndex), true);
        // Every dim rule is flagged, so apply re-evaluates all of them whatever their previous
        // state.
        rule->dirty = true;
    }

    for (auto& rule : switchRules)
        rule->setValue (ruleValue (processor.getParameterValue (rule->parameterIndex), true));

    apply();
}

void ControlRules::apply()
{
    for (auto* rule : dimRules)
        applyDimRule (*rule);
    for (auto& rule : switchRules)
        applySwitchRule (*rule);
}

void ControlRules::applyDimRule (ControlDimRule& rule)
{
    // Taken before the values are read: a change that lands meanwhile
    // raises the flag again and is applied on the next tick.
    if (! rule.dirty.exchange (false))
        return;

    // A target index with no container in the map is skipped.
    const auto dimmed = rule.dimsTargets();
    for (auto target : rule.targets)
        if (auto* container = findContainer (containers, target))
            container->setDimmed (dimmed);
}

void ControlRules::applySwitchRule (ControlSwitchRule& rule)
{
    if (! rule.dirty.exchange (false))
        return;

    // Everything is hidden first and the shown controls made visible after, so a control in both
    // lists ends up visible.
    for (auto index : rule.allControls())
        if (auto* container = findContainer (containers, index))
            container->setVisible (false);
    for (auto index : rule.shownControls())
        if (auto* container = findContainer (containers, index))
            container->setVisible (true);
}
