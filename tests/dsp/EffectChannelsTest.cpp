#include "BiquadFilter.h"
#include "Crusher.h"
#include "Cutoff.h"
#include "Delay.h"
#include "FreqShifter.h"
#include "KernelRig.h"
#include "Pan.h"
#include "Pitch.h"
#include "RingModulator.h"
#include "Saturator.h"
#include "ToneAnalysis.h"
#include "Volume.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
using Channels = std::vector<std::vector<float>>;

const std::vector<std::function<std::unique_ptr<Effect>()>> effectMakers {
    []
    { return std::make_unique<Cutoff> (Cutoff::lowPass); },
    []
    { return std::make_unique<Cutoff> (Cutoff::highPass); },
    []
    { return std::make_unique<Cutoff> (Cutoff::bandPass); },
    []
    { return std::make_unique<Volume>(); },
    []
    { return std::make_unique<Pan>(); },
    []
    { return std::make_unique<Pitch>(); },
    []
    { return std::make_unique<FreqShifter>(); },
    []
    { return std::make_unique<RingModulator>(); },
    []
    { return std::make_unique<Saturator>(); },
    []
    { return std::make_unique<Crusher>(); },
    []
    { return std::make_unique<Delay>(); },
};

// Different material on the two channels, so a mixed-up channel shows.
Channels testSignal (size_t length)
{
    return { ToneAnalysis::sine (700.0, sampleRate, length, 0.5), ToneAnalysis::sine (1900.0, sampleRate, length, 0.3) };
}

// Runs the effect over the signal in blocks of odd sizes with sweeping
// controls, processing the channels together or one after the other.
void runSweep (Effect& effect, Channels& channels, bool together)
{
    seedRandom (11);
    std::vector<float> m (4096), one (4096), two (4096), three (4096);
    const float* inputs[Effect::numInputs] = { m.data(), one.data(), two.data(), three.data() };
    size_t start = 0;

    for (int n : { 512, 37, 1, 1000, 3, 2048, 400, 32, 32 })
    {
        for (size_t i = 0; i < static_cast<size_t> (n); ++i)
        {
            const double t = static_cast<double> (start + i) / 6500.0;
            m[i] = static_cast<float> (0.5 + 0.45 * std::sin (6.0 * t));
            one[i] = static_cast<float> (std::fmod (t, 1.0));
            two[i] = static_cast<float> (0.5 + 0.5 * std::cos (3.0 * t));
            three[i] = 0.6f;
        }

        effect.mapParameters (n, inputs);
        float* buffers[2] = { channels[0].data() + start, channels[1].data() + start };

        if (together)
            effect.processChannels (buffers, 2, n);
        else
            for (int c = 0; c < 2; ++c)
                effect.processChannel (buffers[c], n, c);

        start += static_cast<size_t> (n);
    }
}
} // namespace

// The kernel hands every effect all channels at once; that must give
// exactly what processing the channels one after the other gives.
TEST (EffectChannels, TogetherEqualsOneAfterAnother)
{
    for (size_t e = 0; e < effectMakers.size(); ++e)
    {
        auto together = effectMakers[e]();
        auto apart = effectMakers[e]();
        SCOPED_TRACE (std::string (together->getName()));
        together->prepare (2, sampleRate);
        apart->prepare (2, sampleRate);

        auto ours = testSignal (4465);
        auto theirs = ours;
        runSweep (*together, ours, true);
        runSweep (*apart, theirs, false);

        for (size_t c = 0; c < 2; ++c)
            for (size_t i = 0; i < ours[c].size(); ++i)
                ASSERT_EQ (ours[c][i], theirs[c][i]) << "channel " << c << " sample " << i;
    }
}

// An overflowing input poisons the memory for at most the sub-block it
// lands in; the filter then carries on from silence.
TEST (EffectChannels, CutoffRecoversFromOverflow)
{
    for (bool together : { false, true })
    {
        Cutoff effect (Cutoff::lowPass);
        effect.prepare (2, sampleRate);
        auto channels = testSignal (2048);
        channels[0][100] = std::numeric_limits<float>::infinity();
        channels[1][101] = std::numeric_limits<float>::quiet_NaN();

        std::vector<float> m (2048, 0.8f), one (2048, 1.0f), zero (2048, 0.0f);
        const float* inputs[Effect::numInputs] = { m.data(), one.data(), zero.data(), zero.data() };
        effect.mapParameters (2048, inputs);
        float* buffers[2] = { channels[0].data(), channels[1].data() };

        if (together)
            effect.processChannels (buffers, 2, 2048);
        else
            for (int c = 0; c < 2; ++c)
                effect.processChannel (buffers[c], 2048, c);

        for (size_t c = 0; c < 2; ++c)
            for (size_t i = 104; i < 2048; ++i)
                ASSERT_TRUE (std::isfinite (channels[c][i])) << "channel " << c << " sample " << i;
    }
}

// Fully wet, the kernel's output depends on the input only through the
// effect's sanitised copy (non-finite samples as silence, finite ones
// limited to +-1e6). Feeding the sanitised signal directly must therefore
// give the same output to the bit, for every effect.
TEST (EffectChannels, KernelSanitisesLikeTheReference)
{
    constexpr float limit = 1.0e6f;
    auto raw = testSignal (4096);

    for (size_t i = 0; i < raw[0].size(); i += 97)
    {
        raw[0][i] = (i / 97) % 3 == 0 ? 3.0e7f : -std::numeric_limits<float>::infinity();
        raw[1][i + 5] = (i / 97) % 2 == 0 ? std::numeric_limits<float>::quiet_NaN() : -2.0e9f;
    }

    auto sanitised = raw;

    for (auto& channel : sanitised)
        for (auto& x : channel)
            x = std::isfinite (x) ? std::min (std::max (x, -limit), limit) : 0.0f;

    for (int effectType = 0; effectType < VorlenSequencerDSPKernel::effectCount; ++effectType)
    {
        SCOPED_TRACE (effectType);
        Channels outputs[2] = { raw, sanitised };

        for (auto& output : outputs)
        {
            seedRandom (5);
            KernelRig rig (2, sampleRate);
            rig.set (KernelRig::List::EffectType, static_cast<float> (effectType));
            rig.set (KernelRig::List::DryWet, 100.0f);
            rig.setAllSteps (0.6f, 4);
            rig.settle (2048);
            rig.run (output, 512);
        }

        for (size_t c = 0; c < 2; ++c)
            for (size_t i = 0; i < raw[c].size(); ++i)
                ASSERT_TRUE (outputs[0][c][i] == outputs[1][c][i] || (std::isnan (outputs[0][c][i]) && std::isnan (outputs[1][c][i]))) << "channel " << c << " sample " << i;
    }
}

// A folded section (the frequency shifter runs its filters as such) must
// filter exactly as the general biquad filter with the same settings.
TEST (EffectChannels, FoldedSectionEqualsTheBiquadFilter)
{
    BiquadFilter reference (biquadLowPass);
    reference.prepare (1, sampleRate);
    reference.blockSize = workBufferSize;
    BiquadCoefficients coefficients;
    coefficients.sampleRate = static_cast<float> (sampleRate);
    designBiquad (coefficients, 100.0f, -3.0f, 0.0f, biquadLowPass);
    const auto section = foldBiquad (coefficients);
    BiquadSectionMemory memory;

    auto ours = ToneAnalysis::sine (37.0, sampleRate, 6000, 1.0);
    auto theirs = ours;
    BiquadFilterParameters parameters;
    parameters.frequency = BlockParameterValue::ofConstant (100.0f);
    parameters.resonance = BlockParameterValue::ofConstant (-3.0f);
    parameters.gain = BlockParameterValue::ofConstant (0.0f);
    int start = 0;

    for (int n : { 512, 1, 37, 4096, 32, 1322 })
    {
        runBiquadSection (ours.data() + start, n, section, memory);
        reference.process (theirs.data() + start, n, 0, parameters);
        start += n;
    }

    for (size_t i = 0; i < ours.size(); ++i)
        ASSERT_EQ (ours[i], theirs[i]) << "sample " << i;
}
