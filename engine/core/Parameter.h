#pragma once

#include "ParameterBase.h"
#include "ParameterSmoother.h"
#include "ParameterSpec.h"
#include "ParameterUnit.h"

#include <functional>
#include <string>
#include <vector>

// An automatable entry: a host parameter with its range, unit, flags and
// smoother. Everything but the smoother and listIndexValue is fixed at
// construction and may be read from any thread.
class Parameter : public ParameterBase
{
public:
    Parameter (int32_t entryIndex, std::string entryId, const ParameterSpec& spec, float defaultParameterValue);

    // The value's display text, without a space before the suffix.
    virtual std::string valueToText (float value) const;

    // Fixed-point text with the given decimals; parameters whose range lies
    // inside -1 .. 1 always use two decimals and drop the leading zero
    // (".50", "-.25").
    std::string formatNumber (float value, int decimals) const;

    bool hasFlag (int32_t flag) const noexcept { return (flags & flag) != 0; }
    bool isImmediate() const noexcept { return hasFlag (ParameterFlags::Immediate); }
    bool hasMapping() const noexcept { return fromNormalised != nullptr && toNormalised != nullptr; }

    const float minimum;
    const float maximum;
    const float defaultValue;
    const int32_t unit;
    const int32_t flags;
    const float scale;
    const std::vector<float> valueList;
    const std::vector<std::string> labels;
    // For value-list parameters: the last incoming value clamped to
    // 0 .. maximum. Written where the kernel serves parameter changes.
    float listIndexValue = 0.0f;
    // Not owned; null unless its ParameterSpec carries links.
    std::vector<ParameterLink>* const links;
    const ParameterMappingFunction fromNormalised;
    const ParameterMappingFunction toNormalised;
    // When set, the host range snaps values through it.
    std::function<float (float)> snap;
    const ValueToTextFunction valueToTextFunction;
    ParameterSmoother smoother;

private:
    std::string textByUnit (float value) const;
    std::string valueListText (float value) const;
};
