// Creating the product's processor, as a host does for every new instance:
// the factory archive is read, the user's preset folder listed (0 and 500
// user presets) and the category scan started. The reference is the same
// processor chain without a preset manager, so the ratio shows what the
// presets add. The scan runs on its own thread and must never hold up a
// creation:
//   ProcessorCreation/<variant>/<n>   time until the constructor returns;
//                                     hostileFolder holds n entries the
//                                     plug-in must refuse (FIFOs, links to
//                                     devices, 3 GB sparse files, hostile
//                                     XML) instead of n good presets
//   ProcessorLifetime/constructAndDestroy/<n>
//                                     construction plus destruction, which
//                                     stops the scan and waits for it
//   PresetCategoryScan/complete/<n>   construction until the scan is done
//                                     (real time; it pauses between presets)
// Every instance runs in a home folder of the bench's own, never the user's.

#include "EmbeddedPresetResources.h"
#include "VorlenFXProcessor.h"
#include "VorlenSequencerDSPKernel.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

namespace
{
// A home of the bench's own, made before any processor reads the home
// folder; benchmarks that need user presets switch to a sibling home and
// come back here.
const juce::File& benchHome()
{
    static const juce::File home = []
    {
        auto folder = juce::File::createTempFile ("vorlen-bench-home");
        folder.createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        return folder;
    }();
    return home;
}

[[maybe_unused]] const auto& initialHome = benchHome();

juce::String factoryPresetText()
{
    const auto resource = getFactoryPresetArchive();
    juce::MemoryInputStream stream (resource.data, resource.size, false);
    juce::ZipFile archive (stream);

    for (int i = 0; i < archive.getNumEntries(); ++i)
        if (archive.getEntry (i)->filename.endsWith (".msprs"))
            if (std::unique_ptr<juce::InputStream> entry { archive.createStreamForEntry (i) })
                return entry->readEntireStreamAsString();

    return {};
}

// One entry of a hostile preset folder: the kinds cycle with index, each a
// file the plug-in must refuse without blocking or reading it whole.
void writeHostileEntry (const juce::File& file, int index)
{
    const auto path = file.getFullPathName().toStdString();
    std::error_code error;

    switch (index % 8)
    {
        case 0:
            mkfifo (path.c_str(), 0644);
            break;
        case 1:
            std::filesystem::create_symlink ("/dev/zero", path, error);
            break;
        case 2:
            std::filesystem::create_symlink (path + ".missing", path, error);
            break;
        case 3:
            file.replaceWithText ("<");
            std::filesystem::resize_file (path, 3ull * 1024 * 1024 * 1024, error);
            break;
        case 4:
            file.replaceWithText ("<?xml version=\"1.0\"?>\n<!DOCTYPE plist SYSTEM \"/dev/zero\">\n<plist><dict><key>&x;</key></dict></plist>");
            break;
        case 5:
            file.replaceWithText ("<plist><dict><?x?>a</dict></plist>");
            break;
        case 6:
            file.replaceWithText ("<plist><dict>" + juce::String::repeatedString ("<a>", 30000) + "</dict></plist>");
            break;
        default:
            file.replaceWithText (factoryPresetText() + "\xfc");
            break;
    }
}

// Switches HOME to a folder holding userPresetCount user presets (copies of
// a factory preset under distinct names) or as many hostile entries,
// written on first use, for the lifetime of this object.
class UserPresetHome
{
public:
    explicit UserPresetHome (int userPresetCount, bool hostile = false)
    {
        const auto home = benchHome().getSiblingFile (benchHome().getFileName() + (hostile ? "-hostile-" : "-") + juce::String (userPresetCount));
        const auto folder = home.getChildFile ("Documents/KAVRON/KAVRON Vorlen FX/Presets");

        if (! folder.isDirectory())
        {
            folder.createDirectory();
            const auto text = factoryPresetText();

            for (int i = 0; i < userPresetCount; ++i)
            {
                const auto file = folder.getChildFile ("User Preset " + juce::String (i).paddedLeft ('0', 3) + ".msprs");

                if (hostile)
                    writeHostileEntry (file, i);
                else
                    file.replaceWithText (text);
            }
        }

        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    }

    ~UserPresetHome()
    {
        setenv ("HOME", benchHome().getFullPathName().toRawUTF8(), 1);
    }
};

// The same chain without presets.
class ProcessorWithoutPresets final : public EffectProcessor
{
public:
    ProcessorWithoutPresets()
        : EffectProcessor (std::make_unique<VorlenSequencerDSPKernel>(), "bench", nullptr, VorlenFXProcessor::createBuses())
    {
    }

    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
};

void countPresets (benchmark::State& state, const PluginProcessor& processor)
{
    if (auto* manager = processor.getPresetManager())
        state.counters["presets"] = static_cast<double> (manager->getPresets().size());
}

template <typename Processor, bool hostile = false>
void constructorOnly (benchmark::State& state)
{
    const UserPresetHome home (static_cast<int> (state.range (0)), hostile);

    for (auto _ : state)
    {
        auto processor = std::make_unique<Processor>();
        benchmark::DoNotOptimize (processor.get());

        state.PauseTiming();
        countPresets (state, *processor);
        processor.reset();
        state.ResumeTiming();
    }
}

void constructAndDestroy (benchmark::State& state)
{
    const UserPresetHome home (static_cast<int> (state.range (0)));

    for (auto _ : state)
    {
        auto processor = std::make_unique<VorlenFXProcessor>();
        benchmark::DoNotOptimize (processor.get());
        processor.reset();
    }
}

void completeScan (benchmark::State& state)
{
    const UserPresetHome home (static_cast<int> (state.range (0)));

    for (auto _ : state)
    {
        auto processor = std::make_unique<VorlenFXProcessor>();
        processor->getPresetManager()->waitForBackgroundTasks();

        state.PauseTiming();
        countPresets (state, *processor);
        processor.reset();
        state.ResumeTiming();
    }
}
} // namespace

BENCHMARK (constructorOnly<ProcessorWithoutPresets>)->Name ("ProcessorCreation/reference")->Arg (0)->Arg (500)->Unit (benchmark::kMillisecond);
BENCHMARK (constructorOnly<VorlenFXProcessor>)->Name ("ProcessorCreation/ours")->Arg (0)->Arg (500)->Unit (benchmark::kMillisecond);
BENCHMARK (constructorOnly<VorlenFXProcessor, true>)->Name ("ProcessorCreation/hostileFolder")->Arg (500)->Unit (benchmark::kMillisecond);
BENCHMARK (constructAndDestroy)->Name ("ProcessorLifetime/constructAndDestroy")->Arg (0)->Arg (500)->Unit (benchmark::kMillisecond);
BENCHMARK (completeScan)->Name ("PresetCategoryScan/complete")->Arg (0)->Arg (500)->Iterations (1)->UseRealTime()->Unit (benchmark::kMillisecond);
