/*
 * Drives a filter kernel base through a small concrete subclass and checks what the base hands
 * back. TestList declares ten entries of different kinds (immediate, smoothed, log frequency,
 * scaled, value list, sync rate, display only), and TestKernel binds it, records every
 * applyParameter call and renders the smoothed ramps into buffers after each block. Requests from
 * setParameter are only queued: they take effect when process or applyPendingParameterChanges
 * runs, immediate entries then reaching applyParameter and smoothed entries retargeting their
 * ramps. The tests cover clamping, ramp lengths, ignored requests, block-start resets and
 * retargets, randomising, rebinding, bus tables and a two-thread race.
 */
#include "FilterDSPKernel.h"
#include "ParameterBufferList.h"
#include "ParameterMappings.h"
#include "VectorPrimitives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <set>
#include <thread>
#include <vector>

namespace
{
// Order matters: these values are the parameter indices, and EntryCount is both the list size and
// an index one past the end.
enum TestIndex
{
    Mode, // Immediate whole number 0 .. 10
    Level, // smoothed 0 .. 1
    Cutoff, // smoothed frequency, glides in note numbers
    Switch, // smoothed on/off
    Meter, // display entry
    Semitones, // smoothed whole number -12 .. 12
    Amount, // 0 .. 100 seen as 0 .. 1
    Locked, // never randomised
    Ratio, // index into a value list
    Rate, // Immediate rate table
    EntryCount
};

// Only range, unit, flags and scale are set here; links, mappings and value lists are filled in by
// the caller afterwards.
ParameterSpec makeSpec (float minimum, float maximum, int32_t unit, int32_t flags = 0, float scale = 1.0f)
{
    ParameterSpec spec;
    spec.minimum = minimum;
    spec.maximum = maximum;
    spec.unit = unit;
    spec.flags = flags;
    spec.scale = scale;
    return spec;
}

// Held as an index: the tests show index 1 applied as 0.5 and index 2 as 0.75, the entry's first
// number over its second.
const SyncRateParameter::RateTable testRates { { 1, 4 }, { 1, 2 }, { 3, 4 } };

// No linked indices, and Locked is kept out of randomising, so with the display-only Meter also
// left out, eight of the ten entries get random values.
class TestList : public ParameterList
{
public:
    explicit TestList (std::vector<ParameterLink>* levelLinks = nullptr)
    {
        using namespace ParameterUnit;
        constexpr auto immediate = ParameterFlags::Immediate;
        setSize (EntryCount);

        auto level = makeSpec (0, 1, Number);
        // When non-null, these links are resolved against the bound list; see the DSPKernelLinks
        // test.
        level.links = levelLinks;
        auto cutoff = makeSpec (20, 20000, Frequency);
        // Log mapping, and the ramp runs in note numbers: a request of 440 Hz gives a ramp target
        // near 69.
        cutoff.fromNormalised = mapLogFrequencyFromNormalised;
        cutoff.toNormalised = mapLogFrequencyToNormalised;
        auto ratio = makeSpec (0, 2, Number);
        // A request is clamped to 0 .. 2 and rounded to an index: 1.4 selects 2.0, 7.0 clamps to
        // index 2 and selects 0.125.
        ratio.valueList = { 0.25f, 2.0f, 0.125f };

        addParameter (Mode, "Mode", makeSpec (0, 10, Integer, immediate), 3);
        addParameter (Level, "Level", level, 0.5f);
        addParameter (Cutoff, "Cutoff", cutoff, 1000);
        addParameter (Switch, "Switch", makeSpec (0, 1, OffOn), 0);
        addUIParameter (Meter, "Meter");
        addParameter (Semitones, "Semitones", makeSpec (-12, 12, Integer), 0);
        // Scale 0.01 turns the displayed 0 .. 100 into the signal value: a request of 50 ramps
        // towards 0.5.
        addParameter (Amount, "Amount", makeSpec (0, 100, Percent, 0, 0.01f), 100);
        addParameter (Locked, "Locked", makeSpec (0, 1, Number, immediate), 0.25f);
        addParameter (Ratio, "Ratio", ratio, 0);
        addSyncRateParameter (Rate, "Rate", makeSpec (0, 2, Integer, immediate), 0, &testRates);
    }

    std::vector<int> getLinkedIndices() const override { return {}; }
    std::vector<int> getRandomizeExcludedIndices() const override { return { Locked }; }
};

// Records what the base hands to a concrete kernel.
class TestKernel : public FilterDSPKernel
{
public:
    explicit TestKernel (std::vector<ParameterLink>* levelLinks = nullptr)
    {
        // Room for 1024 records; the thread test clears the vector above 512, so push_back on the
        // audio thread stays within that capacity.
        applied.reserve (1024);
        bindParameterList (std::make_unique<TestList> (levelLinks));

        // Each default is pushed through the normal request path and its ramp settled, so every
        // test starts at rest at the defaults; the records this produces are then cleared.
        for (auto* parameter : getParameterList()->getAutomatable())
        {
            setParameter (parameter->index, parameter->defaultValue, rampSamples);
            applyPendingParameterChanges();

            if (auto* ramp = parameter->smoother.ramp.get())
                ramp->settle();
        }

        applied.clear();
    }

    // Counts the base's calls so tests can see that a pending reset is served once.
    void resetState() override { ++resets; }

    void applyParameter (int32_t index, float value) override { applied.push_back ({ index, value }); }

    // Lets a link named "Alias" resolve to Level.
    std::string mapParameterId (const std::string& id) override { return id == "Alias" ? "Level" : id; }

    // The size of chosenSoFar is recorded per call, which shows it grows by one for each earlier
    // entry; Amount is always replaced by 42.
    float randomizeValue (std::map<int, float> chosenSoFar, int index, float value) override
    {
        chosenCounts.push_back (chosenSoFar.size());
        return index == Amount ? 42.0f : value;
    }

    void process (uint64_t numSamples, int64_t startOffset, int32_t busIndex) override
    {
        // The base serves pending changes, resets and retargets first; the ramps are rendered
        // afterwards, so the buffers hold this block's smoothed values.
        FilterDSPKernel::process (numSamples, startOffset, busIndex);
        getParameterList()->renderRamps (numSamples, buffers);
    }

    Parameter& parameter (int index) { return *getParameterList()->getParameter (index); }
    ParameterRamp& ramp (int index) { return *parameter (index).smoother.ramp; }

    struct Applied
    {
        int index;
        float value;
        // Lets EXPECT_EQ compare whole vectors of records.
        bool operator== (const Applied& other) const { return index == other.index && value == other.value; }
    };

    std::vector<Applied> applied;
    std::vector<size_t> chosenCounts;
    int resets = 0;
    ParameterBufferList buffers;
};

class KernelFixture : public ::testing::Test
{
protected:
    void SetUp() override { vectorInit(); }

    TestKernel kernel;
};

TEST_F (KernelFixture, ChangesWaitForTheOwningThreadAndTheLatestWins)
{
    // Level is requested twice before any block: only 0.7 should land, and Mode is applied exactly
    // once.
    kernel.setParameter (Mode, 4.0f, 0);
    kernel.setParameter (Level, 0.2f, 0);
    kernel.setParameter (Level, 0.7f, 0);
    EXPECT_TRUE (kernel.applied.empty()) << "nothing is applied on the calling thread";
    // Still the default, because nothing is served until the block starts.
    EXPECT_FLOAT_EQ (kernel.ramp (Level).target, 0.5f);

    kernel.process (64, 0, 0);
    EXPECT_EQ (kernel.applied, (std::vector<TestKernel::Applied> { { Mode, 4.0f } }));
    EXPECT_FLOAT_EQ (kernel.parameter (Mode).smoother.plainValue, 4.0f);
    EXPECT_FLOAT_EQ (kernel.ramp (Level).target, 0.7f);

    // Served once: a second block applies nothing again.
    kernel.process (64, 0, 0);
    EXPECT_EQ (kernel.applied.size(), 1u);
}

struct ImmediateCase
{
    int index;
    float value;
    // held is the clamped plain value kept by the smoother; applied is what reaches
    // applyParameter, which differs only for Rate.
    float held;
    float applied;
};

TEST_F (KernelFixture, ImmediateParametersAreClampedAndApplied)
{
    // Rate 9 clamps to index 2 and is applied as 3 / 4.
    const std::vector<ImmediateCase> cases {
        { Mode, 12.0f, 10.0f, 10.0f },
        { Mode, -3.0f, 0.0f, 0.0f },
        { Mode, 7.0f, 7.0f, 7.0f },
        { Locked, 0.5f, 0.5f, 0.5f },
        { Rate, 1.0f, 1.0f, 0.5f },
        { Rate, 9.0f, 2.0f, 0.75f },
    };

    for (const auto& testCase : cases)
    {
        kernel.applied.clear();
        kernel.setParameter (testCase.index, testCase.value, 0);
        kernel.applyPendingParameterChanges();
        EXPECT_FLOAT_EQ (kernel.parameter (testCase.index).smoother.plainValue, testCase.held) << testCase.index << " " << testCase.value;
        ASSERT_EQ (kernel.applied.size(), 1u);
        EXPECT_FLOAT_EQ (kernel.applied[0].value, testCase.applied) << testCase.index << " " << testCase.value;
    }
}

struct RampCase
{
    int index;
    float value;
    // The expected length is the larger of the kernel's ramp and the requested one: 881 and 100
    // give 881, 881 and 2000 give 2000, 0 and 0 give no ramp.
    uint64_t kernelRamp;
    uint64_t requested;
    float target;
    uint64_t length;
};

TEST_F (KernelFixture, SmoothedParametersRampInTheirSignalUnits)
{
    // Level 5 clamps to 1; Cutoff 1 Hz clamps to 20 Hz before conversion to a note; Semitones 2.6
    // rounds to 3.
    const std::vector<RampCase> cases {
        { Level, 0.8f, 881, 100, 0.8f, 881 },
        { Level, 0.3f, 881, 2000, 0.3f, 2000 },
        { Level, 0.9f, 0, 0, 0.9f, 0 },
        { Level, 5.0f, 881, 0, 1.0f, 881 },
        { Cutoff, 440.0f, 881, 0, 68.999992f, 881 },
        { Cutoff, 1.0f, 881, 0, frequencyToNote (20.0f), 881 },
        { Amount, 50.0f, 881, 0, 0.5f, 881 },
        { Semitones, 2.6f, 881, 0, 3.0f, 881 },
        { Ratio, 1.4f, 881, 0, 2.0f, 881 },
        { Ratio, 7.0f, 881, 0, 0.125f, 881 },
    };

    for (const auto& testCase : cases)
    {
        kernel.setRampSamples (testCase.kernelRamp);
        kernel.setParameter (testCase.index, testCase.value, testCase.requested);
        kernel.applyPendingParameterChanges();
        const auto& ramp = kernel.ramp (testCase.index);
        EXPECT_NEAR (ramp.target, testCase.target, 1.0e-5f) << testCase.index << " " << testCase.value;
        EXPECT_EQ (ramp.remainingSamples, testCase.length) << testCase.index << " " << testCase.value;
    }

    // Left by the final Ratio case, whose 7 clamped to index 2.
    EXPECT_FLOAT_EQ (kernel.parameter (Ratio).listIndexValue, 2.0f);
}

TEST_F (KernelFixture, IgnoresRequestsThatNameNoParameterOrCarryNoNumber)
{
    // A display-only entry, indices outside the list and NaN values are all dropped without a
    // record or a retarget.
    kernel.setParameter (Meter, 1.0f, 0);
    kernel.setParameter (-1, 1.0f, 0);
    kernel.setParameter (EntryCount, 1.0f, 0);
    kernel.setParameter (Mode, std::nanf (""), 0);
    kernel.setParameter (Level, std::nanf (""), 0);
    kernel.process (64, 0, 0);

    EXPECT_TRUE (kernel.applied.empty());
    EXPECT_FLOAT_EQ (kernel.ramp (Level).target, 0.5f);
    EXPECT_EQ (kernel.getUiValue (Meter), 0.0f);
}

TEST_F (KernelFixture, BlockStartServesResetsAndRetargetRequests)
{
    // A reset is served from whichever bus processes first, and only once.
    kernel.resetPending = true;
    kernel.process (64, 0, 1);
    EXPECT_EQ (kernel.resets, 1) << "any bus serves a pending reset";
    kernel.process (64, 0, 0);
    EXPECT_EQ (kernel.resets, 1);

    kernel.getParameterList()->rampSamples = 100;
    auto& ramp = kernel.ramp (Level);
    // Simulates a retarget request: a raised requestCount with a new lastSetValue, which only bus
    // 0 serves.
    ramp.lastSetValue = 0.9f;
    ++ramp.requestCount;

    kernel.process (64, 0, 1);
    EXPECT_FLOAT_EQ (ramp.target, 0.5f) << "only bus 0 retargets";
    kernel.process (64, 0, 0);
    EXPECT_FLOAT_EQ (ramp.target, 0.9f);
    EXPECT_EQ (ramp.appliedCount, ramp.requestCount);
    // The retarget comes before rendering, so this block's 64 samples are already taken from the
    // 100-sample ramp.
    EXPECT_EQ (ramp.remainingSamples, 100u - 64u) << "the block after the retarget rendered 64 samples";
}

TEST_F (KernelFixture, RandomisingSkipsExcludedAndKeepsUnitsWhole)
{
    // A fixed seed keeps the 200 rounds repeatable.
    seedRandom (1234);
    std::set<float> switchValues;

    for (int round = 0; round < 200; ++round)
    {
        kernel.resetPending = false;
        kernel.chosenCounts.clear();
        const auto pairs = kernel.randomizeParameters();
        EXPECT_TRUE (kernel.resetPending.load());
        ASSERT_EQ (pairs.size(), 8u);

        int previousIndex = -1;

        for (const auto& [parameter, value] : pairs)
        {
            ASSERT_NE (parameter->index, Locked);
            ASSERT_GT (parameter->index, previousIndex) << "creation order";
            previousIndex = parameter->index;

            if (parameter->index == Amount)
            {
                EXPECT_EQ (value, 42.0f) << "the subclass reshapes values";
                continue;
            }

            ASSERT_GE (value, parameter->minimum) << parameter->id;
            // A small margin over the maximum allows for rounding in the mapping.
            ASSERT_LE (value, parameter->maximum * 1.0001f) << parameter->id;

            if (parameter->unit == ParameterUnit::Integer)
                ASSERT_EQ (value, std::round (value)) << parameter->id;

            if (parameter->unit == ParameterUnit::OffOn)
                switchValues.insert (value);
        }

        EXPECT_EQ (kernel.chosenCounts, (std::vector<size_t> { 0, 1, 2, 3, 4, 5, 6, 7 }));
    }

    // Over all rounds, the on/off switch has to take both of its values.
    EXPECT_EQ (switchValues, (std::set<float> { 0.0f, 1.0f }));
    EXPECT_TRUE (kernel.applied.empty()) << "randomising applies nothing itself";
}

TEST_F (KernelFixture, BindingAgainChangesNothing)
{
    auto* list = kernel.getParameterList();
    kernel.setUiValue (Meter, 0, 0.75f);
    // Binding a second list is ignored: the first list stays, together with its display values.
    kernel.bindParameterList (std::make_unique<TestList>());

    EXPECT_EQ (kernel.getParameterList(), list);
    EXPECT_EQ (kernel.getUiValue (Meter), 0.75f);
    EXPECT_EQ (kernel.getUiValueCount (Meter), 1);
    EXPECT_EQ (kernel.getUiValueCount (Level), 0);
    EXPECT_EQ (kernel.getUiValueBuffer (Level), nullptr);
    ASSERT_NE (kernel.getUiValueBuffer (Meter), nullptr);
    EXPECT_EQ (kernel.getUiValueBuffer (Meter)->load(), 0.75f);

    // Reads and writes outside the display arrays are harmless.
    kernel.setUiValue (Meter, 1, 3.0f);
    // Index 99 is outside the flag array.
    kernel.setUiFlag (99, 1);
    EXPECT_EQ (kernel.getUiValue (Meter, 1), 0.0f);
    EXPECT_EQ (kernel.getUiValue (-1), 0.0f);
    EXPECT_EQ (kernel.getUiFlag (99), 0);
}

TEST (DSPKernelLinks, ResolveThroughTheMappedId)
{
    // Mode resolves by its own id, Alias through mapParameterId to Level, and Missing matches
    // nothing.
    std::vector<ParameterLink> links { { "Mode", nullptr }, { "Alias", nullptr }, { "Missing", nullptr } };
    TestKernel kernel (&links);

    EXPECT_EQ (links[0].target, kernel.getParameterList()->getParameter (Mode));
    EXPECT_EQ (links[1].target, kernel.getParameterList()->getParameter (Level));
    EXPECT_EQ (links[2].target, nullptr);
}

TEST (FilterDSPKernelTables, CheckBusAndChannel)
{
    TestKernel kernel;
    float left[4] {};
    // Before configuring, output bus 0 accepts channel 1 but bus 3 is refused.
    kernel.setOutputChannel (0, 1, left);
    kernel.setOutputChannel (3, 0, left);
    EXPECT_EQ (kernel.getOutputChannel (0, 1), left);
    EXPECT_EQ (kernel.getOutputChannel (3, 0), nullptr);
    EXPECT_EQ (kernel.getInputChannel (0, 2), nullptr);

    // After configureBuses (2, 1, 1), input bus 1 takes a channel and output bus 0 channel 1 no
    // longer exists.
    kernel.configureBuses (2, 1, 1);
    kernel.setInputChannel (1, 0, left);
    EXPECT_EQ (kernel.getInputChannel (1, 0), left);
    EXPECT_EQ (kernel.getOutputChannel (0, 1), nullptr);
}

// Run under ThreadSanitizer as well: a message thread keeps changing
// parameters while the audio thread processes blocks.
TEST (DSPKernelThreads, ChangesFromAnotherThreadAreRaceFreeAndTheLastOneLands)
{
    vectorInit();
    TestKernel kernel;
    kernel.setRampSamples (64);
    std::atomic<bool> audioDone { false };
    std::atomic<bool> messageStarted { false };

    // Sweeps Level, Cutoff and Mode across their whole ranges until the audio loop ends, then
    // leaves known final values for the last block to serve.
    std::thread messageThread ([&]
                               {
                                       messageStarted = true;

                                       for (int i = 0; ! audioDone; ++i)
                                       {
                                           const auto phase = float (i % 100) / 99.0f;
                                           kernel.setParameter (Level, phase, 0);
                                           kernel.setParameter (Cutoff, 20.0f + 19980.0f * phase, 0);
                                           kernel.setParameter (Mode, float (i % 11), 0);
                                       }

                                       kernel.setParameter (Level, 0.25f, 0);
                                       kernel.setParameter (Mode, 6.0f, 0); });

    const auto lowNote = frequencyToNote (20.0f);
    const auto highNote = frequencyToNote (20000.0f);

    int outOfRange = 0;

    // No early return before the join: a failure is counted instead.
    while (! messageStarted)
        std::this_thread::yield();

    for (int block = 0; block < 20000; ++block)
    {
        kernel.process (32, 0, 0);
        const auto* level = kernel.buffers.getBuffer (Level);
        const auto* cutoff = kernel.buffers.getBuffer (Cutoff);

        // Every rendered sample has to stay inside Level's 0 .. 1 and inside the note range from
        // 20 Hz to 20 kHz, with 1e-3 slack for float error.
        for (int i = 0; i < 32; ++i)
            if (level[i] < 0.0f || level[i] > 1.0f || cutoff[i] < lowNote - 1.0e-3f || cutoff[i] > highNote + 1.0e-3f)
                ++outOfRange;

        // Keeps the record vector within its reserved capacity over 20000 blocks.
        if (kernel.applied.size() > 512)
            kernel.applied.clear();
    }

    audioDone = true;
    messageThread.join();
    // After the join, one more block serves the final queued values, which the checks below expect
    // to have landed.
    kernel.process (32, 0, 0);

    EXPECT_EQ (outOfRange, 0);
    EXPECT_FLOAT_EQ (kernel.ramp (Level).target, 0.25f);
    EXPECT_FLOAT_EQ (kernel.parameter (Mode).smoother.plainValue, 6.0f);
}
} // namespace
