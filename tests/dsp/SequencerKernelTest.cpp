#include "CurveSequencer.h"
#include "Effect.h"
#include "KernelRig.h"
#include "ToneAnalysis.h"
#include "VorlenSequencerDSPKernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace
{
using List = VorlenSequencerParameterList;

constexpr double sampleRate = 48000.0;
constexpr int settleSamples = 24000;

enum EffectTypeIndex
{
    lowPassType = 0,
    highPassType,
    bandPassType,
    volumeType,
    panType,
    pitchType,
    shifterType,
    ringType,
    warmthType,
    crusherType,
    delayType
};

std::vector<std::vector<float>> stereo (const std::vector<float>& channel)
{
    return { channel, channel };
}

// A kernel playing effectType with every step held at stepValue, after
// ramps, cross-fade and smoothing have settled.
KernelRig settledRig (int effectType, float stepValue, float one = 0.5f, int numChannels = 2)
{
    KernelRig rig (numChannels, sampleRate);
    rig.set (List::EffectType, static_cast<float> (effectType));
    rig.setAllSteps (stepValue, 0);
    rig.set (List::SecondaryParameterOne, one);
    rig.settle (settleSamples);
    return rig;
}

bool allFinite (const std::vector<float>& samples)
{
    for (float x : samples)
        if (! std::isfinite (x))
            return false;

    return true;
}
} // namespace

// The main result of each effect at a fixed modulation, through the whole
// kernel (sequencer, smoother, effect, mix). The smoother's single-precision
// design leaves its DC gain within about 2e-4 of 1, hence gains within 1e-4.
TEST (SequencerKernel, EffectsAtFixedModulation)
{
    struct Case
    {
        const char* label;
        int effectType;
        float stepValue;
        float one;
        double inputHz;
        std::function<void (const std::vector<std::vector<float>>& in, const std::vector<std::vector<float>>& out)> check;
    };

    const auto gainIs = [] (double left, double right, double tolerance)
    {
        return [=] (const std::vector<std::vector<float>>& in, const std::vector<std::vector<float>>& out)
        {
            for (size_t i = 0; i < in[0].size(); ++i)
            {
                ASSERT_NEAR (out[0][i], in[0][i] * left, tolerance) << i;
                ASSERT_NEAR (out[1][i], in[1][i] * right, tolerance) << i;
            }
        };
    };

    const auto peakAt = [] (double hz, double low, double high)
    {
        return [=] (const std::vector<std::vector<float>>&, const std::vector<std::vector<float>>& out)
        {
            for (const auto& channel : out)
                EXPECT_NEAR (ToneAnalysis::peakFrequency (channel.data(), channel.size(), sampleRate, low, high, 1.0), hz, 2.0);
        };
    };

    const Case cases[] = {
        { "volume 0.5 gives 0.125", volumeType, 0.5f, 0.5f, 1000.0, gainIs (0.125, 0.125, 1.0e-4) },
        { "pan 0 silences channel 1", panType, 0.0f, 0.5f, 1000.0, gainIs (1.0, 0.0, 1.0e-4) },
        { "pan 1 silences channel 0", panType, 1.0f, 0.5f, 1000.0, gainIs (0.0, 1.0, 1.0e-4) },
        { "low-pass at 0 removes 1 kHz", lowPassType, 0.0f, 0.5f, 1000.0, [] (const auto&, const auto& out)
          {
              // After the filter's onset transient: at least 60 dB down.
              for (const auto& channel : out)
                  EXPECT_LT (ToneAnalysis::rms (channel.data() + 12000, channel.size() - 12000), 0.5 / std::sqrt (2.0) * 1.0e-3);
          } },
        { "pitch at 1 moves 440 to 880", pitchType, 1.0f, 85.0f / 185.0f, 440.0, peakAt (880.0, 500.0, 1200.0) },
        { "shifter at 1 moves 1 kHz to 2 kHz", shifterType, 1.0f, 0.5f, 1000.0, peakAt (2000.0, 1200.0, 3000.0) },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.label);
        auto rig = settledRig (testCase.effectType, testCase.stepValue, testCase.one);

        const auto input = stereo (ToneAnalysis::sine (testCase.inputHz, sampleRate, 48000, 0.5));
        auto output = input;
        rig.run (output, 512);
        testCase.check (input, output);
    }
}

TEST (SequencerKernel, DelayEchoComesWhereTheLinePutsIt)
{
    // Steps at 0: 2 ms, 96 samples at 48 kHz; the cubic read adds 65. One
    // line (Two 0), no feedback (One 0).
    auto rig = settledRig (delayType, 0.0f, 0.0f);
    rig.set (List::SecondaryParameterTwo, 0.0f);
    std::vector<std::vector<float>> signal (2, std::vector<float> (1024, 0.0f));
    signal[0][100] = 1.0f;
    signal[1][100] = 1.0f;
    const auto dry = signal;
    rig.set (List::DryWet, 50.0f);
    rig.settle (4800);
    rig.run (signal, 512);

    for (size_t c = 0; c < 2; ++c)
    {
        for (size_t i = 0; i < signal[c].size(); ++i)
        {
            const double expected = i == 100 ? 0.5 : (i == 261 ? 0.5 : 0.0);
            ASSERT_NEAR (signal[c][i], expected, 1.0e-4) << "channel " << c << " sample " << i;
        }
    }
}

// With the amount at 0 the curve rests on each effect's neutral value, so
// every effect is at rest whatever the steps say.
TEST (SequencerKernel, AmountZeroSettlesAtTheNeutralValue)
{
    for (int effectType = 0; effectType < VorlenSequencerDSPKernel::effectCount; ++effectType)
    {
        SCOPED_TRACE (effectType);
        KernelRig rig (2, sampleRate);
        rig.set (List::EffectType, static_cast<float> (effectType));
        rig.set (List::SequencerAmount, 0.0f);
        rig.setAllSteps (effectType % 2 == 0 ? 0.2f : 0.8f, 0);
        rig.settle (settleSamples);

        const float neutral = rig.kernel->getEffect (effectType)->getNeutralValue();
        const float* modulation = rig.kernel->getModulation();

        // Within the smoother's DC accuracy (about 2e-4).
        for (int i = 0; i < 512; ++i)
            ASSERT_NEAR (modulation[i], neutral, 5.0e-4);
    }

    // Volume then passes at unity and Pan stays centred.
    for (int effectType : { volumeType, panType })
    {
        KernelRig rig (2, sampleRate);
        rig.set (List::EffectType, static_cast<float> (effectType));
        rig.set (List::SequencerAmount, 0.0f);
        rig.setAllSteps (0.0f, 0);
        rig.settle (settleSamples);

        const auto input = stereo (ToneAnalysis::sine (1000.0, sampleRate, 4800, 0.5));
        auto output = input;
        rig.run (output, 512);

        for (size_t c = 0; c < 2; ++c)
            for (size_t i = 0; i < input[c].size(); ++i)
                ASSERT_NEAR (output[c][i], input[c][i], 5.0e-4);
    }
}

TEST (SequencerKernel, DryWetZeroReturnsTheInputExactlyForEveryEffect)
{
    for (int effectType = 0; effectType < VorlenSequencerDSPKernel::effectCount; ++effectType)
    {
        SCOPED_TRACE (effectType);
        KernelRig rig (2, sampleRate);
        rig.set (List::EffectType, static_cast<float> (effectType));
        rig.set (List::DryWet, 0.0f);
        rig.set (List::SecondaryParameterTwo, 1.0f);
        rig.setAllSteps (0.3f, 1);
        rig.settle (4800);

        const auto input = stereo (ToneAnalysis::sine (440.0, sampleRate, 9000, 0.8));
        auto output = input;
        rig.run (output, 6000);
        EXPECT_EQ (output, input);
    }
}

// The processor cuts a 6000-sample host block into calls of 4096 and 1904
// (the second at offset 4096); that must sound exactly like host blocks of
// 4096 and 1904.
TEST (SequencerKernel, LongHostBlockEqualsTwoShortOnes)
{
    for (int effectType : { volumeType, delayType, pitchType, crusherType })
    {
        SCOPED_TRACE (effectType);

        const auto configure = [effectType] (KernelRig& rig)
        {
            rig.set (List::EffectType, static_cast<float> (effectType));
            rig.set (List::SecondaryParameterOne, 0.7f);

            for (int step = 0; step < List::stepCount; ++step)
            {
                rig.set (List::stepValueIndex (step), static_cast<float> (step % 5) / 4.0f);
                rig.set (List::stepCurveIndex (step), static_cast<float> (step % 5));
            }
        };

        const auto input = stereo (ToneAnalysis::sine (330.0, sampleRate, 60000, 0.5));

        KernelRig whole (2, sampleRate);
        configure (whole);
        auto wholeOutput = input;
        whole.run (wholeOutput, 6000);

        KernelRig split (2, sampleRate);
        configure (split);
        auto splitOutput = input;

        for (int start = 0; start < 60000; start += 6000)
        {
            for (const auto [offset, length] : { std::pair { 0, 4096 }, std::pair { 4096, 1904 } })
            {
                const int from = start + offset;
                split.processHostBlock ({ splitOutput[0].data() + from, splitOutput[1].data() + from },
                                        { splitOutput[0].data() + from, splitOutput[1].data() + from },
                                        length);
            }
        }

        for (size_t c = 0; c < 2; ++c)
            for (size_t i = 0; i < input[c].size(); ++i)
                ASSERT_EQ (wholeOutput[c][i], splitOutput[c][i]) << "channel " << c << " sample " << i;
    }
}

TEST (SequencerKernel, MonoProcessesChannelZeroOnly)
{
    auto rig = settledRig (volumeType, 0.5f, 0.5f, 1);
    const auto input = ToneAnalysis::sine (1000.0, sampleRate, 4800, 0.5);
    auto channel0 = input;
    std::vector<float> untouched (4800, 7.0f);

    for (int start = 0; start < 4800; start += 480)
        rig.processHostBlock ({ channel0.data() + start }, { channel0.data() + start, untouched.data() + start }, 480);

    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_NEAR (channel0[i], input[i] * 0.125, 1.0e-4);

    for (float x : untouched)
        ASSERT_EQ (x, 7.0f);
}

// A burst of NaN and infinity in the input must not leave any effect's state
// poisoned: the block after it is finite again. Huge finite input stays
// finite too.
TEST (SequencerKernel, NonFiniteInputRecoversWithinOneBlock)
{
    for (int effectType = 0; effectType < VorlenSequencerDSPKernel::effectCount; ++effectType)
    {
        SCOPED_TRACE (effectType);
        KernelRig rig (2, sampleRate);
        rig.set (List::EffectType, static_cast<float> (effectType));
        rig.set (List::DryWet, 70.0f);
        rig.set (List::SecondaryParameterOne, 1.0f);
        rig.setAllSteps (0.7f, 1);
        rig.settle (4800);

        auto bad = stereo (ToneAnalysis::sine (500.0, sampleRate, 512, 0.5));
        bad[0][10] = std::numeric_limits<float>::quiet_NaN();
        bad[1][20] = std::numeric_limits<float>::infinity();
        bad[0][30] = -std::numeric_limits<float>::infinity();
        rig.run (bad, 512);

        auto huge = stereo (std::vector<float> (512, 3.0e38f));
        rig.run (huge, 512);
        EXPECT_TRUE (allFinite (huge[0]) && allFinite (huge[1]));

        auto good = stereo (ToneAnalysis::sine (500.0, sampleRate, 48000, 0.5));
        rig.run (good, 512);
        EXPECT_TRUE (allFinite (good[0]));
        EXPECT_TRUE (allFinite (good[1]));
    }
}

// Steps alternating 1 and 0 under Volume at 120 bpm and 1/16: the gate
// opens and closes every 6000 samples at 48 kHz, starting at the transport
// origin. Each edge is a 10 ms cross-fade (480 samples) plus the 100 Hz
// smoother, so the level is checked between edges.
TEST (SequencerKernel, AlternatingStepsGateVolumeOnTheSixteenthGrid)
{
    KernelRig rig (2, sampleRate);
    rig.set (List::EffectType, static_cast<float> (volumeType));

    for (int step = 0; step < List::stepCount; ++step)
    {
        rig.set (List::stepValueIndex (step), step % 2 == 0 ? 1.0f : 0.0f);
        rig.set (List::stepCurveIndex (step), 0.0f);
    }

    auto signal = stereo (std::vector<float> (96000, 1.0f));
    rig.run (signal, 512);

    constexpr int samplesPerStep = 6000;

    for (int step = 0; step < 16; ++step)
    {
        SCOPED_TRACE (step);
        const int start = step * samplesPerStep;
        const float open = step % 2 == 0 ? 1.0f : 0.0f;
        const float previous = 1.0f - open;

        // Right before the edge the previous step still holds (the first
        // step fades in from the neutral 1.0).
        if (step > 0)
            EXPECT_NEAR (signal[0][static_cast<size_t> (start - 1)], previous, 1.0e-3);

        // Halfway through the fade the level has left the previous step but
        // not yet arrived (the gain is the cube of the curve, so a rising
        // edge starts slowly).
        const float halfway = signal[0][static_cast<size_t> (start + 240)];
        EXPECT_GT (std::abs (halfway - previous), 1.0e-3f);
        EXPECT_GT (std::abs (halfway - open), 0.05f);

        // From 2000 samples on the step holds its level.
        for (int i = start + 2000; i < start + samplesPerStep; ++i)
            ASSERT_NEAR (signal[1][static_cast<size_t> (i)], open, 1.0e-3) << i;
    }

    // A step loads on the sample whose end reaches its boundary: the last of
    // the 96000 samples already starts step 16, which wraps to step 0.
    EXPECT_EQ (rig.kernel->getCurrentStep(), 0);
}

TEST (SequencerKernel, ValueMeterReadsOneMinusTheCurve)
{
    for (float value : { 1.0f, 0.0f, 0.25f })
    {
        auto rig = settledRig (volumeType, value);
        EXPECT_NEAR (rig.kernel->getUiValue (List::SequencerValueMeter), 1.0f - value, 1.0e-6);
    }
}

// Switching the effect resets the one being left: a delay's echoes are gone
// when it is selected again; a filter's memory is not.
TEST (SequencerKernel, SwitchingEffectResetsTheEffectLeft)
{
    {
        auto rig = settledRig (delayType, 0.0f, 1.0f);
        auto loud = stereo (ToneAnalysis::sine (300.0, sampleRate, 4800, 0.5));
        rig.run (loud, 512);

        rig.set (List::EffectType, static_cast<float> (volumeType));
        rig.settle (512);
        rig.set (List::EffectType, static_cast<float> (delayType));

        std::vector<std::vector<float>> silence (2, std::vector<float> (4800, 0.0f));
        rig.run (silence, 512);

        for (const auto& channel : silence)
            EXPECT_EQ (ToneAnalysis::rms (channel.data(), channel.size()), 0.0);
    }

    {
        auto rig = settledRig (lowPassType, 0.3f);
        auto dc = stereo (std::vector<float> (4800, 1.0f));
        rig.run (dc, 512);

        rig.set (List::EffectType, static_cast<float> (volumeType));
        rig.settle (512);
        rig.set (List::EffectType, static_cast<float> (lowPassType));

        // Silence in, but the filter still rings from the DC it held.
        std::vector<std::vector<float>> silence (2, std::vector<float> (16, 0.0f));
        rig.run (silence, 16);
        EXPECT_GT (std::abs (silence[0][0]), 0.5f);
    }
}

// The neutral value and the cross-fade length follow the parameters as they
// are when prepare runs, whichever order the host restored state and
// activated in.
TEST (SequencerKernel, PrepareDerivesNeutralAndSmoothingFromCurrentValues)
{
    VorlenSequencerDSPKernel kernel;
    kernel.setParameter (List::EffectType, static_cast<float> (highPassType), 0);
    kernel.setParameter (List::SequencerSmoothSize, 10.0f, 0);
    kernel.applyPendingParameterChanges();

    kernel.channels = 2;
    kernel.sampleRate = 96000.0;
    kernel.prepare();

    EXPECT_EQ (kernel.getSequencer().neutral, 0.0f);
    EXPECT_EQ (kernel.getSequencer().smoothSamples, 960);

    kernel.sampleRate = 44100.0;
    kernel.prepare();
    EXPECT_EQ (kernel.getSequencer().smoothSamples, 441);
}

TEST (SequencerKernel, ProcessingBeforePrepareLeavesTheSignalAlone)
{
    VorlenSequencerDSPKernel kernel;
    auto signal = ToneAnalysis::sine (1000.0, sampleRate, 512, 0.5);
    const auto input = signal;
    std::vector<float> other (512, 0.25f);
    kernel.setInputChannel (0, 0, signal.data());
    kernel.setOutputChannel (0, 0, signal.data());
    kernel.setInputChannel (0, 1, other.data());
    kernel.setOutputChannel (0, 1, other.data());
    kernel.process (512, 0, 0);
    EXPECT_EQ (signal, input);
}

TEST (SequencerKernel, RandomizedValuesKeepTheirShape)
{
    VorlenSequencerDSPKernel kernel;
    seedRandom (7);

    for (int i = 0; i < 200; ++i)
    {
        const float amount = kernel.randomizeValue ({}, List::SequencerAmount, 0.0f);
        const float smoothing = kernel.randomizeValue ({}, List::SequencerSmoothSize, 0.0f);
        const float mix = kernel.randomizeValue ({}, List::DryWet, 0.0f);
        ASSERT_TRUE (amount >= 0.0f && amount <= 100.0f);
        ASSERT_TRUE (smoothing >= 0.0f && smoothing <= 1000.0f);
        ASSERT_TRUE (mix >= 50.0f && mix <= 100.0f);
        ASSERT_EQ (kernel.randomizeValue ({}, List::SecondaryParameterOne, 0.3f), 0.3f);
    }
}
