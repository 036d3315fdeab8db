/*
 * Builds the step-sequencer's parameter list. A spec catalogue is built from the effect-type count
 * and the two text functions, then each entry is added under its Index with a spec, a name and a
 * default, in the order the host lists them. The text functions turn effect-type and sync-rate
 * indices into display names, and give empty text outside their ranges. Step entries take their
 * names from stepId.
 */
#include "VorlenSequencerParameterList.h"

#include "ParameterSpecTable.h"

#include <array>
#include <cstdio>

const std::vector<std::string> effectTypeNames {
    "Low Pass",
    "High Pass",
    "Band Pass",
    "Volume",
    "Pan",
    "Pitch",
    "Frequency Shifter",
    "Ring Modulator",
    "Warmth",
    "Crusher",
    "Delay"
};

std::string effectTypeText (int index)
{
    // The low-pass type reads as the empty text: factory presets store
    // exactly that for their low-pass presets.
    if (index > 0 && size_t (index) < effectTypeNames.size())
        return effectTypeNames[size_t (index)];

    return {};
}

// The entries follow the steps-per-beat values 0 to 9. The constructor's default of 7 therefore
// reads as "1/16".
std::string syncRateText (int index)
{
    static const std::array<const char*, 10> texts { "4 bars", "2 bars", "1 bar", "1/2", "1/4", "1/8", "1/8T", "1/16", "1/16T", "1/32" };

    if (index >= 0 && size_t (index) < texts.size())
        return texts[size_t (index)];

    return {};
}

namespace
{
// Catalogue entries this list draws from.
enum Spec
{
    offOnImmediate = 1,
    unitNumber = 2,
    unitNumberImmediate = 3,
    percent = 6,
    effectType = 23,
    scaledPercent = 24,
    stepCurve = 25,
    sequenceLength = 26,
    stepsPerBeat = 27,
    smoothSize = 28
};

// A zero-padded, one-based number keeps the names in order. Step 0 gives "Step01Value" and step 15
// gives "Step16Curve".
std::string stepId (int step, const char* suffix)
{
    // Room for any int keeps the compiler's truncation check quiet; steps are 0..15.
    char number[12];
    std::snprintf (number, sizeof (number), "%02d", step + 1);
    return std::string ("Step") + number + suffix;
}
} // namespace

VorlenSequencerParameterList::VorlenSequencerParameterList()
{
    setSize (EntryCount);

    ParameterSpecTable specs;
    // The catalogue must be built before any specs.get call. The effect-type spec takes its range
    // and texts from these arguments.
    specs.buildSequencerSpecs (int (effectTypeNames.size()), effectTypeText, syncRateText);

    // Creation order is the host's parameter order.
    addParameter (EffectType, "EffectType", specs.get (effectType), 0.0f);
    // The first argument is the Index slot, which is not the creation position. SequencerLength
    // (index 2) is created before SequencerStepsPerBeat (index 1), and a step's value (even index)
    // before its curve (odd index).
    addParameter (SequencerLength, "SequencerLength", specs.get (sequenceLength), 16.0f);
    addParameter (SequencerStepsPerBeat, "SequencerStepsPerBeat", specs.get (stepsPerBeat), 7.0f);
    addParameter (SequencerSnap, "SequencerSnap", specs.get (offOnImmediate), 0.0f);
    addParameter (SequencerAmount, "SequencerAmount", specs.get (scaledPercent), 100.0f);
    addParameter (SequencerRandomness, "SequencerRandomness", specs.get (scaledPercent), 0.0f);

    for (int step = 0; step < stepCount; ++step)
    {
        addParameter (stepValueIndex (step), stepId (step, "Value"), specs.get (unitNumberImmediate), 1.0f);
        addParameter (stepCurveIndex (step), stepId (step, "Curve"), specs.get (stepCurve), 1.0f);
    }

    addParameter (SequencerSmoothSize, "SequencerSmoothSize", specs.get (smoothSize), 10.0f);
    // These display entries take no spec or default.
    addUIParameter (SequencerValueMeter, "SequencerValueMeter");
    addUIParameter (Reset, "Reset");
    addParameter (SecondaryParameterOne, "SecondaryParameterOne", specs.get (unitNumber), 0.5f);
    addParameter (SecondaryParameterTwo, "SecondaryParameterTwo", specs.get (unitNumber), 0.5f);
    addParameter (SecondaryParameterThree, "SecondaryParameterThree", specs.get (unitNumber), 0.5f);
    addParameter (DryWet, "DryWet", specs.get (percent), 100.0f);
}

std::vector<int> VorlenSequencerParameterList::getLinkedIndices() const
{
    // Four host parameters are returned here. Every step entry and the effect type are left out.
    return { DryWet, SequencerAmount, SequencerRandomness, SequencerLength };
}

std::vector<int> VorlenSequencerParameterList::getRandomizeExcludedIndices() const
{
    // The snap setting shapes the pattern's character; randomising keeps it.
    return { SequencerSnap };
}
