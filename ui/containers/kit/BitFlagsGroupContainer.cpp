/*
 * Builds one bit button per bit that the flags parameter's range holds. Each button gets mask 1 <<
 * i and labels[i], or empty text when the labels run out. All buttons share the one parameter.
 * After attaching, the group looks up that parameter's host parameter, so a push button's click
 * can set every flag at once (the range end) or clear them all (zero).
 */
#include "ui/containers/kit/BitFlagsGroupContainer.h"

#include "ui/containers/KernelAccess.h"
#include "ui/containers/kit/BitFlagsContainer.h"

#include "Parameter.h"

#include <cmath>

namespace
{
// Flags travel as plain float values; beyond 24 bits they lose whole steps.
constexpr int maximumBits = 24;
} // namespace

BitFlagsGroupContainer::BitFlagsGroupContainer (Parameter* flagsParameter, std::string containerName, std::vector<std::string> labels)
    : OnOffGroupContainerBase ({ flagsParameter }, std::move (containerName))
{
    // A null parameter or a maximum below 1 gives zero bits and so no buttons.
    const auto bits = bitCount (flagsParameter);
    for (int i = 0; i < bits; ++i)
    {
        const auto index = static_cast<size_t> (i);
        auto text = index < labels.size() ? labels[index] : std::string();
        addChild (std::make_unique<BitFlagsContainer> (flagsParameter, "", std::vector<std::string> { text }, 1 << i));
    }
    needsTimerRefresh = true;
}

int BitFlagsGroupContainer::bitCount (const Parameter* flagsParameter)
{
    if (flagsParameter == nullptr || ! std::isfinite (flagsParameter->maximum) || flagsParameter->maximum < 1.0f)
        return 0;
    // For example, maximum 15 gives log2(16) = 4 bits, maximum 10 gives log2(11) ≈ 3.46, which
    // truncates to 3, and a very large maximum is clamped to 24.
    return std::min (maximumBits, static_cast<int> (std::log2 (static_cast<double> (flagsParameter->maximum) + 1.0)));
}

void BitFlagsGroupContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    OnOffGroupContainerBase::attachToState (state);
    edit.setState (&state);
    hostParameter = hostParameterOf (state, parameter);
}

void BitFlagsGroupContainer::simpleButtonClicked (SimpleButtonContainer*)
{
    if (hostParameter == nullptr)
        return;
    const auto& range = hostParameter->getNormalisableRange();
    const auto current = hostParameter->convertFrom0to1 (hostParameter->getValue());
    // The current plain value must equal the range end exactly to count as all on; for example, on
    // 0 .. 15, a value of 15 writes 0 and a value of 5 writes 15.
    edit.writeOnce (hostParameter, current == range.end ? 0.0f : range.end);
}
