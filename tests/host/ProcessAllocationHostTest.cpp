// The host's whole VST3 process call allocates nothing: not the plug-in's
// processing, and not the framework's wrapper around it (channel mapping,
// parameter points, transport, blocks longer than setupProcessing announced,
// which the wrapper processes in pieces). A host on the bare VST3 interfaces
// calls IAudioProcessor::process on the bundle while the test's thread counts
// every allocation made inside the call, with everything the host hands in
// made beforehand. Every call is counted, the first after activation too.

#include "AllocationCounter.h"
#include "RawPluginInstance.h"

#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace
{
using namespace Steinberg;

constexpr double sampleRate = 48000.0;
constexpr int announcedBlock = 256;
constexpr int longestBlock = 8 * announcedBlock + 37;

// One parameter's points within a block, in storage fixed beforehand.
class PointQueue final : public Vst::IParamValueQueue
{
public:
    void reset (Vst::ParamID parameter) noexcept
    {
        id = parameter;
        count = 0;
    }

    tresult PLUGIN_API queryInterface (const TUID, void** object) override
    {
        *object = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    Vst::ParamID PLUGIN_API getParameterId() override { return id; }
    int32 PLUGIN_API getPointCount() override { return count; }

    tresult PLUGIN_API getPoint (int32 index, int32& offset, Vst::ParamValue& value) override
    {
        if (index < 0 || index >= count)
            return kResultFalse;

        offset = points[(size_t) index].offset;
        value = points[(size_t) index].value;
        return kResultTrue;
    }

    tresult PLUGIN_API addPoint (int32 offset, Vst::ParamValue value, int32& index) override
    {
        if (count == (int32) points.size())
            return kResultFalse;

        points[(size_t) count] = { offset, value };
        index = count++;
        return kResultTrue;
    }

private:
    struct Point
    {
        int32 offset;
        Vst::ParamValue value;
    };

    Vst::ParamID id = 0;
    std::array<Point, 8> points {};
    int32 count = 0;
};

// A block's parameter changes, as the host hands them in or the plug-in
// hands them out: one queue per parameter, made before the first block.
class BlockParameterChanges final : public Vst::IParameterChanges
{
public:
    explicit BlockParameterChanges (size_t capacity)
        : queues (capacity)
    {
    }

    void clear() noexcept { used = 0; }

    void add (Vst::ParamID id, int32 offset, Vst::ParamValue value)
    {
        int32 index = 0;

        if (auto* queue = addParameterData (id, index))
            queue->addPoint (offset, value, index);
    }

    tresult PLUGIN_API queryInterface (const TUID, void** object) override
    {
        *object = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    int32 PLUGIN_API getParameterCount() override { return used; }

    Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
    {
        return index >= 0 && index < used ? &queues[(size_t) index] : nullptr;
    }

    Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID& id, int32& index) override
    {
        for (index = 0; index < used; ++index)
            if (queues[(size_t) index].getParameterId() == id)
                return &queues[(size_t) index];

        if ((size_t) used == queues.size())
            return nullptr;

        queues[(size_t) used].reset (id);
        index = used;
        return &queues[(size_t) used++];
    }

private:
    std::vector<PointQueue> queues;
    int32 used = 0;
};

class ProcessAllocation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! AllocationCounter::isAvailable())
            GTEST_SKIP() << "the sanitizer owns the allocation functions";

        ASSERT_EQ (plugin.load(), "");
        auto* controller = plugin.getController();

        for (int32 i = 0; i < controller->getParameterCount(); ++i)
        {
            Vst::ParameterInfo info {};

            // A program change loads a preset, which is no real-time work.
            if (controller->getParameterInfo (i, info) == kResultOk
                && (info.flags & Vst::ParameterInfo::kCanAutomate) != 0
                && (info.flags & (Vst::ParameterInfo::kIsProgramChange | Vst::ParameterInfo::kIsReadOnly)) == 0)
                automated.push_back (info.id);
        }

        ASSERT_FALSE (automated.empty());
        ASSERT_LE (automated.size(), changesCapacity);

        // The counter must see what the bundle allocates, not only what the
        // test executable does: the bundle takes its allocation functions
        // from the executable unless it binds its own. A parameter's text is
        // made by the bundle in memory it allocates.
        {
            int allocations = 0;
            Vst::String128 text {};
            AllocationCounter::CountOnThisThread counting (allocations);
            controller->getParamStringByValue (automated.front(), 0.5, text);
            ASSERT_GT (allocations, 0) << "the counter does not see the bundle's allocations";
        }

        ASSERT_EQ (plugin.getComponent()->queryInterface (Vst::IAudioProcessor::iid, reinterpret_cast<void**> (&processor)), kResultOk);
        auto* component = plugin.getComponent();
        component->activateBus (Vst::kAudio, Vst::kInput, 0, true);
        component->activateBus (Vst::kAudio, Vst::kOutput, 0, true);
        Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, announcedBlock, sampleRate };
        ASSERT_EQ (processor->setupProcessing (setup), kResultOk);
        ASSERT_EQ (component->setActive (true), kResultOk);
        processor->setProcessing (true);
        active = true;

        for (auto& channel : input)
        {
            channel.resize (longestBlock);

            for (size_t i = 0; i < channel.size(); ++i)
                channel[i] = 0.5f * (float) std::sin (0.031 * (double) i);
        }

        for (auto& channel : output)
            channel.resize (longestBlock);
    }

    void TearDown() override
    {
        if (active)
        {
            processor->setProcessing (false);
            plugin.getComponent()->setActive (false);
        }

        if (processor != nullptr)
            processor->release();
    }

    // What the host's transport reports for one block: played, stopped,
    // relocated, retimed, looped, or nothing at all.
    Vst::ProcessContext* transportAt (int block, int blockSize)
    {
        if (block % 61 == 60)
            return nullptr;

        const bool playing = (block / 40) % 4 != 3;

        if (block % 125 == 0)
            nextPosition = block % 250 == 0 ? 0 : 48000 * (block % 7);

        constexpr std::array<std::array<int32, 2>, 4> signatures { { { 4, 4 }, { 3, 4 }, { 7, 8 }, { 6, 8 } } };
        const auto& signature = signatures[(size_t) (block / 50) % signatures.size()];

        context.state = (playing ? Vst::ProcessContext::kPlaying : 0u) | Vst::ProcessContext::kTempoValid | Vst::ProcessContext::kTimeSigValid
                        | (block % 3 != 0 ? Vst::ProcessContext::kProjectTimeMusicValid | Vst::ProcessContext::kBarPositionValid : 0u)
                        | ((block / 100) % 2 == 1 ? Vst::ProcessContext::kCycleActive | Vst::ProcessContext::kCycleValid : 0u);
        context.sampleRate = sampleRate;
        context.tempo = 80.0 + 10.0 * ((block / 9) % 12);
        context.timeSigNumerator = signature[0];
        context.timeSigDenominator = signature[1];
        context.projectTimeSamples = nextPosition;
        context.projectTimeMusic = (double) nextPosition / sampleRate * context.tempo / 60.0;
        context.barPositionMusic = std::floor (context.projectTimeMusic / 4.0) * 4.0;
        context.cycleStartMusic = 4.0;
        context.cycleEndMusic = 12.0;
        context.continousTimeSamples += blockSize;

        if (playing)
            nextPosition += blockSize;

        return &context;
    }

    // One block of blockSize samples: a few parameters move, some at more
    // than one point, and the transport does what it does at this block.
    // Returns what the process call allocated.
    int processBlock (int block, int blockSize)
    {
        inputChanges.clear();
        outputChanges.clear();
        const auto moved = block % 50 == 0 ? automated.size() : (size_t) 5;

        for (size_t m = 0; m < moved; ++m)
        {
            const auto parameter = automated[(m + (size_t) block * 7) % automated.size()];
            const auto points = 1 + (int) ((m + (size_t) block) % 3);

            for (int p = 0; p < points; ++p)
                inputChanges.add (parameter, p * blockSize / points, std::fmod (0.37 * (double) (m + 1) + 0.11 * (block + p), 1.0));
        }

        std::array<float*, 2> inputPointers { input[0].data(), input[1].data() };
        std::array<float*, 2> outputPointers { output[0].data(), output[1].data() };
        Vst::AudioBusBuffers in {}, out {};
        in.numChannels = 2;
        in.channelBuffers32 = inputPointers.data();
        out.numChannels = 2;
        out.channelBuffers32 = outputPointers.data();

        Vst::ProcessData data {};
        data.processMode = Vst::kRealtime;
        data.symbolicSampleSize = Vst::kSample32;
        data.numSamples = blockSize;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &in;
        data.outputs = &out;
        data.inputParameterChanges = &inputChanges;
        data.outputParameterChanges = &outputChanges;
        data.processContext = transportAt (block, blockSize);

        int allocations = 0;
        tresult result = kResultFalse;
        {
            AllocationCounter::CountOnThisThread counting (allocations);
            result = processor->process (data);
        }

        EXPECT_EQ (result, kResultOk) << "block " << block;

        for (const auto& channel : output)
            for (int i = 0; i < blockSize; ++i)
                if (! std::isfinite (channel[(size_t) i]))
                    ADD_FAILURE() << "block " << block << " sample " << i << " is not finite";

        return allocations;
    }

    RawPluginInstance plugin;
    Vst::IAudioProcessor* processor = nullptr;
    bool active = false;
    std::vector<Vst::ParamID> automated;
    static constexpr size_t changesCapacity = 1024;
    BlockParameterChanges inputChanges { changesCapacity }, outputChanges { changesCapacity };
    Vst::ProcessContext context {};
    Vst::TSamples nextPosition = 0;
    std::array<std::vector<float>, 2> input, output;
};
} // namespace

TEST_F (ProcessAllocation, NoBlockAllocatesWithParameterAndTransportChanges)
{
    constexpr std::array<int, 8> blockSizes { announcedBlock, 1, 64, 200, announcedBlock - 1, 32, announcedBlock, 128 };
    int allocations = 0;

    for (int block = 0; block < 1000; ++block)
        allocations += processBlock (block, blockSizes[(size_t) block % blockSizes.size()]);

    EXPECT_EQ (allocations, 0);
}

TEST_F (ProcessAllocation, NoOverlongBlockAllocates)
{
    constexpr std::array<int, 4> blockSizes { announcedBlock + 1, 2 * announcedBlock, 4 * announcedBlock + 37, longestBlock };
    int allocations = 0;

    for (int block = 0; block < 200; ++block)
        allocations += processBlock (block, blockSizes[(size_t) block % blockSizes.size()]);

    EXPECT_EQ (allocations, 0);
}
