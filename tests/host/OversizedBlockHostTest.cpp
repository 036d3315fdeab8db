// A host that hands VST3 process more samples than it announced in
// setupProcessing (it breaks the rule, but hosts do it around buffer-size
// changes): the block must be processed safely and sound exactly like the
// same samples in blocks of the announced size. JUCE's hosting never sends
// such a block, so this test drives the bundle's raw VST3 interfaces. It
// also runs against the sanitized bundle, where any overrun is reported.

#include "RawHostData.h"

#include <juce_core/juce_core.h>

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
using namespace Steinberg;

constexpr double sampleRate = 48000.0;
constexpr int announcedBlock = 256;

// A host's parameter change: a new normalised value from a sample of the
// timeline on.
struct ParameterChange
{
    Vst::ParamID id;
    int at;
    Vst::ParamValue value;
};

juce::File findModuleBinary()
{
    const auto binaries = juce::File (VORLEN_VST3_BUNDLE_PATH).getChildFile ("Contents").findChildFiles (juce::File::findFiles, true, "*.so");
    return binaries.isEmpty() ? juce::File() : binaries.getFirst();
}

// The bundle's audio processor, set up for stereo at the announced block
// size and processing.
class RawProcessor
{
public:
    RawProcessor()
    {
        const auto binary = findModuleBinary();
        module = dlopen (binary.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);

        if (module == nullptr)
            return;

        using EntryProc = bool (*) (void*);
        using FactoryProc = IPluginFactory*(PLUGIN_API*) ();
        auto entry = reinterpret_cast<EntryProc> (dlsym (module, "ModuleEntry"));
        auto getFactory = reinterpret_cast<FactoryProc> (dlsym (module, "GetPluginFactory"));

        if (entry == nullptr || getFactory == nullptr || ! entry (module))
            return;

        factory = getFactory();

        for (int32 i = 0; factory != nullptr && i < factory->countClasses(); ++i)
        {
            PClassInfo info;

            if (factory->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
            {
                factory->createInstance (info.cid, Vst::IComponent::iid, reinterpret_cast<void**> (&component));
                break;
            }
        }

        if (component == nullptr || component->initialize (nullptr) != kResultOk)
            return;

        component->queryInterface (Vst::IAudioProcessor::iid, reinterpret_cast<void**> (&processor));

        if (processor == nullptr)
            return;

        Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, announcedBlock, sampleRate };
        component->activateBus (Vst::kAudio, Vst::kInput, 0, true);
        component->activateBus (Vst::kAudio, Vst::kOutput, 0, true);
        ready = processor->setupProcessing (setup) == kResultOk && component->setActive (true) == kResultOk;
        processor->setProcessing (true);
    }

    ~RawProcessor()
    {
        if (processor != nullptr)
        {
            processor->setProcessing (false);
            component->setActive (false);
            processor->release();
        }

        if (component != nullptr)
        {
            component->terminate();
            component->release();
        }

        if (factory != nullptr)
            factory->release();

        if (module != nullptr)
        {
            if (auto exitModule = reinterpret_cast<bool (*)()> (dlsym (module, "ModuleExit")))
                exitModule();

            dlclose (module);
        }
    }

    bool isReady() const noexcept { return ready; }

    // Processes blockSize samples of channels from start in place, the
    // transport playing at 120 bpm from the timeline's start; the change
    // goes with the block it falls in.
    tresult process (std::array<std::vector<float>, 2>& channels, int start, int blockSize, const ParameterChange* change)
    {
        std::array<float*, 2> input { channels[0].data() + start, channels[1].data() + start };
        std::array<std::vector<float>, 2> output { std::vector<float> (static_cast<size_t> (blockSize)), std::vector<float> (static_cast<size_t> (blockSize)) };
        std::array<float*, 2> outputPointers { output[0].data(), output[1].data() };

        Vst::AudioBusBuffers in {}, out {};
        in.numChannels = 2;
        in.channelBuffers32 = input.data();
        out.numChannels = 2;
        out.channelBuffers32 = outputPointers.data();

        Vst::ProcessContext context {};
        context.state = Vst::ProcessContext::kPlaying | Vst::ProcessContext::kTempoValid | Vst::ProcessContext::kProjectTimeMusicValid
                        | Vst::ProcessContext::kTimeSigValid;
        context.sampleRate = sampleRate;
        context.tempo = 120.0;
        context.timeSigNumerator = 4;
        context.timeSigDenominator = 4;
        context.projectTimeSamples = start;
        context.projectTimeMusic = start / sampleRate * 2.0;

        const bool changeHere = change != nullptr && change->at >= start && change->at < start + blockSize;
        OnePointChanges changes (changeHere ? change->id : 0, changeHere ? change->at - start : 0, changeHere ? change->value : 0.0);

        auto data = processCall (blockSize, &in, &out, changeHere ? &changes : nullptr);
        data.processContext = &context;

        const auto result = processor->process (data);

        for (size_t c = 0; c < 2; ++c)
            std::copy (output[c].begin(), output[c].end(), channels[c].begin() + start);

        return result;
    }

private:
    void* module = nullptr;
    IPluginFactory* factory = nullptr;
    Vst::IComponent* component = nullptr;
    Vst::IAudioProcessor* processor = nullptr;
    bool ready = false;
};

std::array<std::vector<float>, 2> testSignal (int numSamples)
{
    std::array<std::vector<float>, 2> channels;

    for (size_t c = 0; c < 2; ++c)
    {
        channels[c].resize (static_cast<size_t> (numSamples));

        for (int i = 0; i < numSamples; ++i)
            channels[c][static_cast<size_t> (i)] = 0.5f * static_cast<float> (std::sin (2.0 * 3.14159265358979323846 * (220.0 + 110.0 * c) * i / sampleRate));
    }

    return channels;
}

// The whole signal through a fresh instance in blocks of blockSize.
std::array<std::vector<float>, 2> render (int blockSize, int numSamples, const ParameterChange* change)
{
    auto channels = testSignal (numSamples);
    RawProcessor processor;
    EXPECT_TRUE (processor.isReady());

    if (! processor.isReady())
        return channels;

    for (int start = 0; start < numSamples; start += blockSize)
        EXPECT_EQ (processor.process (channels, start, std::min (blockSize, numSamples - start), change), kResultOk);

    return channels;
}
} // namespace

TEST (OversizedBlock, MatchesTheAnnouncedBlockSize)
{
    constexpr int numSamples = 8 * announcedBlock * 6;
    // The mix to dry within the third announced block.
    const ParameterChange change { parameterIdOf ("DryWet"), 2 * announcedBlock + 100, 0.0 };

    const auto reference = render (announcedBlock, numSamples, &change);
    const auto unchanged = render (announcedBlock, numSamples, nullptr);
    ASSERT_NE (reference[0], unchanged[0]) << "the parameter change did not arrive";

    for (int factor : { 2, 8 })
    {
        SCOPED_TRACE (factor);
        const auto oversized = render (factor * announcedBlock, numSamples, &change);

        for (size_t c = 0; c < 2; ++c)
            for (size_t i = 0; i < reference[c].size(); ++i)
                ASSERT_EQ (oversized[c][i], reference[c][i]) << "channel " << c << " sample " << i;
    }
}
