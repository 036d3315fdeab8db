/*
 * These tests check the sequencer parameter list: its 45 entries, the order in which a host sees
 * automatable parameters, which indices hold display-only entries without a parameter, each
 * entry's range, unit, flags, default and smoothing, the value-to-text formatting, and the
 * square-law mapping of the smoothing size. Each test builds the list with its default constructor
 * and queries it by index, either directly or through the static step-index helpers.
 */
#include "VorlenSequencerParameterList.h"

#include "VectorPrimitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using List = VorlenSequencerParameterList;

std::vector<std::string> expectedHostOrder()
{
    // Six leading IDs, 32 step IDs and five trailing IDs make 43 automatable parameters; the other
    // two of the 45 entries are at indices 39 and 43.
    std::vector<std::string> ids { "EffectType", "SequencerLength", "SequencerStepsPerBeat", "SequencerSnap", "SequencerAmount", "SequencerRandomness" };

    for (int step = 1; step <= 16; ++step)
    {
        // Step numbers are zero-padded to two digits, so step 3 gives "Step03Value" and step 12
        // gives "Step12Value".
        const auto number = std::string (step < 10 ? "0" : "") + std::to_string (step);
        ids.push_back ("Step" + number + "Value");
        ids.push_back ("Step" + number + "Curve");
    }

    for (const char* id : { "SequencerSmoothSize", "SecondaryParameterOne", "SecondaryParameterTwo", "SecondaryParameterThree", "DryWet" })
        ids.push_back (id);

    return ids;
}

TEST (SequencerParameterList, HasFortyFiveEntriesAndTheHostOrder)
{
    const List list;
    ASSERT_EQ (list.size(), 45);
    EXPECT_TRUE (list.isComplete());
    EXPECT_TRUE (list.isValid());

    std::vector<std::string> hostOrder;

    for (const auto* parameter : list.getAutomatable())
        hostOrder.push_back (parameter->id);

    EXPECT_EQ (hostOrder, expectedHostOrder());

    // These two indices have entries but no parameter, each with a uiValueCount of 1.
    for (int index : { 39, 43 })
    {
        EXPECT_EQ (list.getParameter (index), nullptr) << index;
        EXPECT_EQ (list.getEntry (index)->uiValueCount, 1) << index;
    }

    EXPECT_EQ (list.getEntry (39)->id, "SequencerValueMeter");
    EXPECT_EQ (list.getEntry (43)->id, "Reset");

    // The host sees value, curve per step while the indices run curve, value.
    for (int step = 0; step < List::stepCount; ++step)
    {
        const auto* curve = list.getParameter (List::stepCurveIndex (step));
        const auto* value = list.getParameter (List::stepValueIndex (step));
        ASSERT_NE (curve, nullptr);
        ASSERT_NE (value, nullptr);
        // Step 0 has its curve at index 3 and its value at 4; step 15 has its curve at 33 and its
        // value at 34.
        EXPECT_EQ (curve->index, 2 * (step + 1) + 1);
        EXPECT_EQ (value->index, curve->index + 1);
        // In host order, step 0 takes slots 6 (value) and 7 (curve), just after the six leading
        // parameters.
        EXPECT_EQ (list.getAutomatable()[size_t (6 + 2 * step)], value);
        EXPECT_EQ (list.getAutomatable()[size_t (7 + 2 * step)], curve);
    }

    // These lists are compared as ordered vectors, so their order is part of what is checked.
    EXPECT_EQ (list.getLinkedIndices(), (std::vector<int> { 44, 36, 37, 2 }));
    EXPECT_EQ (list.getRandomizeExcludedIndices(), (std::vector<int> { 35 }));
}

struct EntryCase
{
    int index;
    float minimum;
    float maximum;
    int32_t unit;
    int32_t flags;
    float scale;
    float defaultValue;
    bool mapped;
};

TEST (SequencerParameterList, EntriesCarryTheirRangesUnitsFlagsAndDefaults)
{
    using namespace ParameterUnit;
    constexpr auto immediate = ParameterFlags::Immediate;

    // Indices 36 and 44 are both Percent from 0 to 100, but only 36 and 37 carry a scale of 0.01.
    const std::vector<EntryCase> cases {
        { 0, 0, 10, Integer, immediate | ParameterFlags::StoredAsText, 1, 0, false },
        { 1, 0, 9, Integer, immediate, 1, 7, false },
        { 2, 4, 16, Integer, immediate, 1, 16, false },
        { 3, 0, 4, Integer, immediate, 1, 1, false },
        { 34, 0, 1, Number, immediate, 1, 1, false },
        { 35, 0, 1, OffOn, immediate, 1, 0, false },
        { 36, 0, 100, Percent, 0, 0.01f, 100, false },
        { 37, 0, 100, Percent, 0, 0.01f, 0, false },
        { 38, 1, 1000, Milliseconds, immediate, 1, 10, true },
        { 40, 0, 1, Number, 0, 1, 0.5f, false },
        { 42, 0, 1, Number, 0, 1, 0.5f, false },
        { 44, 0, 100, Percent, 0, 1, 100, false },
    };

    const List list;

    for (const auto& expected : cases)
    {
        const auto* parameter = list.getParameter (expected.index);
        ASSERT_NE (parameter, nullptr) << expected.index;
        EXPECT_EQ (parameter->minimum, expected.minimum) << parameter->id;
        EXPECT_EQ (parameter->maximum, expected.maximum) << parameter->id;
        EXPECT_EQ (parameter->unit, expected.unit) << parameter->id;
        EXPECT_EQ (parameter->flags, expected.flags) << parameter->id;
        EXPECT_EQ (parameter->scale, expected.scale) << parameter->id;
        EXPECT_EQ (parameter->defaultValue, expected.defaultValue) << parameter->id;
        EXPECT_EQ (parameter->hasMapping(), expected.mapped) << parameter->id;
        // A smoother ramp exists exactly when Immediate is clear: index 36 has flags 0 and ramps,
        // while index 1 is immediate and does not.
        EXPECT_EQ (parameter->smoother.hasRamp(), (expected.flags & immediate) == 0) << parameter->id;
        EXPECT_TRUE (parameter->valueList.empty() && parameter->labels.empty()) << parameter->id;
    }
}

struct TextCase
{
    int index;
    float value;
    const char* expected;
};

TEST (SequencerParameterList, ValueTexts)
{
    // Index 38 switches from milliseconds to seconds with one decimal at 1000, giving "1.0s",
    // while 10 stays "10ms".
    const std::vector<TextCase> cases {
        { 0, 0.0f, "" },
        { 0, 6.0f, "Frequency Shifter" },
        { 0, 10.0f, "Delay" },
        { 1, 0.0f, "4 bars" },
        { 1, 8.0f, "1/16T" },
        { 1, 9.0f, "1/32" },
        { 2, 16.0f, "16" },
        { 3, 3.0f, "3" },
        { 4, 0.5f, "0.5" },
        { 35, 0.0f, "Off" },
        { 35, 1.0f, "On" },
        { 36, 100.0f, "100%" },
        { 38, 10.0f, "10ms" },
        { 38, 1000.0f, "1.0s" },
        { 40, 0.5f, "0.5" },
        { 44, 50.0f, "50%" },
    };

    const List list;

    for (const auto& testCase : cases)
        EXPECT_EQ (list.getParameter (testCase.index)->valueToText (testCase.value), testCase.expected) << testCase.index << " at " << testCase.value;

    // There are 11 names for effect types 0 to 10; -1 and 11 fall outside and give empty text, as
    // does sync rate 10, one past the maximum of 9.
    ASSERT_EQ (effectTypeNames.size(), 11u);
    EXPECT_EQ (effectTypeText (-1), "");
    EXPECT_EQ (effectTypeText (11), "");
    EXPECT_EQ (syncRateText (10), "");
}

TEST (SequencerParameterList, SmoothSizeUsesTheSquareLaw)
{
    vectorInit();
    const List list;
    const auto* smooth = list.getParameter (List::SequencerSmoothSize);

    float normalised = 10.0f;
    smooth->toNormalised (smooth->minimum, smooth->maximum, &normalised, 1);
    // The range is 1 to 1000, so 10 ms gives sqrt((10 − 1) / (1000 − 1)) = sqrt(9/999) ≈ 0.0949.
    EXPECT_NEAR (normalised, std::sqrt (9.0f / 999.0f), 1.0e-6f);

    float plain = 0.095f;
    smooth->fromNormalised (smooth->minimum, smooth->maximum, &plain, 1);
    // The inverse is 1 + 999 × 0.095² = 1 + 9.016 = 10.016.
    EXPECT_NEAR (plain, 10.016f, 1.0e-3f);
}
} // namespace
