#include "BiquadFilter.h"
#include "BiquadDesign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <vector>

namespace
{
using Complex = std::complex<double>;

constexpr double pi = 3.14159265358979323846;
constexpr double sampleRate = 44100.0;

// |H(e^jw)| of the designed section, evaluated in double precision.
double digitalMagnitude (const BiquadCoefficients& c, double frequency)
{
    const Complex z1 = std::polar (1.0, -2.0 * pi * frequency / c.sampleRate);
    const Complex z2 = z1 * z1;
    const Complex numerator = double (c.b0) + double (c.b1) * z1 + double (c.b2) * z2;
    const Complex denominator = 1.0 + double (c.a1) * z1 + double (c.a2) * z2;
    return std::abs (numerator / denominator);
}

// The analogue prototype of each type, normalised to a corner at s = j,
// seen through the bilinear transform: digital frequency f lands on
// Omega = tan (pi f / fs) / tan (pi f0 / fs).
double analogueMagnitude (int type, double f0, double resonanceDb, double gainDb, double frequency)
{
    const double omega = std::tan (pi * frequency / sampleRate) / std::tan (pi * f0 / sampleRate);
    const Complex s (0.0, omega);
    const Complex s2 = s * s;
    const double Q = std::pow (10.0, resonanceDb / 20.0);
    const double V = std::pow (10.0, std::abs (type == biquadPeak ? gainDb : resonanceDb) / 20.0);
    const Complex poles = s2 + s / Q + 1.0;
    const Complex butterworth = s2 + std::sqrt (2.0) * s + 1.0;

    switch (type)
    {
        case biquadLowPass:
            return std::abs (1.0 / poles);
        case biquadHighPass:
            return std::abs (s2 / poles);
        case biquadBandPass:
            return std::abs ((s / Q) / poles);
        case biquadNotch:
            return std::abs ((s2 + 1.0) / poles);
        case biquadPeak:
        {
            const Complex boosted = s2 + s * V / Q + 1.0;
            return gainDb >= 0.0 ? std::abs (boosted / poles) : std::abs (poles / boosted);
        }
        case biquadLowShelf:
        {
            const Complex shelf = s2 + std::sqrt (2.0 * V) * s + V;
            return resonanceDb >= 0.0 ? std::abs (shelf / butterworth) : std::abs (butterworth / shelf);
        }
        case biquadHighShelf:
        {
            const Complex shelf = V * s2 + std::sqrt (2.0 * V) * s + 1.0;
            return resonanceDb >= 0.0 ? std::abs (shelf / butterworth) : std::abs (butterworth / shelf);
        }
        case biquadAllPass:
            return std::abs ((s2 - s / Q + 1.0) / poles);
        default:
            return 0.0;
    }
}

struct DesignCase
{
    int type;
    float frequency, resonanceDb, gainDb;
};

BiquadCoefficients designed (const DesignCase& d, float rate = float (sampleRate))
{
    BiquadCoefficients c;
    c.sampleRate = rate;
    designBiquad (c, d.frequency, d.resonanceDb, d.gainDb, d.type);
    return c;
}

// A transposed direct form II section in double precision whose memory
// survives coefficient changes, as the filter's must.
struct ReferenceSection
{
    double s1 = 0.0, s2 = 0.0;

    double process (const BiquadCoefficients& c, double x)
    {
        const double y = c.b0 * x + s1;
        s1 = c.b1 * x - c.a1 * y + s2;
        s2 = c.b2 * x - c.a2 * y;
        return y;
    }
};

std::vector<float> sine (double frequency, int n, double amplitude = 1.0)
{
    std::vector<float> x ((size_t) n);
    for (int i = 0; i < n; ++i)
        x[(size_t) i] = float (amplitude * std::sin (2.0 * pi * frequency * i / sampleRate));
    return x;
}
} // namespace

// Every type against its analogue prototype over the band, 1 kHz and 5 kHz
// corners, boosts and cuts. Single-precision taps keep the response within
// 0.01 dB of the double-precision reference wherever it is above -60 dB.
TEST (BiquadDesign, MatchesAnalogueResponseOfEveryType)
{
    const DesignCase cases[] = {
        { biquadLowPass, 1000.0f, 0.0f, 0.0f },
        { biquadLowPass, 5000.0f, 12.0f, 0.0f },
        { biquadHighPass, 1000.0f, -3.0f, 0.0f },
        { biquadHighPass, 5000.0f, 6.0f, 0.0f },
        { biquadBandPass, 1000.0f, 6.0f, 0.0f },
        { biquadNotch, 1000.0f, 0.0f, 0.0f },
        { biquadPeak, 1000.0f, 0.0f, 9.0f },
        { biquadPeak, 5000.0f, 3.0f, -9.0f },
        { biquadLowShelf, 1000.0f, 6.0f, 0.0f },
        { biquadLowShelf, 1000.0f, -6.0f, 0.0f },
        { biquadHighShelf, 5000.0f, 12.0f, 0.0f },
        { biquadHighShelf, 5000.0f, -12.0f, 0.0f },
        { biquadAllPass, 1000.0f, 0.0f, 0.0f },
    };
    const double probes[] = { 50.0, 300.0, 1000.0, 2500.0, 5000.0, 12000.0, 20000.0 };

    for (const auto& d : cases)
    {
        const auto c = designed (d);

        for (double f : probes)
        {
            const double expected = analogueMagnitude (d.type, d.frequency, d.resonanceDb, d.gainDb, f);
            if (expected < 1.0e-3)
                continue;

            const double errorDb = 20.0 * std::log10 (digitalMagnitude (c, f) / expected);
            EXPECT_NEAR (errorDb, 0.0, 0.01) << "type " << d.type << " f0 " << d.frequency << " at " << f << " Hz";
        }
    }
}

// At the corner the low-pass has |H| = Q = 10^(r / 20): 0 dB resonance
// gives 1, and -3 dB gives Q = 0.708 (close to Butterworth, 0.7071), so the
// corner sits at -3.0 dB. DC passes with gain 1 (b0 + b1 + b2 = 1 + a1 + a2).
TEST (BiquadDesign, LowPassCornerAndDcGain)
{
    const struct
    {
        float resonanceDb;
        double cornerGain;
    } cases[] = { { 0.0f, 1.0 }, { -3.0f, 0.70795 }, { 12.0f, 3.98107 } };

    for (const auto& k : cases)
    {
        const auto c = designed ({ biquadLowPass, 1000.0f, k.resonanceDb, 0.0f });
        EXPECT_NEAR (digitalMagnitude (c, 1000.0), k.cornerGain, 1.0e-4 * k.cornerGain) << k.resonanceDb;
        EXPECT_NEAR (digitalMagnitude (c, 0.0), 1.0, 1.0e-5);
        EXPECT_NEAR (c.b0 + c.b1 + c.b2, 1.0f + c.a1 + c.a2, 1.0e-6f);
    }
}

TEST (BiquadDesign, UnknownTypeLeavesCoefficientsUnchanged)
{
    auto c = designed ({ biquadHighPass, 800.0f, 0.0f, 0.0f });
    const auto before = c;

    for (int type : { -1, 8, 100 })
    {
        designBiquad (c, 2000.0f, 3.0f, 3.0f, type);
        EXPECT_EQ (c.b0, before.b0);
        EXPECT_EQ (c.a1, before.a1);
        EXPECT_EQ (c.a2, before.a2);
    }
}

// A peak with 0 dB gain has V = 1: numerator equals denominator.
TEST (BiquadFilter, PeakWithZeroGainPassesThrough)
{
    BiquadFilter filter (biquadPeak);
    filter.prepare (1, sampleRate);

    auto x = sine (1234.0, 2048);
    for (size_t i = 0; i < x.size(); i += 7)
        x[i] += 0.5f; // clicks, so that every band is exercised

    auto y = x;
    filter.process (y.data(), int (y.size()), 0, { BlockParameterValue::ofConstant (2000.0f), BlockParameterValue::ofConstant (6.0f), BlockParameterValue::ofConstant (0.0f) });

    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_NEAR (y[i], x[i], 1.0e-5f) << i;
}

// The frequency changes every 64-sample block (and every 4 samples when it
// follows buffers): the output must equal a section whose memory is carried
// across every redesign (within 5e-5, single against double precision), and
// stay as smooth as the signal itself.
TEST (BiquadFilter, FollowsChangingFrequencyWithoutResettingItsMemory)
{
    for (bool perSample : { false, true })
    {
        BiquadFilter filter (biquadLowPass);
        filter.prepare (2, sampleRate);
        filter.blockSize = 4;

        const int blockLength = 64;
        const int blocks = 160;
        const auto input = sine (150.0, blockLength * blocks);
        // A triangle between 500 Hz and 2.5 kHz, 50 Hz per block.
        const auto sweep = [] (int block)
        { return 500.0f + 50.0f * float (std::abs ((block % 80) - 40)); };
        std::vector<float> frequencies ((size_t) blockLength), resonances ((size_t) blockLength, -3.0f);

        ReferenceSection reference;
        BiquadCoefficients c;
        c.sampleRate = float (sampleRate);
        double worstError = 0.0, largestStep = 0.0;
        float previous = 0.0f;

        for (int b = 0; b < blocks; ++b)
        {
            for (int i = 0; i < blockLength; ++i)
                frequencies[(size_t) i] = sweep (b) + (perSample ? (sweep (b + 1) - sweep (b)) * float (i) / blockLength : 0.0f);

            std::vector<float> block (input.begin() + b * blockLength, input.begin() + (b + 1) * blockLength);
            const BiquadFilterParameters parameters {
                perSample ? BlockParameterValue::ofBuffer (frequencies.data()) : BlockParameterValue::ofConstant (frequencies[0]),
                perSample ? BlockParameterValue::ofBuffer (resonances.data()) : BlockParameterValue::ofConstant (-3.0f),
                BlockParameterValue::ofConstant (0.0f)
            };
            filter.process (block.data(), blockLength, 1, parameters);

            for (int i = 0; i < blockLength; ++i)
            {
                if (i % (perSample ? 4 : blockLength) == 0)
                    designBiquad (c, frequencies[(size_t) i], -3.0f, 0.0f, biquadLowPass);

                const double expected = reference.process (c, input[(size_t) (b * blockLength + i)]);
                worstError = std::max (worstError, std::abs (expected - block[(size_t) i]));
                largestStep = std::max (largestStep, double (std::abs (block[(size_t) i] - previous)));
                previous = block[(size_t) i];
            }
        }

        EXPECT_LT (worstError, 5.0e-5) << perSample;
        // A 150 Hz sine of amplitude 1 moves at most 2 pi 150 / 44100 = 0.0214
        // per sample; the low-passes here barely change its level.
        EXPECT_LT (largestStep, 0.025) << perSample;
    }
}

// With a frequency buffer but a constant resonance the whole block uses the
// frequency of its first sample.
TEST (BiquadFilter, FrequencyBufferWithConstantResonanceUsesFirstSample)
{
    BiquadFilter followed (biquadLowPass), constant (biquadLowPass);
    for (auto* f : { &followed, &constant })
    {
        f->prepare (1, sampleRate);
        f->blockSize = 4;
    }

    std::vector<float> frequencies (512);
    for (size_t i = 0; i < frequencies.size(); ++i)
        frequencies[i] = 500.0f + 20.0f * float (i);

    auto a = sine (700.0, 512);
    auto b = a;
    followed.process (a.data(), 512, 0, { BlockParameterValue::ofBuffer (frequencies.data()), BlockParameterValue::ofConstant (0.0f), BlockParameterValue::ofConstant (0.0f) });
    constant.process (b.data(), 512, 0, { BlockParameterValue::ofConstant (500.0f), BlockParameterValue::ofConstant (0.0f), BlockParameterValue::ofConstant (0.0f) });

    EXPECT_EQ (a, b);
}

// Stages run in series with one design, and each channel keeps its own
// memory; reset keeps it, prepare discards it.
TEST (BiquadFilter, StagesChannelsResetAndPrepare)
{
    BiquadFilter filter (biquadHighPass);
    filter.setStagesAllocated (3);
    filter.setStages (3);
    filter.prepare (2, sampleRate);

    const BiquadFilterParameters parameters { BlockParameterValue::ofConstant (2000.0f), BlockParameterValue::ofConstant (0.0f), BlockParameterValue::ofConstant (0.0f) };
    BiquadCoefficients c;
    c.sampleRate = float (sampleRate);
    designBiquad (c, 2000.0f, 0.0f, 0.0f, biquadHighPass);

    ReferenceSection sections[3];
    const auto input = sine (3000.0, 1024);
    auto left = input;
    std::vector<float> right (1024, 0.0f);

    filter.process (left.data(), 512, 0, parameters);
    filter.process (right.data(), 1024, 1, parameters);
    filter.reset();
    filter.process (left.data() + 512, 512, 0, parameters);

    for (size_t i = 0; i < input.size(); ++i)
    {
        double y = input[i];
        for (auto& s : sections)
            y = s.process (c, y);
        ASSERT_NEAR (left[i], y, 1.0e-5) << i;
        ASSERT_EQ (right[i], 0.0f);
    }

    // After prepare the memory is silent: the first output is b0^3 x[0].
    filter.prepare (2, sampleRate);
    std::vector<float> impulse (8, 0.0f);
    impulse[0] = 1.0f;
    filter.process (impulse.data(), 8, 0, parameters);
    EXPECT_NEAR (impulse[0], c.b0 * c.b0 * c.b0, 1.0e-6f);
}

// A burst of non-finite input is forgotten: the block after it is finite.
TEST (BiquadFilter, RecoversFromNonFiniteInput)
{
    for (float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity() })
    {
        BiquadFilter filter (biquadLowPass);
        filter.prepare (1, sampleRate);
        const BiquadFilterParameters parameters { BlockParameterValue::ofConstant (1000.0f), BlockParameterValue::ofConstant (0.0f), BlockParameterValue::ofConstant (0.0f) };

        auto block = sine (440.0, 256);
        block[100] = bad;
        filter.process (block.data(), 256, 0, parameters);

        for (int round = 0; round < 2; ++round)
        {
            block = sine (440.0, 256);
            filter.process (block.data(), 256, 0, parameters);
        }

        for (float y : block)
            ASSERT_TRUE (std::isfinite (y) && std::abs (y) < 2.0f) << bad;
    }
}

// Channels beyond the prepared count and empty calls leave the buffer alone.
TEST (BiquadFilter, IgnoresChannelsItWasNotPreparedFor)
{
    BiquadFilter filter (biquadLowPass);
    filter.prepare (1, sampleRate);
    auto x = sine (440.0, 64);
    const auto original = x;
    const BiquadFilterParameters parameters { BlockParameterValue::ofConstant (100.0f), BlockParameterValue::ofConstant (0.0f), BlockParameterValue::ofConstant (0.0f) };

    filter.process (x.data(), 64, 1, parameters);
    filter.process (x.data(), 64, -1, parameters);
    filter.process (x.data(), 0, 0, parameters);
    EXPECT_EQ (x, original);
}
