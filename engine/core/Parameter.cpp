/*
 * Copies a parameter's fixed description from its ParameterSpec and turns values into display
 * text. valueToText uses the first source that applies: labels, then a text function given the
 * rounded integer, then the value list, then a per-unit format. Each per-unit number passes
 * through formatNumber. For a range inside -1 .. 1, formatNumber ignores the requested decimals
 * and writes two without the leading zero.
 */
#include "Parameter.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

namespace
{
std::string formatFixed (double value, int decimals)
{
    std::ostringstream stream;
    // The classic locale keeps '.' as the decimal point whatever the global locale is, which
    // valueListText relies on when it searches for '.'.
    stream.imbue (std::locale::classic());
    stream << std::fixed << std::setprecision (decimals) << value;
    return stream.str();
}

// Whole-numbered index of a value, clamped into 0 .. size - 1, so texts of
// out-of-range values never read outside their table.
size_t clampedIndex (float value, size_t size)
{
    // The negated comparison sends NaN as well as zero and negatives to index 0. For example, 2.6
    // rounds to 3, and with three entries 3 >= 2 gives index 2.
    const auto rounded = std::trunc (std::round (value));

    if (! (rounded > 0.0f))
        return 0;

    if (rounded >= float (size - 1))
        return size - 1;

    return size_t (rounded);
}

int roundedInt (float value)
{
    // Clamping to ±2e9 keeps the float inside int range before conversion, and NaN becomes 0.
    const auto rounded = std::trunc (std::round (value));

    if (std::isnan (rounded))
        return 0;

    return int (std::clamp (rounded, -2.0e9f, 2.0e9f));
}
} // namespace

// The base gets 0 UI values, as for a host parameter. The smoother's first argument is true unless
// the Immediate flag is set. Its second is true only for an Integer unit without a value list.
Parameter::Parameter (int32_t entryIndex, std::string entryId, const ParameterSpec& spec, float defaultParameterValue)
    : ParameterBase (entryIndex, std::move (entryId), 0)
    , minimum (spec.minimum)
    , maximum (spec.maximum)
    , defaultValue (defaultParameterValue)
    , unit (spec.unit)
    , flags (spec.flags)
    , scale (spec.scale)
    , valueList (spec.valueList)
    , labels (spec.labels)
    , links (spec.links)
    , fromNormalised (spec.fromNormalised)
    , toNormalised (spec.toNormalised)
    , valueToTextFunction (spec.valueToTextFunction)
    , smoother ((spec.flags & ParameterFlags::Immediate) == 0,
                spec.unit == ParameterUnit::Integer && spec.valueList.empty())
{
}

std::string Parameter::valueToText (float value) const
{
    if (! labels.empty())
        return labels[clampedIndex (value, labels.size())];

    if (valueToTextFunction != nullptr)
        return valueToTextFunction (roundedInt (value));

    if (! valueList.empty())
        return valueListText (value);

    return textByUnit (value);
}

std::string Parameter::valueListText (float value) const
{
    // Out-of-range values pick the nearest end of the list.
    const auto listValue = double (valueList[clampedIndex (value, valueList.size())]);
    const auto full = formatFixed (listValue, 6);

    // Keep only the decimals up to the last non-zero one: 0.250000 -> 0.25.
    int decimals = 0;
    const auto point = full.find ('.');

    if (point != std::string::npos)
    {
        const auto lastNonZero = full.find_last_not_of ('0');

        // For 0.25, "0.250000" has its point at 1 and its last non-zero at 3, giving 2 decimals
        // and "0.25". For 3, the last non-zero is the point itself, so the text is "3".
        if (lastNonZero != std::string::npos && lastNonZero > point)
            decimals = int (lastNonZero - point);
    }

    return formatFixed (listValue, decimals);
}

std::string Parameter::textByUnit (float value) const
{
    switch (unit)
    {
        case ParameterUnit::Number:
            return formatNumber (value, 1);
        case ParameterUnit::Integer:
            return formatNumber (value, 0);
        case ParameterUnit::OffOn:
            // Only values that round to exactly 1 read "On", so 2 reads "Off".
            return std::round (value) == 1.0f ? "On" : "Off";
        case ParameterUnit::Percent:
            return formatNumber (value, 0) + "%";
        case ParameterUnit::Seconds:
            return formatNumber (value, 1) + "s";
        case ParameterUnit::Milliseconds:
            // From 1000 upward the text switches to seconds: 1500 gives "1.5s".
            if (value >= 1000.0f)
                return formatNumber (value / 1000.0f, 1) + "s";

            return formatNumber (value, 0) + "ms";
        case ParameterUnit::Degrees:
            return formatNumber (value, 0) + "\xc2\xb0";
        case ParameterUnit::Rate:
        {
            if (hasFlag (ParameterFlags::ShowHertz))
                return formatNumber (value, 2) + "Hz";

            // The value is taken as Hz and shown as a period in milliseconds. 4 gives 250, shown
            // "250ms", and 0.5 gives 2000, shown "2.0s".
            const auto period = float ((1.0 / double (value)) * 1000.0);

            if (period < 1000.0f)
                return formatNumber (period, 0) + "ms";

            return formatNumber (period / 1000.0f, 1) + "s";
        }
        case ParameterUnit::Frequency:
            // Magnitudes of 10 or more drop the decimal: 440 gives "440Hz", 2.5 gives "2.5Hz".
            return formatNumber (value, (value >= 10.0f || value <= -10.0f) ? 0 : 1) + "Hz";
        case ParameterUnit::Decibels:
            return formatNumber (value, 0) + "dB";
        case ParameterUnit::Plain:
        default:
            return formatNumber (value, 1);
    }
}

std::string Parameter::formatNumber (float value, int decimals) const
{
    // Both bounds must lie strictly inside -1 .. 1.
    const bool withinUnitRange = std::abs (maximum) < 1.0f && std::abs (minimum) < 1.0f;

    if (! withinUnitRange)
        return formatFixed (double (value), decimals);

    // Small ranges read as ".50" / "-.25": two decimals without the zero.
    auto text = formatFixed (double (value), 2);
    // The leading zero sits after the minus sign for negatives: "-0.25" loses position 1 and
    // becomes "-.25", while "0.50" becomes ".50".
    const size_t zeroPosition = value < 0.0f ? 1 : 0;

    if (text.size() > zeroPosition && text[zeroPosition] == '0')
        text.erase (zeroPosition, 1);

    return text;
}
