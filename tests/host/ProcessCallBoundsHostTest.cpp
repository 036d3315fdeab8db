// Process calls a host makes against the VST3 rules, through the bare
// interfaces (IComponent and IAudioProcessor only): a setup without a usable
// maximum block size or sample rate, negative lengths, buses that are not
// there, parameter points far past the block, blocks of billions of samples.
// None may make the bundle touch memory outside what the call hands over
// (this suite also runs against the sanitized bundle). A call whose audio
// cannot be read is refused with its buffers as they were; its parameter
// changes are still taken, as the host counts them delivered.

#include "RawHostData.h"
#include "RawPluginInstance.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
using namespace Steinberg;

constexpr double sampleRate = 48000.0;
constexpr int32 announcedBlock = 256;
constexpr int32 int32Max = std::numeric_limits<int32>::max();
constexpr int32 int32Min = std::numeric_limits<int32>::min();

// Stereo buffers of one call. The outputs start at a value no processing
// leaves there, so a refused call is seen to have left them alone.
class StereoBlock
{
public:
    static constexpr float untouched = 12345.0f;

    explicit StereoBlock (int32 numSamples)
    {
        for (size_t c = 0; c < 2; ++c)
        {
            input[c].assign (static_cast<size_t> (numSamples), 0.25f);
            output[c].assign (static_cast<size_t> (numSamples), untouched);
            inputPointers[c] = input[c].data();
            outputPointers[c] = output[c].data();
        }

        inBus.numChannels = 2;
        inBus.channelBuffers32 = inputPointers.data();
        outBus.numChannels = 2;
        outBus.channelBuffers32 = outputPointers.data();
    }

    // A call over numSamples of these buffers, with the changes if any.
    Vst::ProcessData call (int32 numSamples, Vst::IParameterChanges* changes = nullptr) { return processCall (numSamples, &inBus, &outBus, changes); }

    bool isUntouched() const
    {
        return everyOutputSample ([] (float x)
                                  { return x == untouched; });
    }
    bool isProcessed() const
    {
        return everyOutputSample ([] (float x)
                                  { return x != untouched && std::isfinite (x); });
    }

    Vst::AudioBusBuffers inBus {}, outBus {};

private:
    bool everyOutputSample (const std::function<bool (float)>& test) const
    {
        for (const auto& channel : output)
            if (! std::all_of (channel.begin(), channel.end(), test))
                return false;

        return true;
    }

    std::array<std::vector<float>, 2> input, output;
    std::array<float*, 2> inputPointers {}, outputPointers {};
};

// A new mix for each case of a table, so that each case's change is seen:
// fully dry, then fully wet, and so on.
struct MixChange
{
    explicit MixChange (size_t caseIndex, int32 offset)
        : normalised (caseIndex % 2 == 0 ? 0.0 : 1.0)
        , changes (parameterIdOf ("DryWet"), offset, normalised)
    {
    }

    double expectedPercent() const { return normalised * 100.0; }

    double normalised;
    OnePointChanges changes;
};

class ProcessCallBounds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ (instance.load(), "");
        component = instance.getComponent();
        ASSERT_EQ (component->queryInterface (Vst::IAudioProcessor_iid, reinterpret_cast<void**> (&processor)), kResultOk);
        component->activateBus (Vst::kAudio, Vst::kInput, 0, true);
        component->activateBus (Vst::kAudio, Vst::kOutput, 0, true);
    }

    void TearDown() override
    {
        if (processor == nullptr)
            return;

        stop();
        processor->release();
    }

    tresult setUpProcessing (int32 maximumBlock, double rate = sampleRate)
    {
        Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, maximumBlock, rate };
        return processor->setupProcessing (setup);
    }

    void start()
    {
        ASSERT_EQ (component->setActive (true), kResultOk);
        processor->setProcessing (true);
    }

    void stop()
    {
        processor->setProcessing (false);
        component->setActive (false);
    }

    // The mix as the plug-in's saved state holds it (its default is 100 %).
    double dryWet() const { return storedParameterValue (savedState (*component), "DryWet"); }

    // The call's result; its outputs processed when it is accepted and as
    // they were when not, and the mix it changes taken either way.
    void expectCall (Vst::ProcessData data, const StereoBlock& block, const MixChange& change, tresult expected)
    {
        EXPECT_EQ (processor->process (data), expected);
        EXPECT_TRUE (expected == kResultOk ? block.isProcessed() : block.isUntouched());
        EXPECT_EQ (dryWet(), change.expectedPercent());
    }

    RawPluginInstance instance;
    Vst::IComponent* component = nullptr;
    Vst::IAudioProcessor* processor = nullptr;
};

} // namespace

TEST_F (ProcessCallBounds, SetupWithoutAUsableMaximumStillProcessesEveryBlock)
{
    for (const auto maximum : { 0, -1, -256, int32Min, int32Max, 1 << 24 })
    {
        SCOPED_TRACE ("announced maximum " + std::to_string (maximum));
        ASSERT_EQ (setUpProcessing (maximum), kResultOk);
        start();

        for (const auto length : { 256, 1024, 4096 })
        {
            SCOPED_TRACE ("block of " + std::to_string (length));
            StereoBlock block (length);
            auto data = block.call (length);
            EXPECT_EQ (processor->process (data), kResultOk);
            EXPECT_TRUE (block.isProcessed());
        }

        stop();
    }
}

TEST_F (ProcessCallBounds, SetupAtAnUnusableRateIsRefusedAndTheLastOneStays)
{
    ASSERT_EQ (setUpProcessing (announcedBlock), kResultOk);

    for (const auto rate : { 0.0, -sampleRate, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() })
    {
        SCOPED_TRACE ("sample rate " + std::to_string (rate));
        EXPECT_EQ (setUpProcessing (announcedBlock, rate), kResultFalse);
    }

    start();

    for (const auto length : { announcedBlock, 4 * announcedBlock })
    {
        SCOPED_TRACE ("block of " + std::to_string (length));
        StereoBlock block (length);
        auto data = block.call (length);
        EXPECT_EQ (processor->process (data), kResultOk);
        EXPECT_TRUE (block.isProcessed());
    }
}

TEST_F (ProcessCallBounds, NegativeLengthIsRefusedButItsChangesAreTaken)
{
    ASSERT_EQ (setUpProcessing (announcedBlock), kResultOk);
    start();
    const std::vector<int32> lengths { -1, -announcedBlock, int32Min };

    for (size_t i = 0; i < lengths.size(); ++i)
    {
        SCOPED_TRACE ("length " + std::to_string (lengths[i]));
        StereoBlock block (announcedBlock);
        MixChange change (i, 0);
        expectCall (block.call (lengths[i], &change.changes), block, change, kInvalidArgument);
    }
}

TEST_F (ProcessCallBounds, BusesThatAreNotThereAreRefusedButTheChangesAreTaken)
{
    struct Case
    {
        const char* what;
        int32 length;
        std::function<void (Vst::ProcessData&, StereoBlock&)> spoil;
    };

    const std::vector<Case> cases {
        { "a negative input count in an over-long block", 4 * announcedBlock, [] (auto& data, auto&)
          { data.numInputs = -1; } },
        { "a negative output count in an over-long block", 4 * announcedBlock, [] (auto& data, auto&)
          { data.numOutputs = -1; } },
        { "a negative input count", announcedBlock, [] (auto& data, auto&)
          { data.numInputs = int32Min; } },
        { "one input and no bus array", announcedBlock, [] (auto& data, auto&)
          { data.inputs = nullptr; } },
        { "one output and no bus array", announcedBlock, [] (auto& data, auto&)
          { data.outputs = nullptr; } },
        { "one input and no bus array in an over-long block", 4 * announcedBlock, [] (auto& data, auto&)
          { data.inputs = nullptr; } },
        { "an input bus of a negative channel count", announcedBlock, [] (auto&, auto& block)
          { block.inBus.numChannels = -2; } },
        { "an output bus of a negative channel count", 4 * announcedBlock, [] (auto&, auto& block)
          { block.outBus.numChannels = -1; } },
    };

    ASSERT_EQ (setUpProcessing (announcedBlock), kResultOk);
    start();

    for (size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE (cases[i].what);
        StereoBlock block (cases[i].length);
        MixChange change (i, 0);
        auto data = block.call (cases[i].length, &change.changes);
        cases[i].spoil (data, block);
        expectCall (data, block, change, kInvalidArgument);
    }
}

TEST_F (ProcessCallBounds, PointsPastTheBlockGoWithItsLastPiece)
{
    ASSERT_EQ (setUpProcessing (announcedBlock), kResultOk);
    start();
    const std::vector<int32> offsets { int32Max, int32Max - 1, 4 * announcedBlock, 4 * announcedBlock - 1, 1 << 20 };

    // An over-long block in pieces, and for reference one of the announced
    // size, where every point is applied.
    for (const auto length : { 4 * announcedBlock, announcedBlock })
    {
        for (size_t i = 0; i < offsets.size(); ++i)
        {
            SCOPED_TRACE ("block of " + std::to_string (length) + ", point at " + std::to_string (offsets[i]));
            StereoBlock block (length);
            MixChange change (i, offsets[i]);
            expectCall (block.call (length, &change.changes), block, change, kResultOk);
        }
    }
}

TEST_F (ProcessCallBounds, BlockOfBillionsOfSamplesIsRefusedAtOnce)
{
    ASSERT_EQ (setUpProcessing (announcedBlock), kResultOk);
    start();

    for (const auto length : { int32Max, int32Max / 2, (1 << 20) + 1 })
    {
        SCOPED_TRACE ("block of " + std::to_string (length) + " with no buffers");
        MixChange change (0, 0);
        auto data = processCall (length, nullptr, nullptr, &change.changes);
        EXPECT_EQ (processor->process (data), kInvalidArgument);
        EXPECT_EQ (dryWet(), change.expectedPercent());
    }
}

TEST_F (ProcessCallBounds, OneCallTakesAsManyPiecesAsABlockIsMadeOf)
{
    // The announced maximum, and the longest call it lets through: 2^20
    // samples, or 4096 pieces of the maximum where that is less.
    const std::vector<std::pair<int32, int32>> limits { { announcedBlock, 1 << 20 }, { 64, 64 * 4096 }, { 1, 4096 } };

    for (const auto& [maximum, longest] : limits)
    {
        SCOPED_TRACE ("announced maximum " + std::to_string (maximum));
        ASSERT_EQ (setUpProcessing (maximum), kResultOk);
        start();

        StereoBlock accepted (longest);
        auto acceptedCall = accepted.call (longest);
        EXPECT_EQ (processor->process (acceptedCall), kResultOk);
        EXPECT_TRUE (accepted.isProcessed());

        StereoBlock refused (longest + 1);
        auto refusedCall = refused.call (longest + 1);
        EXPECT_EQ (processor->process (refusedCall), kInvalidArgument);
        EXPECT_TRUE (refused.isUntouched());

        stop();
    }
}
