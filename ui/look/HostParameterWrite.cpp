/*
 * Sets a parameter from a plain value, but only when the snapped value actually differs.
 */
#include "ui/look/HostParameterWrite.h"

#include <cmath>
#include <limits>

void assignPlainValue (juce::RangedAudioParameter& parameter, float plainValue)
{
    if (! std::isfinite (plainValue))
        return;

    const auto& range = parameter.getNormalisableRange();
    const auto snapped = range.snapToLegalValue (plainValue);
    const auto current = parameter.convertFrom0to1 (parameter.getValue());

    // The comparison is in plain units, so equal values send no notification.
    if (std::abs (snapped - current) > std::numeric_limits<float>::epsilon())
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (snapped));
}
