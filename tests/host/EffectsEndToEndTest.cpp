/*
 * Drives the built plug-in through HostedPlugin and checks what comes out for several effect
 * types: fixed gains and pitch moves, where the delay's first echo lands, step gating on the
 * sixteenth grid, exact bypass at zero mix, splitting a host block, and mono. The helpers turn
 * plain parameter values into normalised host values and build the sixteen step parameter names.
 * setUp loads, prepares, picks the effect, holds every step and then runs silence, so smoothed
 * parameters have arrived before the measured buffer is processed.
 */
#include "HostedPlugin.h"
#include "ToneAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

// The effects as a host hears them: the built bundle, a play head that plays
// at 120 bpm in 4/4 and advances with every block, parameters set through
// the host interface.
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Each value is the plain EffectType value for that effect; effectTypeCount covers 0 to 10, the
// range setEffectType maps.
enum EffectTypeIndex
{
    lowPassType = 0,
    volumeType = 3,
    panType = 4,
    pitchType = 5,
    shifterType = 6,
    delayType = 10,
    effectTypeCount = 11
};

// Steps are numbered from one and padded to two digits: step 0 with "Value" gives "Step01Value",
// step 15 gives "Step16Value".
juce::String stepName (int step, const char* what)
{
    return "Step" + juce::String (step + 1).paddedLeft ('0', 2) + what;
}

// Plain values through the normalised host value; every range used here
// is linear.
void setPlain (HostedPlugin& plugin, const juce::String& name, float value, float minimum, float maximum)
{
    // For example, EffectType 3 over 0 to 10 becomes 0.3, and DryWet 50 over 0 to 100 becomes 0.5.
    plugin.setNormalisedParameter (name, (value - minimum) / (maximum - minimum));
}

void setEffectType (HostedPlugin& plugin, int type)
{
    setPlain (plugin, "EffectType", static_cast<float> (type), 0.0f, 10.0f);
}
void setDryWet (HostedPlugin& plugin, float percent)
{
    setPlain (plugin, "DryWet", percent, 0.0f, 100.0f);
}

// The value is passed on already normalised; only the curve is mapped from its 0 to 4 range, so
// curve 0 becomes 0.
void setAllSteps (HostedPlugin& plugin, float value, int curve)
{
    for (int step = 0; step < 16; ++step)
    {
        plugin.setNormalisedParameter (stepName (step, "Value"), value);
        setPlain (plugin, stepName (step, "Curve"), static_cast<float> (curve), 0.0f, 4.0f);
    }
}

void settle (HostedPlugin& plugin, int numSamples = 24000)
{
    // The buffer has as many channels as the plug-in has inputs; the default 24000 samples is half
    // a second at 48 kHz.
    juce::AudioBuffer<float> silence (plugin->getTotalNumInputChannels(), numSamples);
    silence.clear();
    plugin.process (silence, blockSize);
}

// A loaded, prepared plug-in playing effectType with every step held at
// stepValue, settled.
void setUp (HostedPlugin& plugin, int effectType, float stepValue, float one = 0.5f, int numChannels = 2)
{
    // A failed ASSERT here returns from setUp only, so the calling test goes on with an unloaded
    // or unprepared plug-in.
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();
    ASSERT_TRUE (plugin.prepare (sampleRate, 8192, numChannels));
    setEffectType (plugin, effectType);
    setAllSteps (plugin, stepValue, 0);
    plugin.setNormalisedParameter ("SecondaryParameterOne", one);
    settle (plugin);
}

std::vector<float> channelOf (const juce::AudioBuffer<float>& buffer, int channel, int from = 0)
{
    // A copy from sample `from` to the end; with from 12000, the first quarter second is left out.
    return { buffer.getReadPointer (channel) + from, buffer.getReadPointer (channel) + buffer.getNumSamples() };
}
} // namespace

TEST (EffectsEndToEnd, EffectsAtFixedModulation)
{
    struct Case
    {
        const char* label;
        int effectType;
        float stepValue;
        float one;
        double inputHz;
        std::function<void (const juce::AudioBuffer<float>& in, const juce::AudioBuffer<float>& out)> check;
    };

    // The modulation smoother's DC gain is within about 2e-4 of 1.
    const auto gainIs = [] (float left, float right)
    {
        // Every sample of channels 0 and 1 must equal the input times that channel's gain, to
        // within 1e-4.
        return [=] (const juce::AudioBuffer<float>& in, const juce::AudioBuffer<float>& out)
        {
            for (int i = 0; i < in.getNumSamples(); ++i)
            {
                ASSERT_NEAR (out.getSample (0, i), in.getSample (0, i) * left, 1.0e-4) << i;
                ASSERT_NEAR (out.getSample (1, i), in.getSample (1, i) * right, 1.0e-4) << i;
            }
        };
    };

    const auto peakAt = [] (double hz, double low, double high)
    {
        return [=] (const juce::AudioBuffer<float>&, const juce::AudioBuffer<float>& out)
        {
            for (int c = 0; c < 2; ++c)
            {
                const auto samples = channelOf (out, c);
                // Only the range from low to high is searched, and each channel must peak within 2
                // Hz of hz.
                EXPECT_NEAR (ToneAnalysis::peakFrequency (samples.data(), samples.size(), sampleRate, low, high, 1.0), hz, 2.0);
            }
        };
    };

    const Case cases[] = {
        { "volume 0.5 gives 0.125", volumeType, 0.5f, 0.5f, 1000.0, gainIs (0.125f, 0.125f) },
        { "pan 0 silences the right channel", panType, 0.0f, 0.5f, 1000.0, gainIs (1.0f, 0.0f) },
        { "low-pass at 0 removes 1 kHz", lowPassType, 0.0f, 0.5f, 1000.0, [] (const auto&, const auto& out)
          {
              // After the onset transient: at least 60 dB down.
              for (int c = 0; c < 2; ++c)
              {
                  const auto samples = channelOf (out, c, 12000);
                  // The limit is 0.5/√2 × 1e-3, about 3.5e-4, which is 60 dB below the RMS of a
                  // sine of amplitude 0.5.
                  EXPECT_LT (ToneAnalysis::rms (samples.data(), samples.size()), 0.5 / std::sqrt (2.0) * 1.0e-3);
              }
          } },
        { "pitch at 1 moves 440 to 880", pitchType, 1.0f, 85.0f / 185.0f, 440.0, peakAt (880.0, 500.0, 1200.0) },
        { "frequency shifter at 1 moves 1 kHz to 2 kHz", shifterType, 1.0f, 0.5f, 1000.0, peakAt (2000.0, 1200.0, 3000.0) },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.label);
        // A new plug-in for each case, so no state carries over from the case before.
        HostedPlugin plugin;
        setUp (plugin, testCase.effectType, testCase.stepValue, testCase.one);

        // One second of a stereo sine; it is processed in place in 512-sample blocks.
        const auto input = HostedPlugin::makeSine (testCase.inputHz, sampleRate, 48000, 2);
        auto output = input;
        plugin.process (output, blockSize);
        testCase.check (input, output);
    }
}

TEST (EffectsEndToEnd, DelayFirstEchoComesWhereTheLinePutsIt)
{
    // Steps at 0: 2 ms = 96 samples; the cubic read lies 65 samples further
    // back. One line (Two 0), no feedback (One 0), half wet.
    HostedPlugin plugin;
    setUp (plugin, delayType, 0.0f, 0.0f);
    plugin.setNormalisedParameter ("SecondaryParameterTwo", 0.0f);
    setDryWet (plugin, 50.0f);
    // A tenth of a second more, so the mix and delay settings have settled before the impulse
    // arrives.
    settle (plugin, 4800);

    juce::AudioBuffer<float> impulse (2, 1024);
    impulse.clear();
    impulse.setSample (0, 100, 1.0f);
    impulse.setSample (1, 100, 1.0f);
    plugin.process (impulse, blockSize);

    for (int c = 0; c < 2; ++c)
    {
        for (int i = 0; i < impulse.getNumSamples(); ++i)
        {
            // The dry half of the impulse stays at sample 100. The echo lands at 100 + 96 + 65 =
            // 261 at half level, and every other sample must be silent.
            const double expected = (i == 100 || i == 261) ? 0.5 : 0.0;
            ASSERT_NEAR (impulse.getSample (c, i), expected, 1.0e-4) << "channel " << c << " sample " << i;
        }
    }
}

// Steps alternating 1 and 0 under Volume at 1/16 and 120 bpm: the gate
// switches every 6000 samples from the start of the timeline.
TEST (EffectsEndToEnd, AlternatingStepsGateOnTheSixteenthGrid)
{
    HostedPlugin plugin;
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();
    ASSERT_TRUE (plugin.prepare (sampleRate, 8192, 2));
    setEffectType (plugin, volumeType);

    for (int step = 0; step < 16; ++step)
    {
        // Even steps (Step01, Step03, …) are fully open and odd steps are closed.
        plugin.setNormalisedParameter (stepName (step, "Value"), step % 2 == 0 ? 1.0f : 0.0f);
        plugin.setNormalisedParameter (stepName (step, "Curve"), 0.0f);
    }

    // Parameters reach the kernel with the first block; the timeline starts
    // with the second one.
    plugin.playHead.transport.playing = false;
    // One stopped block carries the parameters in. Resetting the transport afterwards starts
    // playback at the beginning of the timeline for the next buffer.
    settle (plugin, blockSize);
    plugin.playHead.transport = HostTransport {};

    // 96000 samples is 16 steps × 6000: one 4/4 bar at 120 bpm, lasting 2 s. A sixteenth note is
    // 0.125 s.
    juce::AudioBuffer<float> ones (2, 96000);

    // A constant input of 1, so each output sample is the gain itself.
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (ones.getWritePointer (c), 1.0f, 96000);

    plugin.process (ones, blockSize);

    for (int step = 0; step < 16; ++step)
    {
        SCOPED_TRACE (step);
        const int start = step * 6000;
        const float open = step % 2 == 0 ? 1.0f : 0.0f;

        // The last sample before a boundary still carries the previous step's gain, which is the
        // opposite of this step's.
        if (step > 0)
            EXPECT_NEAR (ones.getSample (0, start - 1), 1.0f - open, 1.0e-3);

        // The first 2000 samples of each step are skipped to allow for the smoother's ramp; the
        // rest of channel 1 must hold the step's gain.
        for (int i = start + 2000; i < start + 6000; ++i)
            ASSERT_NEAR (ones.getSample (1, i), open, 1.0e-3) << i;
    }
}

TEST (EffectsEndToEnd, DryWetZeroIsBitExactForEveryEffect)
{
    // Every effect type, from 0 to 10.
    for (int effectType = 0; effectType < effectTypeCount; ++effectType)
    {
        SCOPED_TRACE (effectType);
        HostedPlugin plugin;
        // Step and secondary values away from zero and one, so every effect is doing something
        // before the mix is set to zero.
        setUp (plugin, effectType, 0.3f, 0.7f);
        setDryWet (plugin, 0.0f);
        settle (plugin, 4800);

        const auto input = HostedPlugin::makeSine (440.0, sampleRate, 12000, 2, 0.8f);
        auto output = input;
        plugin.process (output, 6000);

        for (int c = 0; c < 2; ++c)
            ASSERT_EQ (channelOf (output, c), channelOf (input, c));
    }
}

// A 6000-sample host block, which the processor cuts into 4096 + 1904, sounds
// exactly like host blocks of 4096 and 1904.
TEST (EffectsEndToEnd, LongBlockEqualsTwoShortOnes)
{
    const auto configure = [] (HostedPlugin& plugin)
    {
        ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();
        ASSERT_TRUE (plugin.prepare (sampleRate, 8192, 2));
        setEffectType (plugin, delayType);
        plugin.setNormalisedParameter ("SecondaryParameterOne", 0.7f);

        for (int step = 0; step < 16; ++step)
        {
            // step % 5 / 4 cycles through 0, 0.25, 0.5, 0.75 and 1. As curves over the 0 to 4
            // range, these are curves 0 to 4.
            plugin.setNormalisedParameter (stepName (step, "Value"), static_cast<float> (step % 5) / 4.0f);
            plugin.setNormalisedParameter (stepName (step, "Curve"), static_cast<float> (step % 5) / 4.0f);
        }
    };

    // 60000 samples is ten host blocks of 6000.
    const auto input = HostedPlugin::makeSine (330.0, sampleRate, 60000, 2);

    HostedPlugin whole;
    configure (whole);
    auto wholeOutput = input;
    whole.process (wholeOutput, 6000);

    HostedPlugin split;
    configure (split);
    auto splitOutput = input;

    for (int start = 0; start < 60000; start += 6000)
    {
        // These buffers point into splitOutput without copying it, so processBlock writes each
        // half in place.
        juce::AudioBuffer<float> first (splitOutput.getArrayOfWritePointers(), 2, start, 4096);
        split.processBlock (first);
        juce::AudioBuffer<float> second (splitOutput.getArrayOfWritePointers(), 2, start + 4096, 1904);
        split.processBlock (second);
    }

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 60000; ++i)
            ASSERT_NEAR (wholeOutput.getSample (c, i), splitOutput.getSample (c, i), 1.0e-6) << "channel " << c << " sample " << i;
}

TEST (EffectsEndToEnd, MonoProcessesItsOneChannel)
{
    HostedPlugin plugin;
    setUp (plugin, volumeType, 0.5f, 0.5f, 1);
    ASSERT_EQ (plugin->getTotalNumOutputChannels(), 1);

    const auto input = HostedPlugin::makeSine (1000.0, sampleRate, 9600, 1);
    auto output = input;
    plugin.process (output, blockSize);

    for (int i = 0; i < input.getNumSamples(); ++i)
        ASSERT_NEAR (output.getSample (0, i), input.getSample (0, i) * 0.125f, 1.0e-4) << i;
}
