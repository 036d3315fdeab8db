/*
 * Tests the parameter model. It checks how values render as text for each unit, label set and
 * value list, and runs the normalised mappings over buffers longer than one work buffer. It also
 * checks the curve exponent tables, ramps rendered into a ParameterBufferList over successive
 * blocks, ParameterList's validation of ids, indices and names, and mirrored buffers. vectorInit
 * is called before any mapping or ramp rendering. The ramp tests keep one list and one buffer list
 * alive across renders, because the ramp position and each buffer's changed flag carry over from
 * block to block.
 */
#include "ParameterBufferList.h"
#include "ParameterList.h"
#include "ParameterMappings.h"
#include "ParameterSpecs.h"
#include "VectorPrimitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace
{
// Takes the spec by value and returns the copy with its value list set; the label helper below
// works the same way.
ParameterSpec withValueList (ParameterSpec spec, std::vector<float> values)
{
    spec.valueList = std::move (values);
    return spec;
}

ParameterSpec withLabels (ParameterSpec spec, std::vector<std::string> labels)
{
    spec.labels = std::move (labels);
    return spec;
}

// A list of freely chosen entries, added in the given order.
class TestList : public ParameterList
{
public:
    // setSize reserves count slots; isComplete stays false until each slot holds an entry.
    explicit TestList (int count) { setSize (count); }

    std::vector<int> getLinkedIndices() const override { return {}; }
};

struct TextCase
{
    ParameterSpec spec;
    float value;
    const char* expected;
};

TEST (ParameterText, FollowsUnitsLabelsAndValueLists)
{
    using namespace ParameterUnit;
    // ShowHertz makes a Rate value print as a frequency instead of as a period.
    auto hertzRate = makeSpec (0.0625f, 40.0f, Rate, ParameterFlags::ShowHertz);
    auto fraction = makeSpec (-0.5f, 0.5f, Number);
    auto ratios = withValueList (makeSpec (0.0f, 2.0f, Number), { 0.25f, 2.0f, 0.125f });
    auto named = withLabels (makeSpec (0.0f, 1.0f, Integer), { "Left", "Right" });

    // Worked: Rate 4 is a period of 1/4 s, shown as 250ms. Milliseconds switch to seconds on the
    // raw value, so 999.6 still prints as 1000ms. OffOn reads On from 0.5 but Off at 2.0. Unknown
    // unit 42 gets one decimal. The fractional range drops the leading zero. Value lists and
    // labels take the value as an index, clamped to either end.
    const std::vector<TextCase> cases {
        { makeSpec (0, 1, OffOn), 0.5f, "On" },
        { makeSpec (0, 1, OffOn), 0.49f, "Off" },
        { makeSpec (0, 1, OffOn), 2.0f, "Off" },
        { makeSpec (0, 16000, Milliseconds), 999.6f, "1000ms" },
        { makeSpec (0, 16000, Milliseconds), 1000.0f, "1.0s" },
        { makeSpec (0, 16000, Milliseconds), 16000.0f, "16.0s" },
        { makeSpec (0.0625f, 40, Rate), 4.0f, "250ms" },
        { makeSpec (0.0625f, 40, Rate), 0.5f, "2.0s" },
        { hertzRate, 0.5f, "0.50Hz" },
        { makeSpec (20, 20000, Frequency), 9.96f, "10.0Hz" },
        { makeSpec (20, 20000, Frequency), 20000.0f, "20000Hz" },
        { makeSpec (0, 100, Percent), 100.0f, "100%" },
        { makeSpec (-24, 24, Decibels), -24.0f, "-24dB" },
        { makeSpec (-180, 180, Degrees), 90.0f, "90\xc2\xb0" },
        { makeSpec (0, 10, Seconds), 2.5f, "2.5s" },
        { makeSpec (-12, 12, Integer), -7.0f, "-7" },
        { makeSpec (0, 10, 42), 3.14159f, "3.1" },
        { fraction, 0.25f, ".25" },
        { fraction, -0.25f, "-.25" },
        { fraction, 0.0f, ".00" },
        { ratios, 0.0f, "0.25" },
        { ratios, 1.0f, "2" },
        { ratios, 2.0f, "0.125" },
        { ratios, 7.0f, "0.125" },
        { named, 1.0f, "Right" },
        { named, 5.0f, "Right" },
        { named, -3.0f, "Left" },
    };

    for (const auto& testCase : cases)
    {
        const Parameter parameter (0, "P", testCase.spec, 0.0f);
        EXPECT_EQ (parameter.valueToText (testCase.value), testCase.expected) << "unit " << testCase.spec.unit << ", value " << testCase.value;
    }
}

struct MappingCase
{
    const char* name;
    ParameterMappingFunction from;
    ParameterMappingFunction to;
    float minimum;
    float maximum;
};

// Cubic time starts at 0, so the clamp test's tolerances of minimum × 1e-4 become 0 and it must
// hit its minimum exactly.
const std::vector<MappingCase> mappingCases {
    { "log frequency", mapLogFrequencyFromNormalised, mapLogFrequencyToNormalised, 20.0f, 20000.0f },
    { "cubic time", mapCubicFromNormalised, mapCubicToNormalised, 0.0f, 16000.0f },
    { "cubic rate", mapCubicFromNormalised, mapCubicToNormalised, 0.0625f, 40.0f },
    { "square", mapSquareFromNormalised, mapSquareToNormalised, 1.0f, 1000.0f },
};

TEST (ParameterMappings, RoundTripTheNormalisedGridInOneLongBuffer)
{
    vectorInit();

    // Five copies of the 1001-point grid: longer than one work buffer, so
    // the conversions must cover every chunk.
    std::vector<float> grid;

    // 5 × 1001 = 5005 values.
    for (int copy = 0; copy < 5; ++copy)
        for (int i = 0; i <= 1000; ++i)
            grid.push_back (float (i) * 0.001f);

    for (const auto& mapping : mappingCases)
    {
        auto values = grid;
        mapping.from (mapping.minimum, mapping.maximum, values.data(), uint32_t (values.size()));

        for (size_t i = 0; i < values.size(); ++i)
        {
            // Allows 0.01% of slack on each bound for single-precision rounding.
            ASSERT_GE (values[i], mapping.minimum * 0.9999f) << mapping.name;
            ASSERT_LE (values[i], mapping.maximum * 1.0001f) << mapping.name;
        }

        mapping.to (mapping.minimum, mapping.maximum, values.data(), uint32_t (values.size()));

        // From-then-to must give back the grid within 5e-5 in every chunk.
        for (size_t i = 0; i < values.size(); ++i)
            ASSERT_NEAR (values[i], grid[i], 5.0e-5f) << mapping.name << " at " << grid[i];
    }
}

TEST (ParameterMappings, ClampAndHitTheirAnchors)
{
    vectorInit();

    for (const auto& mapping : mappingCases)
    {
        // -0.5 and 1.5 lie outside 0 to 1 and must clamp to the anchors.
        std::vector<float> normalised { -0.5f, 0.0f, 1.0f, 1.5f };
        mapping.from (mapping.minimum, mapping.maximum, normalised.data(), 4);
        EXPECT_NEAR (normalised[0], mapping.minimum, mapping.minimum * 1.0e-4f) << mapping.name;
        EXPECT_NEAR (normalised[1], mapping.minimum, mapping.minimum * 1.0e-4f) << mapping.name;
        EXPECT_NEAR (normalised[2], mapping.maximum, mapping.maximum * 1.0e-4f) << mapping.name;
        EXPECT_NEAR (normalised[3], mapping.maximum, mapping.maximum * 1.0e-4f) << mapping.name;

        // One value below the minimum and one at twice the maximum, which must clamp to 0 and 1.
        std::vector<float> plain { mapping.minimum - 100.0f, mapping.maximum * 2.0f };
        mapping.to (mapping.minimum, mapping.maximum, plain.data(), 2);
        EXPECT_NEAR (plain[0], 0.0f, 1.0e-6f) << mapping.name;
        EXPECT_NEAR (plain[1], 1.0f, 1.0e-5f) << mapping.name;
    }

    // Equal steps in note numbers put the geometric mean in the middle.
    float middle = 0.5f;
    mapLogFrequencyFromNormalised (20.0f, 20000.0f, &middle, 1);
    // sqrt(20 × 20000) = sqrt(400000) ≈ 632.46.
    EXPECT_NEAR (middle, std::sqrt (20.0f * 20000.0f), 0.05f);
}

TEST (CurveExponentTables, HoldTheirConstantsOverAWholeWorkBuffer)
{
    // Checks the first, middle and last slots, so a table shorter than workBufferSize fails.
    for (int i : { 0, workBufferSize / 2, workBufferSize - 1 })
    {
        EXPECT_EQ (curveExponentTables::cube()[i], 3.0f);
        EXPECT_EQ (curveExponentTables::cubeRoot()[i], 1.0f / 3.0f);
        EXPECT_EQ (curveExponentTables::zero()[i], 0.0f);
    }
}

// A list with one smoothed parameter of range 0 .. 10, rendered in blocks.
class RampFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vectorInit();
        list.addParameter (0, "Level", makeSpec (0.0f, 10.0f, ParameterUnit::Number), 0.0f);
        // The pointer stays owned by the list's smoother and is valid while the fixture's list
        // lives; a parameter without the Immediate flag has a ramp.
        ramp = list.getParameter (0)->smoother.ramp.get();
        ASSERT_NE (ramp, nullptr);
    }

    const float* render (uint64_t n)
    {
        list.renderRamps (n, buffers);
        return buffers.getBuffer (0);
    }

    TestList list { 1 };
    ParameterBufferList buffers;
    ParameterRamp* ramp = nullptr;
};

TEST_F (RampFixture, RampOf881SamplesEndsExactlyOnTargetInTheSecondBlock)
{
    // A zero-sample target jumps, so the next ramp starts from 2.
    ramp->setTarget (2.0f, 0, false);
    render (512);
    // Worked: the step is 6/881 ≈ 0.00681. After 512 samples, 369 remain. Sample j of the second
    // block is 2 + (512 + j) × 6/881, which reaches 8 at j = 369. So samples 0 to 368 stay below 8
    // and 370 onward are exactly 8; 369 is left unchecked.
    ramp->setTarget (8.0f, 881, false);

    const auto* block = render (512);
    // Copied before the next render reuses the buffer.
    const std::vector<float> first (block, block + 512);
    EXPECT_EQ (ramp->remainingSamples, 369u);
    EXPECT_FLOAT_EQ (first[0], 2.0f) << "a block starts at the ramp's current value";

    for (size_t i = 1; i < first.size(); ++i)
        ASSERT_GT (first[i], first[i - 1]);

    block = render (512);
    const std::vector<float> second (block, block + 512);
    EXPECT_EQ (ramp->remainingSamples, 0u);
    EXPECT_NEAR (second[0] - first[511], 6.0f / 881.0f, 1.0e-4f) << "continuous across blocks";

    for (size_t i = 0; i < 369; ++i)
        ASSERT_LT (second[i], 8.0f) << i;

    for (size_t i = 370; i < 512; ++i)
        ASSERT_EQ (second[i], 8.0f) << i;

    struct Block
    {
        // Block length to render.
        uint64_t size;
        // Whether the buffer's changed flag should be set for that block.
        bool rewritten;
    };

    // Settled: filled once more, then left alone until the block size changes.
    for (const auto& [size, rewritten] : { Block { 512, true }, Block { 512, false }, Block { 256, true }, Block { 256, false } })
    {
        block = render (size);
        EXPECT_EQ (buffers.ensureIndex (0)->changed, rewritten) << size;

        for (uint64_t i = 0; i < size; ++i)
            ASSERT_EQ (block[i], 8.0f);
    }
}

TEST_F (RampFixture, TargetsJumpContinueAndSettle)
{
    // Leaves a ramp unfinished, so the jump below must replace it.
    ramp->setTarget (8.0f, 881, false);
    render (512);

    // Zero samples jumps: the next block is constant at the new value.
    ramp->setTarget (3.0f, 0, false);
    const auto* block = render (512);

    for (int i = 0; i < 512; ++i)
        ASSERT_EQ (block[i], 3.0f);

    // A new target in the middle of a ramp continues from where it is.
    ramp->setTarget (7.0f, 100, false);
    // 4 over 100 samples is 0.04 per sample, so block[49] = 3 + 49 × 0.04 = 4.96.
    block = render (50);
    const auto reached = block[49];
    // The new ramp starts at 5.0, the value the old ramp would have given next, not at its target
    // of 7.
    ramp->setTarget (0.0f, 100, false);
    block = render (10);
    EXPECT_NEAR (block[0], 5.0f, 1.0e-5f);
    EXPECT_NEAR (block[0] - reached, 0.04f, 1.0e-5f);

    // settle puts the ramp at rest on the last value handed to it.
    ramp->setTarget (6.0f, 100, false);
    render (10);
    // Ends the ramp at 6, its last requested target, after only 10 of its 100 samples.
    ramp->settle();
    block = render (64);

    for (int i = 0; i < 64; ++i)
        ASSERT_EQ (block[i], 6.0f);

    // Whole-numbered ramps round the target but remember the request.
    ramp->setTarget (2.6f, 10, true);
    EXPECT_EQ (ramp->target, 3.0f);
    EXPECT_FLOAT_EQ (ramp->lastSetValue, 2.6f);
}

TEST (ParameterList, RejectsBadIdsAndIndices)
{
    const auto spec = makeSpec (0.0f, 1.0f, ParameterUnit::Number);
    TestList list (3);
    // Uses index 0 and the name Level, so the cases below can collide with both.
    list.addParameter (0, "Level", spec, 0.0f);

    // A colon in an id is rejected, both for host parameters and for display entries.
    EXPECT_THROW (list.addParameter (1, "Bad:Id", spec, 0.0f), std::logic_error);
    EXPECT_THROW (list.addUIParameter (1, "Meter:1"), std::logic_error);
    EXPECT_THROW (list.addParameter (0, "Other", spec, 0.0f), std::logic_error);
    EXPECT_THROW (list.addParameter (1, "Level", spec, 0.0f), std::logic_error);
    // setSize(3) allows indices 0 to 2, so 3 and -1 are out of range.
    EXPECT_THROW (list.addParameter (3, "Outside", spec, 0.0f), std::out_of_range);
    EXPECT_THROW (list.addParameter (-1, "Negative", spec, 0.0f), std::out_of_range);

    // Slots 1 and 2 are still empty.
    EXPECT_FALSE (list.isComplete());
    list.addUIParameter (1, "Meter");
    list.addParameter (2, "Immediate", makeSpec (0.0f, 1.0f, ParameterUnit::Number, ParameterFlags::Immediate), 0.0f);
    EXPECT_TRUE (list.isComplete());

    // Indices 0 and 2 count; the display entry at 1 does not.
    EXPECT_EQ (list.getAutomatable().size(), 2u);
    EXPECT_EQ (list.getParameter (1), nullptr) << "a display entry is not a host parameter";
    EXPECT_EQ (list.getEntry (1)->uiValueCount, 1);
    EXPECT_EQ (list.getEntry (7), nullptr);
    EXPECT_EQ (list.findParameter ("Immediate"), list.getParameter (2));
    // The Immediate flag leaves the parameter without a ramp.
    EXPECT_FALSE (list.getParameter (2)->smoother.hasRamp());
    EXPECT_TRUE (list.getParameter (0)->smoother.hasRamp());
}

TEST (ParameterBufferList, HandsOutMirrorCopiesOncePerBlock)
{
    ParameterBufferList buffers;
    EXPECT_EQ (buffers.getBuffer (5), nullptr) << "never published";

    std::vector<float> data (16, 1.0f);
    // Mirroring index 2 makes publish copy the data instead of handing out the source pointer.
    buffers.enableMirroring (2);
    buffers.blockSize = 16;
    // The copy covers blockSize samples, so index 15 is its last.
    buffers.publish (2, data.data(), true);

    auto* copy = buffers.getBuffer (2);
    ASSERT_NE (copy, data.data());
    EXPECT_EQ (copy[15], 1.0f);

    // Editing the source after publish leaves the copy unchanged until the next publish.
    data[0] = 9.0f;
    EXPECT_EQ (buffers.getBuffer (2)[0], 1.0f) << "copied once per block";

    buffers.publish (2, data.data(), true);
    EXPECT_EQ (buffers.getBuffer (2)[0], 9.0f) << "a new block copies again";
}
} // namespace
