// The built bundle at every sample rate a host may run: the smoothed
// modulation reaches its steady value exactly (the Delay's time, Volume's
// gain) and the steps still change on the exact sample of the beat grid.
// TailHostTest holds the reported tail to the Delay's ring-out at each rate.

#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr int blockSize = 512;
constexpr int volumeType = 3;
constexpr int delayType = 10;
// How far the Delay's cubic reader stays behind the written input.
constexpr double readerOffsetSamples = 65.0;

juce::String stepName (int step, const char* what)
{
    return "Step" + juce::String (step + 1).paddedLeft ('0', 2) + what;
}

void setPlain (HostedPlugin& plugin, const juce::String& name, float value, float minimum, float maximum)
{
    plugin.setNormalisedParameter (name, (value - minimum) / (maximum - minimum));
}

// Every step at value (or alternating value and 1 - value) with a held curve.
void setSteps (HostedPlugin& plugin, float value, bool alternate = false)
{
    for (int step = 0; step < 16; ++step)
    {
        plugin.setNormalisedParameter (stepName (step, "Value"), alternate && step % 2 == 1 ? 1.0f - value : value);
        plugin.setNormalisedParameter (stepName (step, "Curve"), 0.0f);
    }
}

void prepareEffect (HostedPlugin& plugin, double sampleRate, int effectType)
{
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();
    ASSERT_TRUE (plugin.prepare (sampleRate, blockSize, 2));
    setPlain (plugin, "EffectType", static_cast<float> (effectType), 0.0f, 10.0f);
}

juce::AudioBuffer<float> constantSignal (int numSamples, float value)
{
    juce::AudioBuffer<float> buffer (2, numSamples);

    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), value, numSamples);

    return buffer;
}

void run (HostedPlugin& plugin, double seconds, float value = 0.0f)
{
    auto buffer = constantSignal (static_cast<int> (seconds * plugin.getSampleRate()), value);
    plugin.process (buffer, blockSize);
}

// Samples from an impulse to the largest echo after it (the dry impulse
// itself excluded).
double measuredEchoSamples (double sampleRate)
{
    HostedPlugin plugin;
    prepareEffect (plugin, sampleRate, delayType);
    setSteps (plugin, 1.0f); // 50 ms
    plugin.setNormalisedParameter ("SecondaryParameterOne", 0.0f); // no feedback
    plugin.setNormalisedParameter ("SecondaryParameterTwo", 0.0f); // one line
    setPlain (plugin, "DryWet", 50.0f, 0.0f, 100.0f);
    run (plugin, 0.5);

    const int impulseAt = 100;
    auto buffer = constantSignal (static_cast<int> (0.2 * sampleRate), 0.0f);
    buffer.setSample (0, impulseAt, 1.0f);
    plugin.process (buffer, blockSize);

    const float* out = buffer.getReadPointer (0);
    const auto* loudest = std::max_element (out + impulseAt + 1, out + buffer.getNumSamples(), [] (float a, float b)
                                            { return std::abs (a) < std::abs (b); });
    return static_cast<double> (loudest - out - impulseAt);
}

double volumeGainDb (double sampleRate)
{
    HostedPlugin plugin;
    prepareEffect (plugin, sampleRate, volumeType);
    setSteps (plugin, 1.0f);
    setPlain (plugin, "DryWet", 100.0f, 0.0f, 100.0f);
    run (plugin, 0.5, 0.5f);

    auto buffer = constantSignal (static_cast<int> (0.1 * sampleRate), 0.5f);
    plugin.process (buffer, blockSize);

    const auto range = juce::FloatVectorOperations::findMinAndMax (buffer.getReadPointer (0), buffer.getNumSamples());
    const float lowest = range.getStart(), highest = range.getEnd();
    EXPECT_NEAR (lowest, highest, 1.0e-5f) << "the gain still moves";
    return 20.0 * std::log10 (static_cast<double> (highest) / 0.5);
}

// Volume with steps alternating 1 and 0 on the 1/16 grid at 120 bpm: where
// the gain crosses 0.5 after every step change, in samples (with the
// fraction) after the step's beat position. A step begins on the sample
// whose end reaches that position; where the position falls exactly on the
// edge between two samples, the rounding of the summed position picks
// either, so the crossings of one direction may lie up to one sample apart.
struct GridCrossings
{
    std::vector<double> rising, falling;
    bool heldUntilTheStep = true;
};

GridCrossings measureGridCrossings (double sampleRate)
{
    HostedPlugin plugin;
    prepareEffect (plugin, sampleRate, volumeType);
    setSteps (plugin, 1.0f, true);
    setPlain (plugin, "DryWet", 100.0f, 0.0f, 100.0f);
    // Parameters reach the kernel with the first block; the timeline starts
    // with the second one.
    plugin.playHead.transport.playing = false;
    run (plugin, static_cast<double> (blockSize) / sampleRate);
    plugin.playHead.transport = HostTransport {};

    const double samplesPerStep = sampleRate / 8.0;
    auto ones = constantSignal (static_cast<int> (samplesPerStep * 16.0) + blockSize, 1.0f);
    plugin.process (ones, blockSize);
    const float* gain = ones.getReadPointer (0);

    GridCrossings crossings;

    for (int step = 1; step < 16; ++step)
    {
        const auto first = static_cast<int> (std::ceil (step * samplesPerStep)) - 1;
        const bool rising = step % 2 == 0;
        const float before = rising ? 0.0f : 1.0f;
        crossings.heldUntilTheStep = crossings.heldUntilTheStep && std::abs (gain[first - 1] - before) < 1.0e-3f;

        for (int i = first; i < first + static_cast<int> (samplesPerStep) - 1; ++i)
        {
            if ((gain[i + 1] - 0.5f) * (gain[i] - 0.5f) <= 0.0f && gain[i + 1] != gain[i])
            {
                const double fraction = (0.5 - gain[i]) / static_cast<double> (gain[i + 1] - gain[i]);
                (rising ? crossings.rising : crossings.falling).push_back (i + fraction - step * samplesPerStep);
                break;
            }
        }
    }

    return crossings;
}

double spread (const std::vector<double>& values)
{
    const auto [lowest, highest] = std::minmax_element (values.begin(), values.end());
    return *highest - *lowest;
}

class SampleRateTable : public ::testing::TestWithParam<double>
{
};
} // namespace

TEST_P (SampleRateTable, DelayTimeIsFiftyMilliseconds)
{
    const double rate = GetParam();
    EXPECT_NEAR (measuredEchoSamples (rate), 0.05 * rate + readerOffsetSamples, 1.0);
}

TEST_P (SampleRateTable, VolumeAtStepOneIsUnity)
{
    EXPECT_NEAR (volumeGainDb (GetParam()), 0.0, 0.01);
}

TEST_P (SampleRateTable, StepsChangeOnTheExactSampleOfTheGrid)
{
    const auto crossings = measureGridCrossings (GetParam());

    EXPECT_TRUE (crossings.heldUntilTheStep);
    ASSERT_EQ (crossings.rising.size(), 7u);
    ASSERT_EQ (crossings.falling.size(), 8u);
    // Every change has the same shape from the sample its step begins on;
    // a grid that drifted or lost a sample would spread them further.
    EXPECT_LE (spread (crossings.rising), 1.05);
    EXPECT_LE (spread (crossings.falling), 1.05);
}

INSTANTIATE_TEST_SUITE_P (HostRates, SampleRateTable, ::testing::Values (22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 384000.0), [] (const ::testing::TestParamInfo<double>& info)
                          { return std::to_string (static_cast<int> (info.param)) + "Hz"; });
