/*
 * Fills a ParameterSpecTable with a fixed catalogue of parameter descriptions; a spec's position
 * in the vector is the entry number that lists refer to. The helpers take a spec by value and
 * return the changed copy, so a mapping or text function chains onto makeSpec in one expression.
 * buildSequencerSpecs rebuilds the common entries before appending its own.
 */
#include "ParameterSpecTable.h"

#include "ParameterMappings.h"
#include "ParameterUnit.h"

namespace
{
using namespace ParameterUnit;
using ParameterFlags::Immediate;
using ParameterFlags::LinearFrequency;
using ParameterFlags::Reserved80;
using ParameterFlags::StoredAsText;

// Fields not set here keep their defaults: no value list, labels, links, mapping or text function.
ParameterSpec makeSpec (float minimum, float maximum, int32_t unit, int32_t flags, float scale = 1.0f)
{
    ParameterSpec spec;
    spec.minimum = minimum;
    spec.maximum = maximum;
    spec.unit = unit;
    spec.flags = flags;
    spec.scale = scale;
    return spec;
}

ParameterSpec withMapping (ParameterSpec spec, ParameterMappingFunction from, ParameterMappingFunction to)
{
    spec.fromNormalised = from;
    spec.toNormalised = to;
    return spec;
}

ParameterSpec withText (ParameterSpec spec, ValueToTextFunction text)
{
    spec.valueToTextFunction = text;
    return spec;
}
} // namespace

void ParameterSpecTable::buildCommonSpecs()
{
    // Assigning replaces any earlier contents, and this order fixes the indices 0 .. 22 that
    // commonSpecCount counts; inserting an entry shifts every later index. Entries with scale 0.01
    // hand 0.5 to the signal code for a host value of 50 percent.
    specs = {
        makeSpec (0.0f, 1.0f, OffOn, 0),
        makeSpec (0.0f, 1.0f, OffOn, Immediate),
        makeSpec (0.0f, 1.0f, Number, 0),
        makeSpec (0.0f, 1.0f, Number, Immediate),
        makeSpec (-1.0f, 1.0f, Number, 0),
        makeSpec (-1.0f, 1.0f, Number, Immediate),
        makeSpec (0.0f, 100.0f, Percent, 0),
        makeSpec (0.0f, 100.0f, Percent, Immediate),
        makeSpec (-100.0f, 100.0f, Percent, 0),
        makeSpec (0.0f, 100.0f, Percent, 0, 0.01f),
        makeSpec (-100.0f, 100.0f, Percent, 0, 0.01f),
        makeSpec (-100.0f, 100.0f, Percent, Immediate),
        makeSpec (-0.5f, 0.5f, Number, 0),
        makeSpec (-2.0f, 2.0f, Integer, 0),
        makeSpec (-12.0f, 12.0f, Integer, 0),
        makeSpec (-50.0f, 50.0f, Percent, 0),
        makeSpec (0.01f, 0.99f, Number, 0),
        makeSpec (-180.0f, 180.0f, Degrees, 0),
        withMapping (makeSpec (20.0f, 20000.0f, Frequency, LinearFrequency), mapCubicFromNormalised, mapCubicToNormalised),
        makeSpec (-24.0f, 24.0f, Decibels, Reserved80),
        withMapping (makeSpec (0.0625f, 40.0f, Rate, 0), mapCubicFromNormalised, mapCubicToNormalised),
        withMapping (makeSpec (20.0f, 20000.0f, Frequency, Reserved80), mapLogFrequencyFromNormalised, mapLogFrequencyToNormalised),
        withMapping (makeSpec (0.0f, 16000.0f, Milliseconds, 0), mapCubicFromNormalised, mapCubicToNormalised),
    };
}

void ParameterSpecTable::buildSequencerSpecs (int effectTypeCount, ValueToTextFunction effectTypeText, ValueToTextFunction syncRateText)
{
    // Calling buildCommonSpecs first resets the table, so the six pushes below always land at 23
    // .. 28 and the size ends at sequencerSpecCount.
    buildCommonSpecs();

    // Example: an effectTypeCount of 8 gives the whole-numbered range 0 .. 7.
    specs.push_back (withText (makeSpec (0.0f, float (effectTypeCount - 1), Integer, Immediate | StoredAsText), effectTypeText));
    specs.push_back (makeSpec (0.0f, 100.0f, Percent, 0, 0.01f));
    specs.push_back (makeSpec (0.0f, 4.0f, Integer, Immediate));
    specs.push_back (makeSpec (4.0f, 16.0f, Integer, Immediate));
    // Ten whole-numbered choices, 0 .. 9, each read as text through syncRateText.
    specs.push_back (withText (makeSpec (0.0f, 9.0f, Integer, Immediate), syncRateText));
    // Square curve over 1 .. 1000 ms: normalised 0.5 maps to 1 + 999 * 0.25 = 250.75.
    specs.push_back (withMapping (makeSpec (1.0f, 1000.0f, Milliseconds, Immediate), mapSquareFromNormalised, mapSquareToNormalised));
}
