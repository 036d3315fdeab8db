/*
 * Unit tests for the individual effects and the DryWet mixer, using gtest. Most tests build a
 * prepared effect, run it over a short stereo or mono signal with runEffect, which calls
 * mapParameters once per block and then processChannel for each channel, and compare the result
 * with values derived by hand: exact gains, the analogue filter response, spectral peaks, echo
 * positions and quantisation levels. The helpers share the file-wide sample rate and block size.
 * Tests that need another rate or channel count prepare and drive the effect themselves, in the
 * same order: prepare, then mapParameters before processing each block.
 */
#include "BiquadFilter.h"
#include "Crusher.h"
#include "Cutoff.h"
#include "Delay.h"
#include "DryWet.h"
#include "FreqShifter.h"
#include "Pan.h"
#include "Pitch.h"
#include "RingModulator.h"
#include "Saturator.h"
#include "ToneAnalysis.h"
#include "Volume.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <functional>
#include <memory>
#include <vector>

namespace
{
// Every helper prepares its effects at this rate, so all sample positions and frequencies below
// assume 48 kHz unless a test prepares at another rate.
constexpr double sampleRate = 48000.0;
// The control buffers in runEffect hold exactly this many values, so no block passed to
// mapParameters may be longer.
constexpr int blockSize = 512;

// Four control values held constant for a whole run. Brace-initialising only the first members, as
// in { 0.2f }, leaves the rest at these defaults.
struct Controls
{
    float modulation = 0.0f;
    float one = 0.5f;
    float two = 0.0f;
    float three = 0.5f;
};

// Runs an effect over per-channel signals in blocks, with constant
// control signals, the way the kernel drives it.
void runEffect (Effect& effect, std::vector<std::vector<float>>& channels, const Controls& controls)
{
    // Each control signal is one constant repeated over a block; the effect reads only the first n
    // values because mapParameters is given n.
    std::vector<float> m (blockSize, controls.modulation), one (blockSize, controls.one), two (blockSize, controls.two), three (blockSize, controls.three);
    const float* inputs[Effect::numInputs] = { m.data(), one.data(), two.data(), three.data() };
    // All channels must be the same length as the first; the block loop uses that length for every
    // channel.
    const size_t length = channels.front().size();

    for (size_t start = 0; start < length; start += blockSize)
    {
        // The last block is shortened to what remains: 2048 samples give four full blocks, 4800
        // give nine blocks of 512 and one of 192.
        const int n = static_cast<int> (std::min<size_t> (blockSize, length - start));
        // Parameters are mapped once per block before any channel is processed, so every channel
        // of the block sees the same mapped values.
        effect.mapParameters (n, inputs);

        for (size_t c = 0; c < channels.size(); ++c)
            effect.processChannel (channels[c].data() + start, n, static_cast<int> (c));
    }
}

// Both channels carry the same tone at amplitude 0.5, so any difference between them in a test
// comes from the effect.
std::vector<std::vector<float>> stereoSine (double frequency, size_t length)
{
    const auto tone = ToneAnalysis::sine (frequency, sampleRate, length, 0.5);
    return { tone, tone };
}

// A unit impulse at sample 0 on both channels, so an echo shows up as a single non-zero sample at
// its delay.
std::vector<std::vector<float>> stereoImpulse (size_t length)
{
    std::vector<std::vector<float>> channels (2, std::vector<float> (length, 0.0f));
    channels[0][0] = 1.0f;
    channels[1][0] = 1.0f;
    return channels;
}

// Arguments are forwarded by value to the constructor; the effect is then prepared for two
// channels at 48 kHz.
template <typename EffectType, typename... Args>
std::unique_ptr<EffectType> makePrepared (Args... args)
{
    auto effect = std::make_unique<EffectType> (args...);
    effect->prepare (2, sampleRate);
    return effect;
}

// The order here is the order of the expected table in the names test, which pairs the two by
// index.
std::vector<std::unique_ptr<Effect>> makeAllEffects()
{
    std::vector<std::unique_ptr<Effect>> effects;
    effects.push_back (makePrepared<Cutoff> (Cutoff::lowPass));
    effects.push_back (makePrepared<Cutoff> (Cutoff::highPass));
    effects.push_back (makePrepared<Cutoff> (Cutoff::bandPass));
    effects.push_back (makePrepared<Volume>());
    effects.push_back (makePrepared<Pan>());
    effects.push_back (makePrepared<Pitch>());
    effects.push_back (makePrepared<FreqShifter>());
    effects.push_back (makePrepared<RingModulator>());
    effects.push_back (makePrepared<Saturator>());
    effects.push_back (makePrepared<Crusher>());
    effects.push_back (makePrepared<Delay>());
    return effects;
}
} // namespace

TEST (Effects, NamesNeutralValuesAndSmoothingMatchTheirType)
{
    struct Expected
    {
        const char* name;
        float neutral;
        bool smoothing;
        float smoothingFrequency;
    };

    // Eleven entries, one per effect from makeAllEffects, in the same order; the delay is the only
    // one with a smoothing frequency other than 100 Hz.
    const std::array<Expected, 11> expected { { { "Low Pass", 1.0f, true, 100.0f },
                                                { "High Pass", 0.0f, true, 100.0f },
                                                { "Band Pass", 1.0f, true, 100.0f },
                                                { "Volume", 1.0f, true, 100.0f },
                                                { "Pan", 0.5f, true, 100.0f },
                                                { "Pitch", 0.5f, false, 100.0f },
                                                { "Frequency Shifter", 0.5f, false, 100.0f },
                                                { "Ring Modulator", 0.0f, false, 100.0f },
                                                { "Warmth", 0.0f, false, 100.0f },
                                                { "Crusher", 1.0f, false, 100.0f },
                                                { "Delay", 0.0f, true, 28.0f } } };

    const auto effects = makeAllEffects();

    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE (expected[i].name);
        EXPECT_EQ (effects[i]->getName(), expected[i].name);
        EXPECT_EQ (effects[i]->getNeutralValue(), expected[i].neutral);
        EXPECT_EQ (effects[i]->needsModulationSmoothing(), expected[i].smoothing);
        EXPECT_EQ (effects[i]->getModulationSmoothingFrequency(), expected[i].smoothingFrequency);
    }
}

// Gains that follow from the mapping formulas exactly.
TEST (Effects, VolumeAndPanApplyTheirGains)
{
    struct Case
    {
        const char* label;
        bool pan;
        float modulation;
        float leftGain;
        float rightGain;
    };

    // The volume case 0.5 to 0.125 equals 0.5 cubed. The pan cases give channel 0 full gain at 0,
    // 0.25 and 0.5, with channel 1 at 0, 0.5 and 1 respectively.
    const Case cases[] = {
        { "volume 0.5 -> 0.125", false, 0.5f, 0.125f, 0.125f },
        { "volume 1 -> unity", false, 1.0f, 1.0f, 1.0f },
        { "volume 0 -> silence", false, 0.0f, 0.0f, 0.0f },
        { "pan 0 silences channel 1", true, 0.0f, 1.0f, 0.0f },
        { "pan 1 silences channel 0", true, 1.0f, 0.0f, 1.0f },
        { "pan 0.5 is centred", true, 0.5f, 1.0f, 1.0f },
        { "pan 0.25 halves channel 1", true, 0.25f, 1.0f, 0.5f },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.label);
        std::unique_ptr<Effect> effect;

        if (testCase.pan)
            effect = makePrepared<Pan>();
        else
            effect = makePrepared<Volume>();

        auto channels = stereoSine (1000.0, 2048);
        const auto original = channels;
        // Only modulation is set; One stays at its default 0.5.
        runEffect (*effect, channels, { testCase.modulation });

        for (size_t i = 0; i < original[0].size(); ++i)
        {
            // ASSERT_FLOAT_EQ allows a few units in the last place, so the gain must be applied as
            // a plain multiply.
            ASSERT_FLOAT_EQ (channels[0][i], original[0][i] * testCase.leftGain);
            ASSERT_FLOAT_EQ (channels[1][i], original[1][i] * testCase.rightGain);
        }
    }
}

// Level of a 1 kHz tone after each filter mode at the ends of its sweep
// (18.35 Hz and about 18.8 kHz), resonance 0 dB: a second-order response
// gives about 40 dB per decade beyond the cutoff.
TEST (Effects, CutoffSweepsFromBottomToTop)
{
    struct Case
    {
        const char* label;
        Cutoff::Mode mode;
        float modulation;
        double lowestDb;
        double highestDb;
    };

    const Case cases[] = {
        { "low-pass at 0 removes 1 kHz", Cutoff::lowPass, 0.0f, -200.0, -60.0 },
        { "low-pass at 1 passes 1 kHz", Cutoff::lowPass, 1.0f, -0.1, 0.1 },
        { "high-pass at 0 passes 1 kHz", Cutoff::highPass, 0.0f, -0.1, 0.1 },
        { "high-pass at 1 removes 1 kHz", Cutoff::highPass, 1.0f, -200.0, -45.0 },
        { "band-pass at 0 removes 1 kHz", Cutoff::bandPass, 0.0f, -200.0, -30.0 },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.label);
        auto effect = makePrepared<Cutoff> (testCase.mode);
        auto channels = stereoSine (1000.0, 48000);
        // One = 0.5 is the 0 dB resonance: by the formula in the next test, 10^((24 * 0.5 - 12) /
        // 20) gives q = 1.
        runEffect (*effect, channels, { testCase.modulation, 0.5f });

        // Skip the first quarter second: the filter's own transient.
        const size_t settled = 12000;
        // The reference is the RMS of the 0.5 input sine, 0.5 / sqrt(2), about 0.354, so a gain of
        // 1 means the tone passed unchanged.
        const double gain = ToneAnalysis::rms (channels[1].data() + settled, channels[1].size() - settled) / (0.5 / std::sqrt (2.0));
        const double gainDb = ToneAnalysis::decibels (gain);
        EXPECT_GE (gainDb, testCase.lowestDb);
        EXPECT_LE (gainDb, testCase.highestDb);
    }
}

// A held cutoff responds exactly as the biquad design of its frequency and
// resonance: the bilinear transform of the analogue prototype, evaluated in
// double precision at the warped frequency the design uses. Five tones on
// exact bins of a half-second window are measured after the filter has
// settled, for every mode, across the sweep and the resonance range, at
// two sample rates; levels above -60 dB must match within 0.01 dB.
TEST (Effects, CutoffHeldRespondsAsTheBiquadDesign)
{
    // Every probe is an even number of hertz, so each completes a whole number of periods in the
    // half-second window and lands on an exact bin.
    const double probes[] = { 56.0, 440.0, 1000.0, 5000.0, 12000.0 };

    for (double rate : { 44100.0, 96000.0 })
    {
        // The filter settles for 1.5 s and is measured over the following 0.5 s: at 44.1 kHz that
        // is 66150 samples of settling and a 22050-sample window.
        const auto settle = static_cast<size_t> (rate * 1.5);
        const auto window = static_cast<size_t> (rate * 0.5);
        // The five tones at amplitude 0.1 each are summed into one input, so a single run measures
        // all probes.
        std::vector<float> input (settle + window, 0.0f);

        for (double f : probes)
        {
            const auto tone = ToneAnalysis::sine (f, rate, input.size(), 0.1);

            for (size_t i = 0; i < input.size(); ++i)
                input[i] += tone[i];
        }

        for (auto mode : { Cutoff::lowPass, Cutoff::highPass, Cutoff::bandPass })
            for (float m : { 0.0f, 0.3f, 0.55f, 0.8f, 1.0f })
                for (float one : { 0.0f, 0.5f, 1.0f })
                {
                    Cutoff effect (mode);
                    effect.prepare (1, rate);
                    std::vector<std::vector<float>> channels { input };
                    // One carries the resonance; the second and third controls are held at zero.
                    std::vector<float> modulation (blockSize, m), resonance (blockSize, one), zero (blockSize, 0.0f);
                    const float* inputs[Effect::numInputs] = { modulation.data(), resonance.data(), zero.data(), zero.data() };

                    for (size_t start = 0; start < input.size(); start += blockSize)
                    {
                        const int n = static_cast<int> (std::min<size_t> (blockSize, input.size() - start));
                        effect.mapParameters (n, inputs);
                        effect.processChannel (channels[0].data() + start, n, 0);
                    }

                    // The modulation maps linearly to a note number, converted to hertz in place:
                    // note 14 at m = 0 is 18.35 Hz, note 134 at m = 1 is about 18.8 kHz.
                    float frequency = 120.0f * m + 14.0f;
                    noteToFrequencyBuffer (&frequency, 1);
                    // The request is clamped to 18 Hz and rate / 2.1; at 44.1 kHz that ceiling is
                    // 21 kHz, above the sweep top, so the clamp only matters at lower rates.
                    frequency = std::min (std::max (frequency, 18.0f), static_cast<float> (rate / 2.1));
                    // The argument is rounded to float before the tangent, so the expected warp
                    // carries the same rounding as a single-precision design.
                    const double warped = std::tan (static_cast<float> (static_cast<double> (frequency) * ToneAnalysis::pi / static_cast<double> (static_cast<float> (rate))));
                    // Resonance spans -12 to +12 dB: One = 0 gives q of about 0.251, One = 1 about
                    // 3.98.
                    const double q = std::pow (10.0, (24.0 * one - 12.0) / 20.0);

                    for (double f : probes)
                    {
                        SCOPED_TRACE (std::to_string (rate) + " Hz, mode " + std::to_string (static_cast<int> (mode)) + ", m " + std::to_string (m) + ", One " + std::to_string (one) + ", tone " + std::to_string (f));
                        // The probe's prewarped frequency divided by the cutoff's prewarped
                        // frequency. Evaluating the analogue prototype there gives the bilinear
                        // transform's digital response exactly.
                        const std::complex<double> s (0.0, std::tan (ToneAnalysis::pi * f / rate) / warped);
                        const auto poles = s * s + s / q + 1.0;
                        // Second-order low-pass, high-pass and band-pass prototypes; the band-pass
                        // numerator s / q gives it unity gain at the cutoff.
                        const auto response = mode == Cutoff::lowPass ? 1.0 / poles : (mode == Cutoff::highPass ? s * s / poles : (s / q) / poles);
                        const double expectedDb = ToneAnalysis::decibels (std::abs (response));

                        // The exact bin of a whole number of periods.
                        std::complex<double> sum;

                        // The phase is taken from the absolute sample index, so the sum measures
                        // the tone's amplitude whatever its starting phase.
                        for (size_t i = 0; i < window; ++i)
                            sum += static_cast<double> (channels[0][settle + i]) * std::polar (1.0, -2.0 * ToneAnalysis::pi * f * static_cast<double> (settle + i) / rate);

                        // Twice the mean magnitude recovers the sine's amplitude, and dividing by
                        // the 0.1 input amplitude turns it into a gain.
                        const double measuredDb = ToneAnalysis::decibels (2.0 * std::abs (sum) / static_cast<double> (window) / 0.1);

                        if (expectedDb > -60.0)
                            EXPECT_NEAR (measuredDb, expectedDb, 0.01);
                    }
                }
    }
}

TEST (Effects, CutoffIsLimitedBelowNyquist)
{
    // At 32 kHz the top of the sweep (18.8 kHz) lies above Nyquist; the
    // request is limited to 32000 / 2.1 and the filter stays stable.
    Cutoff effect (Cutoff::lowPass);
    // 32000 / 2.1 is about 15.2 kHz, so the 1 kHz tone still passes.
    effect.prepare (1, 32000.0);
    std::vector<std::vector<float>> channels { ToneAnalysis::sine (1000.0, 32000.0, 32000, 0.5) };
    runEffect (effect, channels, { 1.0f, 1.0f });

    for (float x : channels[0])
        ASSERT_TRUE (std::isfinite (x));

    // The second half second is measured; a passed tone keeps the input RMS of about 0.354, within
    // 0.02.
    EXPECT_NEAR (ToneAnalysis::rms (channels[0].data() + 16000, 16000), 0.5 / std::sqrt (2.0), 0.02);
}

// Pitch at 1 is +12 semitones, the frequency shifter at 1 shifts by
// 1000 Hz; the ring modulator at m = 0.01^(1/3) (100 Hz) splits 1 kHz into
// 900 and 1100 Hz. Peaks are searched with 1 Hz resolution over 1 s.
TEST (Effects, PitchAndFrequencyEffectsMoveTheTone)
{
    struct Case
    {
        const char* label;
        std::function<std::unique_ptr<Effect>()> make;
        double inputHz;
        Controls controls;
        double expectedHz;
        double searchLow, searchHigh;
    };

    // The two ring-modulator cases use the same settings but search on either side of 1 kHz, so
    // each finds one sideband.
    const Case cases[] = {
        { "pitch +12 moves 440 to 880", []
          { return makePrepared<Pitch>(); },
          440.0,
          { 1.0f, 85.0f / 185.0f },
          880.0,
          500.0,
          1200.0 },
        { "pitch -12 moves 880 to 440", []
          { return makePrepared<Pitch>(); },
          880.0,
          { 0.0f, 85.0f / 185.0f },
          440.0,
          300.0,
          800.0 },
        { "shifter at 1 moves 1 kHz to 2 kHz", []
          { return makePrepared<FreqShifter>(); },
          1000.0,
          { 1.0f, 0.5f },
          2000.0,
          1200.0,
          3000.0 },
        { "ring modulator at 100 Hz gives 1100", []
          { return makePrepared<RingModulator>(); },
          1000.0,
          { std::cbrt (0.01f), 0.5f },
          1100.0,
          1050.0,
          1500.0 },
        { "ring modulator at 100 Hz gives 900", []
          { return makePrepared<RingModulator>(); },
          1000.0,
          { std::cbrt (0.01f), 0.5f },
          900.0,
          500.0,
          950.0 },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.label);
        auto effect = testCase.make();
        // Two seconds of tone; the second second is analysed, and 48000 samples at 48 kHz give the
        // 1 Hz search resolution.
        auto channels = stereoSine (testCase.inputHz, 96000);
        runEffect (*effect, channels, testCase.controls);

        const float* settled = channels[0].data() + 48000;
        const double peak = ToneAnalysis::peakFrequency (settled, 48000, sampleRate, testCase.searchLow, testCase.searchHigh, 1.0);
        EXPECT_NEAR (peak, testCase.expectedHz, 2.0);

        // The input tone itself is gone (at least 20 dB below the new one).
        const double moved = ToneAnalysis::magnitudeAt (settled, 48000, testCase.expectedHz, sampleRate);
        const double original = ToneAnalysis::magnitudeAt (settled, 48000, testCase.inputHz, sampleRate);
        // A ratio below -20 dB means the input frequency carries less than a tenth of the
        // amplitude of the moved tone.
        EXPECT_LT (ToneAnalysis::decibels (original / moved), -20.0);
    }
}

TEST (Effects, NeutralPitchAndShiftLeaveTheFrequency)
{
    for (bool shifter : { false, true })
    {
        SCOPED_TRACE (shifter ? "frequency shifter" : "pitch");
        std::unique_ptr<Effect> effect;

        if (shifter)
            effect = makePrepared<FreqShifter>();
        else
            effect = makePrepared<Pitch>();

        auto channels = stereoSine (1000.0, 96000);
        // The neutral value is 0.5 for both effects, per the names test.
        runEffect (*effect, channels, { effect->getNeutralValue(), 0.5f });
        const double peak = ToneAnalysis::peakFrequency (channels[0].data() + 48000, 48000, sampleRate, 500.0, 1500.0, 1.0);
        EXPECT_NEAR (peak, 1000.0, 1.0);
    }
}

TEST (Effects, SaturatorFollowsNormalisedTanh)
{
    // m = 0.2, One = 0: drive k = 10 * 0.2 + 0.5 = 2.5, pre-gain 1.
    auto effect = makePrepared<Saturator>();
    // Ten periods of a 100 Hz tone at amplitude 0.5, compared sample by sample.
    auto channels = stereoSine (100.0, 4800);
    const auto original = channels;
    runEffect (*effect, channels, { 0.2f, 0.0f });

    for (size_t i = 0; i < original[0].size(); ++i)
    {
        // Dividing by tanh(2.5) normalises the curve so that an input of 1 would reach 0.3.
        const double expected = 0.3 * std::tanh (2.5 * original[0][i]) / std::tanh (2.5);
        ASSERT_NEAR (channels[0][i], expected, 1.0e-6);
    }
}

TEST (Effects, CrusherBypassesAtFullRateAndDepthAndHoldsOtherwise)
{
    auto effect = makePrepared<Crusher>();
    auto channels = stereoSine (1000.0, 4096);
    const auto original = channels;

    // At full rate and depth the output must equal the input bit for bit.
    runEffect (*effect, channels, { 1.0f, 1.0f });
    EXPECT_EQ (channels, original);

    // m = 0.5: rate 0.5 holds each value for 33 samples; One = 1: 16 bits.
    runEffect (*effect, channels, { 0.5f, 1.0f });

    // Runs of 33 from sample 0 are checked up to 4092; the last four samples are left out because
    // they do not fill a run.
    for (size_t start = 0; start + 33 <= 4096; start += 33)
        for (size_t i = start; i < start + 33; ++i)
            ASSERT_EQ (channels[0][i], channels[0][start]);

    // One = 1/15: 2 bits, levels at multiples of 0.5 (truncated toward 0).
    channels = original;
    // Reset clears the hold state from the previous run, so the 2-bit run starts holding from
    // sample 0 again.
    effect->reset();
    runEffect (*effect, channels, { 1.0f, 1.0f / 15.0f });

    // With amplitude 0.5, 2x lies within -1 to 1, so truncation leaves 0 except at the peaks: an
    // input of 0.3 becomes trunc(0.6) / 2 = 0.
    for (size_t i = 0; i < original[0].size(); ++i)
        ASSERT_EQ (channels[0][i], std::trunc (2.0f * original[0][i]) / 2.0f);
}

// The delay's echo comes d + 65 samples after the input (cubic read, d the
// delay in samples): 2 ms at 48 kHz is 96 samples, so 161. Tolerance 1e-4:
// 0.002 s in single precision is a hair above 96 samples, which the cubic
// interpolation turns into a few 1e-6 around the echo.
TEST (Effects, DelayEchoesWhereTheLinePutsThem)
{
    struct Echo
    {
        size_t position;
        float left;
        float right;
    };

    struct Case
    {
        const char* label;
        Controls controls;
        std::vector<Echo> echoes;
    };

    // One = 1 gives feedback 0.92 and m = 1 gives 50 ms, which is 2400 samples plus 65, hence
    // 2465. At the third control 1 the echoes alternate sides; at 0.5 each side gets half, so the
    // third echo is 0.92 * 0.5 = 0.46.
    const Case cases[] = {
        { "single echo without feedback", { 0.0f, 0.0f, 0.0f, 0.5f }, { { 161, 1.0f, 1.0f } } },
        { "feedback 0.92 repeats", { 0.0f, 1.0f, 0.0f, 0.5f }, { { 161, 1.0f, 1.0f }, { 322, 0.92f, 0.92f }, { 483, 0.92f * 0.92f, 0.92f * 0.92f } } },
        { "50 ms at m = 1", { 1.0f, 0.0f, 0.0f, 0.5f }, { { 2465, 1.0f, 1.0f } } },
        { "ping-pong alternates", { 0.0f, 1.0f, 1.0f, 1.0f }, { { 161, 1.0f, 0.0f }, { 322, 0.0f, 1.0f }, { 483, 0.92f, 0.0f }, { 644, 0.0f, 0.92f } } },
        { "ping-pong centred", { 0.0f, 1.0f, 1.0f, 0.5f }, { { 161, 0.5f, 0.5f }, { 322, 0.5f, 0.5f }, { 483, 0.46f, 0.46f } } },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.label);
        auto effect = makePrepared<Delay>();
        auto channels = stereoImpulse (4096);
        runEffect (*effect, channels, testCase.controls);

        // Sample 0 is expected to be silent: the output holds only the echoes, not the input
        // impulse.
        std::vector<std::vector<float>> expected (2, std::vector<float> (4096, 0.0f));

        for (const auto& echo : testCase.echoes)
        {
            expected[0][echo.position] = echo.left;
            expected[1][echo.position] = echo.right;
        }

        // Checking stops 100 samples after the last listed echo; later repeats are not part of the
        // expectation.
        const size_t checked = testCase.echoes.back().position + 100;

        for (size_t c = 0; c < 2; ++c)
            for (size_t i = 0; i < checked; ++i)
                ASSERT_NEAR (channels[c][i], expected[c][i], 1.0e-4) << "channel " << c << " sample " << i;
    }
}

// What reset keeps and what it clears: the left effect is silenced where it
// holds audio (delay lines), filter memories run on.
TEST (Effects, ResetSilencesDelaysButKeepsFilterMemory)
{
    auto delay = makePrepared<Delay>();
    auto channels = stereoImpulse (100);
    // One = 1 turns feedback on, so without the reset the impulse would keep recirculating into
    // the silent run.
    runEffect (*delay, channels, { 0.0f, 1.0f });
    delay->reset();

    std::vector<std::vector<float>> silence (2, std::vector<float> (4096, 0.0f));
    runEffect (*delay, silence, { 0.0f, 1.0f });

    for (const auto& channel : silence)
        for (float x : channel)
            ASSERT_EQ (x, 0.0f);

    auto pitch = makePrepared<Pitch>();
    auto tone = stereoSine (440.0, 4096);
    // Pitch is run at its neutral value over a tone, then reset; from silent input afterwards it
    // must give exact zeros.
    runEffect (*pitch, tone, { 0.5f, 0.5f });
    pitch->reset();
    std::vector<std::vector<float>> after (2, std::vector<float> (4096, 0.0f));
    runEffect (*pitch, after, { 0.5f, 0.5f });
    EXPECT_EQ (ToneAnalysis::rms (after[0].data(), 4096), 0.0);

    // A low-pass keeps ringing from its memory after reset.
    auto lowPass = makePrepared<Cutoff> (Cutoff::lowPass);
    auto dc = std::vector<std::vector<float>> (2, std::vector<float> (4096, 1.0f));
    // 4096 samples of DC fill the low-pass memory with a value near 1.
    runEffect (*lowPass, dc, { 0.5f, 0.5f });
    lowPass->reset();
    std::vector<std::vector<float>> next (2, std::vector<float> (4, 0.0f));
    runEffect (*lowPass, next, { 0.5f, 0.5f });
    // The first output after reset, with zero input, still comes from the filter memory; above 0.5
    // shows the memory was kept.
    EXPECT_GT (std::abs (next[0][0]), 0.5f);
}

TEST (DryWet, MixesLinearlyAndExactlyAtTheEnds)
{
    KavronDSP::DryWet dryWet;
    dryWet.setEqualGain (false);
    dryWet.prepare (2, sampleRate);

    const auto dry = ToneAnalysis::sine (1000.0, sampleRate, 1024, 0.7);
    const auto wet = ToneAnalysis::sine (333.0, sampleRate, 1024, 0.4);
    std::vector<float> out (1024);

    struct Case
    {
        float mixPercent;
        double dryGain, wetGain;
    };

    // The mix is given in percent and limited to 0 to 100: 150 acts as fully wet and -10 as fully
    // dry.
    for (const auto& testCase : { Case { 0.0f, 1.0, 0.0 }, Case { 50.0f, 0.5, 0.5 }, Case { 100.0f, 0.0, 1.0 }, Case { 150.0f, 0.0, 1.0 }, Case { -10.0f, 1.0, 0.0 } })
    {
        SCOPED_TRACE (testCase.mixPercent);
        const std::vector<float> mix (1024, testCase.mixPercent);
        dryWet.process (dry.data(), wet.data(), out.data(), 1024, mix.data());

        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_NEAR (out[i], testCase.dryGain * dry[i] + testCase.wetGain * wet[i], 1.0e-7);
    }

    // Fully dry is a bit-exact copy, even in place (out aliasing dry).
    auto inPlace = dry;
    const std::vector<float> none (1024, 0.0f);
    // Mix 0 with the output buffer aliasing the dry input must leave the dry signal unchanged.
    dryWet.process (inPlace.data(), wet.data(), inPlace.data(), 1024, none.data());
    EXPECT_EQ (inPlace, dry);
}

TEST (DryWet, EqualGainKeepsBothAtUnityInTheMiddle)
{
    // No call to setEqualGain here, so this checks the mixer's default equal-gain mode.
    KavronDSP::DryWet dryWet;
    const std::vector<float> dry (16, 1.0f), wet (16, 2.0f);
    std::vector<float> out (16);

    // mix 0.25: wet gain 0.5^1.5, dry gain 1; mix 0.5: both 1.
    const std::vector<float> quarter (16, 25.0f), half (16, 50.0f);
    dryWet.process (dry.data(), wet.data(), out.data(), 16, quarter.data());
    // Dry 1 at gain 1 plus wet 2 at gain 0.5^1.5, about 0.354, gives about 1.707.
    EXPECT_NEAR (out[0], 1.0 + 2.0 * std::pow (0.5, 1.5), 1.0e-6);
    dryWet.process (dry.data(), wet.data(), out.data(), 16, half.data());
    // At 50 % both gains are 1, so 1 + 2 = 3.
    EXPECT_NEAR (out[0], 3.0, 1.0e-6);
}
