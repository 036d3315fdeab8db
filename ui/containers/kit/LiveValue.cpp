/*
 * Finds a display entry's live value slot through the kernel behind a state tree, and copies it
 * into a view's shown value only when it differs.
 */
#include "ui/containers/kit/LiveValue.h"

#include "ui/containers/KernelAccess.h"

#include "DSPKernel.h"
#include "ParameterBase.h"

#include <cmath>

namespace LiveValue
{
const std::atomic<float>* slot (juce::AudioProcessorValueTreeState& state, const ParameterBase* entry, int slot)
{
    auto* kernel = kernelOf (state);
    // The slot is checked against the kernel's count for the entry, so slot 3 of an entry with
    // three values gives null.
    if (kernel == nullptr || entry == nullptr || slot < 0 || slot >= kernel->getUiValueCount (entry->index))
        return nullptr;
    const auto* buffer = kernel->getUiValueBuffer (entry->index);
    return buffer != nullptr ? buffer + slot : nullptr;
}

bool same (float a, float b)
{
    return a == b || (std::isnan (a) && std::isnan (b));
}

bool follow (const std::atomic<float>* live, float& shown)
{
    if (live == nullptr)
        return false;
    const auto value = live->load (std::memory_order_relaxed);
    // Equal readings return false and leave shown untouched.
    if (same (value, shown))
        return false;
    shown = value;
    return true;
}
} // namespace LiveValue
