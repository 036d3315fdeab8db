// Every factory preset auditioned as a sound designer would before shipping a
// library: picked from its folder in the browser, played over a sustained
// pad chord and a drum loop at 120 bpm with the transport running, and checked
// for what a user would hear as a fault: non-finite or clipping output, DC,
// a jump in loudness against the input, and a sequence that is programmed to
// move but does not. The figures of every preset go to a table in the build
// tree, preset-audition.md.

#include "AuditionAnalysis.h"
#include "AuditionMaterial.h"
#include "HostPlayHead.h"
#include "ProcessorTestSupport.h"
#include "VectorPrimitives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#if defined(__SANITIZE_THREAD__)
#define VORLEN_UNDER_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VORLEN_UNDER_THREAD_SANITIZER 1
#endif
#endif

namespace
{
#ifdef VORLEN_UNDER_THREAD_SANITIZER
// Under the thread sanitizer the point is the threads, which a few presets
// exercise as well as all of them at a tenth of the speed: one per folder.
constexpr bool firstOfEachFolderOnly = true;
#else
constexpr bool firstOfEachFolderOnly = false;
#endif

constexpr double maximumDcOffset = 0.005;
constexpr double maximumLevelChangeDb = 6.0;
// A level effect may take the level down this far, never up by more than
// any other preset.
constexpr double deepestLevelEffectDb = -20.0;
// Movement a listener hears for sure on a steady chord.
constexpr double audibleLevelRangeDb = 2.0;
constexpr double audibleBalanceRangeDb = 4.0;
constexpr double audibleCentroidRangeSemitones = 3.0;
constexpr double audiblePitchRangeSemitones = 1.0;
// Ramps from the previous parameters and the first smoothing are over by
// then.
constexpr size_t settleSamples = 12000;
constexpr int blockSize = 512;

// Presets whose purpose is to change the level: they may lose up to 20 dB
// against the input instead of 6 (every other check applies as it stands).
const std::map<juce::String, const char*> levelEffects = {
    { "B. HIGH PASS/TELEPHONE LINE", "telephone-style band limiting: the lows go for good" },
    { "C. BAND PASS/SLOW TELEPHONE SWEEP", "telephone-style band limiting swept through the voice range" },
    { "C. BAND PASS/TIN CAN", "telephone-style band limiting, narrower still" },
    { "D. VOLUME/DECAYING EIGHTHS", "each eighth fades out: ducking by design" },
    { "D. VOLUME/EIGHTH PUMP", "ducks every eighth, as a sidechain would" },
    { "D. VOLUME/REVERSE SWELLS", "swells from silence every half note" },
    { "D. VOLUME/SIDECHAIN PUMP", "ducks every beat, as a sidechain would" },
    { "D. VOLUME/SOFT PUMP", "ducks every beat, gently" },
};

// Steps per beat of each SequencerStepsPerBeat value (4 bars .. 1/32).
constexpr double stepsPerBeat[] = { 0.0625, 0.125, 0.25, 0.5, 1.0, 2.0, 3.0, 4.0, 6.0, 8.0 };

struct PresetReference
{
    juce::String folder;
    juce::String name;

    juce::String path() const { return folder + "/" + name; }
};

struct Audition
{
    PresetReference preset;
    bool stepsDiffer = false;
    double patternSeconds = 0.0;
    AuditionFigures chord, drums;
    std::vector<std::string> faults;
};

// The factory presets as the browser lists them: folder by folder.
std::vector<PresetReference> listFactoryPresets()
{
    VorlenFXProcessor processor;
    auto& manager = *processor.getPresetManager();
    std::vector<PresetReference> found;

    for (auto* directory : manager.getDirectories())
    {
        if (directory->getType() != PresetDirectory::Type::pack)
            continue;

        manager.setDirectoryFilter (directory);

        for (auto* preset : manager.getFilteredPresets())
        {
            if (preset->source != Preset::Source::factory)
                continue;

            found.push_back ({ directory->name, preset->name });

            if (firstOfEachFolderOnly)
                break;
        }
    }

    return found;
}

// Loads a preset the way the browser does: its folder as the directory
// filter, then the preset picked from the filtered list.
bool loadFromBrowser (PresetManager& manager, const PresetReference& reference)
{
    for (auto* directory : manager.getDirectories())
    {
        if (directory->name != reference.folder)
            continue;

        manager.setDirectoryFilter (directory);

        for (auto* preset : manager.getFilteredPresets())
            if (preset->name == reference.name)
                return manager.loadPreset (preset);
    }

    return false;
}

class PresetAuditioner
{
public:
    PresetAuditioner()
        : chordAnalysis (chord, AuditionMaterial::sampleRate)
        , drumAnalysis (drums, AuditionMaterial::sampleRate)
    {
    }

    // What a preset made of both materials, waiting to be analysed.
    struct Renders
    {
        Audition audition;
        std::vector<float> chordLeft, chordRight, drumsLeft, drumsRight;
    };

    // Plays both materials through the preset. Creates processors: call it
    // on the message thread.
    Renders render (const PresetReference& reference) const
    {
        Renders renders;
        renders.audition.preset = reference;

        if (! render (reference, chord, renders.chordLeft, renders.chordRight, renders.audition)
            || ! render (reference, drums, renders.drumsLeft, renders.drumsRight, renders.audition))
            renders.audition.faults.push_back ("does not load");

        return renders;
    }

    // Measures and judges the renders (any thread).
    Audition analyse (const Renders& renders) const
    {
        auto result = renders.audition;

        if (! result.faults.empty())
            return result;

        result.chord = chordAnalysis.measure (renders.chordLeft, renders.chordRight, settleSamples);
        result.drums = drumAnalysis.measure (renders.drumsLeft, renders.drumsRight, 0);
        judge (result);
        return result;
    }

private:
    // Renders the material through a new instance with the preset loaded;
    // the material is long enough for every preset's pattern.
    bool render (const PresetReference& reference,
                 const std::vector<float>& material,
                 std::vector<float>& left,
                 std::vector<float>& right,
                 Audition& result) const
    {
        VorlenFXProcessor processor;
        HostPlayHead playHead;
        playHead.transport.bpm = AuditionMaterial::bpm;
        processor.setPlayHead (&playHead);
        processor.prepareToPlay (AuditionMaterial::sampleRate, blockSize);
        // The same random steps on every run.
        seedRandom (static_cast<uint32_t> (reference.path().hashCode()));

        if (! loadFromBrowser (*processor.getPresetManager(), reference))
            return false;

        describePattern (processor, result);
        const size_t length = std::min (material.size(), renderLength (result.patternSeconds));
        left.assign (length, 0.0f);
        right.assign (length, 0.0f);
        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;

        for (size_t start = 0; start < length; start += blockSize)
        {
            const int n = static_cast<int> (std::min<size_t> (blockSize, length - start));
            block.setSize (2, n, false, false, true);

            for (int channel = 0; channel < 2; ++channel)
                block.copyFrom (channel, 0, material.data() + start, n);

            processor.processBlock (block, midi);
            std::copy_n (block.getReadPointer (0), n, left.data() + start);
            std::copy_n (block.getReadPointer (1), n, right.data() + start);
            playHead.advance (n, AuditionMaterial::sampleRate);
        }

        return true;
    }

    static void describePattern (PluginProcessor& processor, Audition& result)
    {
        const int length = juce::roundToInt (plainValue (processor, "SequencerLength"));
        const int rate = std::clamp (juce::roundToInt (plainValue (processor, "SequencerStepsPerBeat")), 0, 9);
        float low = 1.0f, high = 0.0f;

        for (int step = 1; step <= length; ++step)
        {
            const auto value = plainValue (processor, "Step" + juce::String (step).paddedLeft ('0', 2) + "Value");
            low = std::min (low, value);
            high = std::max (high, value);
        }

        result.stepsDiffer = high - low > 1.0e-4f;
        result.patternSeconds = length / stepsPerBeat[rate] * 60.0 / AuditionMaterial::bpm;
    }

    // At least two bars, and the settling time plus one whole pattern.
    static size_t renderLength (double patternSeconds)
    {
        const auto needed = static_cast<double> (settleSamples) + patternSeconds * AuditionMaterial::sampleRate;
        const auto bars = std::max (2.0, std::ceil (needed / static_cast<double> (AuditionMaterial::barSamples)));
        return static_cast<size_t> (bars) * AuditionMaterial::barSamples;
    }

    static void judge (Audition& result)
    {
        const std::pair<const char*, const AuditionFigures*> renders[] = { { "chord", &result.chord }, { "drums", &result.drums } };
        const bool levelEffect = levelEffects.count (result.preset.path()) > 0;

        for (const auto& [material, figures] : renders)
        {
            std::ostringstream fault;

            if (! figures->finite)
                fault << "non-finite samples";
            else if (figures->peakDb >= 0.0)
                fault << "peaks at " << figures->peakDb << " dBFS";
            else if (figures->dcOffset > maximumDcOffset)
                fault << "DC offset " << figures->dcOffset;
            else if (figures->levelChangeDb > maximumLevelChangeDb || figures->levelChangeDb < (levelEffect ? deepestLevelEffectDb : -maximumLevelChangeDb))
                fault << "level " << figures->levelChangeDb << " dB against the input";

            if (! fault.str().empty())
                result.faults.push_back (std::string (material) + ": " + fault.str());
        }

        const auto& c = result.chord;
        const bool moves = c.levelRangeDb >= audibleLevelRangeDb || c.balanceRangeDb >= audibleBalanceRangeDb
                           || c.centroidRangeSemitones >= audibleCentroidRangeSemitones || c.pitchRangeSemitones >= audiblePitchRangeSemitones;

        if (result.stepsDiffer && ! moves)
            result.faults.push_back ("its steps differ but the sound barely moves");
    }

    const size_t longestRender = 10 * AuditionMaterial::barSamples;
    const std::vector<float> chord = AuditionMaterial::chord (longestRender);
    const std::vector<float> drums = AuditionMaterial::drums (longestRender);
    const AuditionAnalysis chordAnalysis, drumAnalysis;
};

std::string fixed (double value, int decimals)
{
    std::ostringstream out;
    out.setf (std::ios::fixed);
    out.precision (decimals);
    out << value;
    return out.str();
}

void writeTable (const std::vector<Audition>& auditions, const std::string& path)
{
    std::ofstream out (path);
    out << "# Factory preset audition\n\n"
        << "Each preset loaded from its browser folder, over a sustained pad chord peaking at -6 dBFS and a drum loop peaking at -3 dBFS, "
        << "120 bpm, transport playing, 48 kHz. Peak in dBFS, DC as the larger channel mean, level against the dry "
        << "input in dB; movement over the chord after " << settleSamples << " samples: level and balance ranges in dB, "
        << "spectral centroid and pitch ranges in semitones.\n\n"
        << "| folder | preset | steps differ | chord peak | chord DC | chord level | drums peak | drums DC | drums level "
        << "| level range | balance range | centroid range | pitch range | result |\n"
        << "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";

    for (const auto& a : auditions)
    {
        std::string result = a.faults.empty() ? "pass" : "";

        for (const auto& fault : a.faults)
            result += (result.empty() ? "" : "; ") + fault;

        if (levelEffects.count (a.preset.path()) > 0)
            result += std::string (" (level effect: ") + levelEffects.at (a.preset.path()) + ")";

        out << "| " << a.preset.folder << " | " << a.preset.name << " | " << (a.stepsDiffer ? "yes" : "no")
            << " | " << fixed (a.chord.peakDb, 1) << " | " << fixed (a.chord.dcOffset, 4) << " | " << fixed (a.chord.levelChangeDb, 1)
            << " | " << fixed (a.drums.peakDb, 1) << " | " << fixed (a.drums.dcOffset, 4) << " | " << fixed (a.drums.levelChangeDb, 1)
            << " | " << fixed (a.chord.levelRangeDb, 1) << " | " << fixed (a.chord.balanceRangeDb, 1)
            << " | " << fixed (a.chord.centroidRangeSemitones, 1) << " | " << fixed (a.chord.pitchRangeSemitones, 1)
            << " | " << result << " |\n";
    }
}
} // namespace

TEST (FactoryPresetAudition, EveryPresetIsSafeLevelledAndMovesAsProgrammed)
{
    const auto presets = listFactoryPresets();
    ASSERT_EQ (presets.size(), firstOfEachFolderOnly ? 11u : 143u);

    // Rendering creates processors, so it stays on this (the message)
    // thread; the analysis of a few presets runs beside it.
    const PresetAuditioner auditioner;
    std::vector<Audition> auditions;
    std::deque<std::future<Audition>> pending;
    const size_t analysesInFlight = std::max (2u, std::thread::hardware_concurrency());

    for (const auto& preset : presets)
    {
        auto renders = std::make_shared<const PresetAuditioner::Renders> (auditioner.render (preset));
        pending.push_back (std::async (std::launch::async, [&auditioner, renders]
                                       { return auditioner.analyse (*renders); }));

        for (; pending.size() >= analysesInFlight || (! pending.empty() && &preset == &presets.back()); pending.pop_front())
            auditions.push_back (pending.front().get());
    }

    writeTable (auditions, VORLEN_TEST_REPORT_DIR "/preset-audition.md");

    for (const auto& a : auditions)
        for (const auto& fault : a.faults)
            ADD_FAILURE() << a.preset.path() << ": " << fault;

    if (firstOfEachFolderOnly)
        return;

    // An exception outlives its preset only by mistake.
    for (const auto& [path, reason] : levelEffects)
        EXPECT_TRUE (std::any_of (presets.begin(), presets.end(), [&path = path] (const auto& p)
                                  { return p.path() == path; }))
            << path << " is listed as a level effect but is not a factory preset";
}
