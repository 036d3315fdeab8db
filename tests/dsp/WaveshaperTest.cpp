/*
 * Tests a Waveshaper's transfer curves against double-precision formulas at fixed sample points,
 * with constant and per-sample drive, and also tests the input offset, the harmonics stage, the DC
 * high-pass and extreme input. Each test builds a shaper through makeShaper, which prepares two
 * channels before it sets the curve type. It then runs a copy of the input through shape and
 * compares each sample with reference. reference is the single source of expected values, so a
 * change to a curve in the shaper must be made there too. Type 13, and any number reference has no
 * case for, falls through to the identity.
 */
#include "Waveshaper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
// Used by the sine curve, the bump of curve 11, the harmonics term and the 1 kHz test tone.
constexpr double pi = 3.14159265358979323846;

// Moves v to the nearest end of [lower, upper]; for example clamp (1.3, -1, 1) is 1.
double clamp (double v, double lower, double upper)
{
    return std::max (lower, std::min (upper, v));
}

// The sign of zero is zero, so curve 10 gives 0 at x = 0.
double sign (double v)
{
    return v > 0.0 ? 1.0 : (v < 0.0 ? -1.0 : 0.0);
}

// The transfer curves in double precision, as functions of input and drive.
double reference (int type, double x, double d, bool positiveSkew)
{
    // Only curves 2, 3, 9, 10, 11 and 12 read d, and only curve 9 reads positiveSkew.
    switch (type)
    {
        case 0:
            return clamp (x, -1.0, 1.0);
        case 1:
        {
            const double c = clamp (x, -1.0, 1.0);
            return 1.5 * (c - c * c * c / 3.0);
        }
        case 2:
        {
            // k runs from 0.5 at d = 0 to 10.5 at d = 1; dividing by tanh (k) sends x = 1 to
            // exactly 1 at any drive.
            const double k = 10.0 * d + 0.5;
            return std::tanh (k * x) / std::tanh (k);
        }
        case 3:
        {
            const double k = 10.0 * d + 0.5;
            // An odd-symmetric exponential saturation: both branches give 0 at x = 0.
            return x >= 0.0 ? 1.0 - std::exp (-k * x) : std::exp (k * x) - 1.0;
        }
        case 4:
            return std::sin (x * pi / 2.0);
        case 5:
            // These are the Chebyshev polynomials T2 to T5, clamped because they grow quickly past
            // |x| = 1; for example T2 at x = 1.3 is 2.38, which clamps to 1.
            return clamp (2 * x * x - 1, -1.0, 1.0);
        case 6:
            return clamp (4 * std::pow (x, 3) - 3 * x, -1.0, 1.0);
        case 7:
            return clamp (8 * std::pow (x, 4) - 8 * x * x + 1, -1.0, 1.0);
        case 8:
            return clamp (16 * std::pow (x, 5) - 20 * std::pow (x, 3) + 5 * x, -1.0, 1.0);
        case 9:
        {
            // With d = 1 and positive skew, k = 0.98 and x = 0.5 gives 0.5 * 0.02 / 1.0 = 0.01;
            // negative skew gives k = -0.98 and 0.5 * 1.98 / 1.0 = 0.99; at d = 0, k = 0 and the
            // curve is the identity.
            const double k = (positiveSkew ? 0.98 : -0.98) * d;
            return x * (1 - k) / (1 + k - 2 * k * std::abs (x));
        }
        case 10:
            // At d = 0.4 the exponent is 0.7, so 0.5 maps to 0.5^0.7, about 0.616.
            return sign (x) * std::pow (std::abs (x), 1.0 - 0.75 * d);
        case 11:
        {
            const double k = 1 + 6 * d;
            const double body = std::atan (k * x) / (std::atan (k) * (1 + 0.1 * d));
            const double tilt = 1 - 0.15 * d * (std::atan (2 * x + 1) / std::atan (2.0) + 1);
            // The cosine bump only acts for x between 0 and 1/3, because the clamp holds it at 0
            // or 1/3, where 1 - cos is 0; it peaks at x = 1/6 with 0.52 d.
            return body * tilt + 0.26 * d * (1 - std::cos (6 * pi * clamp (x, 0.0, 1.0 / 3.0)));
        }
        case 12:
        {
            const double t = d;
            const double l = 20 * std::log10 (std::max (std::abs (x), 1.0e-6));
            // With t = 6: x = 1 gives l = 0 and g = -36 / 24 = -1.5 dB; x = 0.5 gives l of about
            // -6.02, which is at most -6, so the sample is untouched; x = 4 gives l of about
            // 12.04, so g = -l and the output is 1. With t = 0 the middle branch cannot be
            // reached, so nothing divides by zero. The 1e-6 floor keeps log10 finite at x = 0.
            const double g = l <= -t ? 0.0 : (l < t ? -(l + t) * (l + t) / (4 * t) : -l);
            return x * std::pow (10.0, g / 20.0);
        }
        default:
            return x;
    }
}

// x is taken by value, so the caller's vector stays as it was and the processed copy is returned.
std::vector<float> shape (Waveshaper& shaper, std::vector<float> x, const WaveshaperParameters& parameters, int channel = 0)
{
    shaper.process (x.data(), static_cast<int> (x.size()), channel, parameters);
    return x;
}

// Prepares two channels, so channel 7 in the extreme-input test lies outside the prepared ones.
std::unique_ptr<Waveshaper> makeShaper (int type, double sampleRate = 44100.0)
{
    auto shaper = std::make_unique<Waveshaper>();
    shaper->prepare (2, sampleRate);
    shaper->type = type;
    return shaper;
}

// Covers values beyond ±1 (-1.5, 1.3) to reach the clipping regions, exact zero, and a small
// negative value.
const std::vector<float> inputs { -1.5f, -1.0f, -0.7f, -0.25f, -0.01f, 0.0f, 0.1f, 0.3f, 0.5f, 0.8f, 1.0f, 1.3f };
} // namespace

// Every curve at sample points, once with a constant drive and once with a
// drive buffer that differs per sample. Single-precision vector maths: the
// tolerance is 2e-5 absolute.
TEST (Waveshaper, CurvesMatchTheirFormulas)
{
    struct Case
    {
        int type;
        float drive;
        bool positiveSkew;
    };

    // Curve 12 is checked at drive 6 and at drive 0, curve 9 with both skews, and type 13 against
    // the identity that reference returns for it.
    const Case cases[] = { { 0, 0.5f, false }, { 1, 0.5f, false }, { 2, 0.0f, false }, { 2, 0.7f, false }, { 3, 0.3f, false }, { 4, 0.5f, false }, { 5, 0.5f, false }, { 6, 0.5f, false }, { 7, 0.5f, false }, { 8, 0.5f, false }, { 9, 0.6f, false }, { 9, 0.6f, true }, { 10, 0.4f, false }, { 11, 0.5f, false }, { 12, 6.0f, false }, { 12, 0.0f, false }, { 13, 0.5f, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "type " << c.type << " drive " << c.drive << (c.positiveSkew ? " positive" : ""));
        auto shaper = makeShaper (c.type);
        shaper->positiveSkew = c.positiveSkew;

        WaveshaperParameters constant;
        constant.drive = BlockParameterValue::ofConstant (c.drive);
        const auto y = shape (*shaper, inputs, constant);

        for (size_t i = 0; i < inputs.size(); ++i)
            EXPECT_NEAR (y[i], reference (c.type, inputs[i], c.drive, c.positiveSkew), 2.0e-5) << "x " << inputs[i];

        // A drive that moves over the block, sample by sample.
        std::vector<float> drives (inputs.size());

        for (size_t i = 0; i < drives.size(); ++i)
            drives[i] = c.drive * (0.5f + static_cast<float> (i) / static_cast<float> (drives.size()));

        WaveshaperParameters buffered;
        buffered.drive = BlockParameterValue::ofBuffer (drives.data());
        const auto z = shape (*shaper, inputs, buffered);

        for (size_t i = 0; i < inputs.size(); ++i)
            EXPECT_NEAR (z[i], reference (c.type, inputs[i], drives[i], c.positiveSkew), 2.0e-5) << "buffered x " << inputs[i];
    }
}

TEST (Waveshaper, DocumentedExamples)
{
    struct Case
    {
        int type;
        float drive;
        bool positiveSkew;
        float x;
        double expected;
    };

    const Case cases[] = {
        { 2, 0.0f, false, 1.0f, 1.0 }, // normalised: full scale stays full scale
        { 1, 0.0f, false, 1.0f, 1.0 }, // soft clip ends at +-1 ...
        { 1, 0.0f, false, -2.0f, -1.0 }, // ... and clips beyond
        { 12, 6.0f, false, 1.0f, std::pow (10.0, -1.5 / 20.0) }, // 0 dBFS peak is 1.5 dB down
        { 12, 6.0f, false, 0.5f, 0.5 }, // below -6 dBFS untouched
        { 12, 6.0f, false, 4.0f, 1.0 }, // ceiling
        { 9, 1.0f, true, 0.5f, 0.01 }, // 0.5 * 0.02 / (1.98 - 0.98)
        { 9, 0.0f, true, 0.37f, 0.37 }, // no drive, no bend
    };

    for (const auto& c : cases)
    {
        auto shaper = makeShaper (c.type);
        shaper->positiveSkew = c.positiveSkew;
        WaveshaperParameters parameters;
        parameters.drive = BlockParameterValue::ofConstant (c.drive);
        // A one-sample block; each case uses a fresh shaper.
        EXPECT_NEAR (shape (*shaper, { c.x }, parameters)[0], c.expected, 1.0e-5) << "type " << c.type << " x " << c.x;
    }
}

TEST (Waveshaper, OffsetIsAddedBeforeTheCurve)
{
    struct Case
    {
        int type;
        bool buffered;
    };

    // An offset of 10 percent adds 0.1 to x, so for the hard clip -1.0 becomes -0.9 and 1.0
    // becomes 1.1, which clips to 1. Neither curve reads drive, so reference gets 0.
    for (const Case c : { Case { 13, false }, Case { 13, true }, Case { 0, false }, Case { 0, true } })
    {
        auto shaper = makeShaper (c.type);
        const std::vector<float> percent (inputs.size(), 10.0f);
        WaveshaperParameters parameters;
        parameters.offsetPercent = c.buffered ? BlockParameterValue::ofBuffer (percent.data()) : BlockParameterValue::ofConstant (10.0f);
        const auto y = shape (*shaper, inputs, parameters);

        for (size_t i = 0; i < inputs.size(); ++i)
            EXPECT_NEAR (y[i], reference (c.type, inputs[i] + 0.1, 0.0, false), 1.0e-6) << "type " << c.type << " x " << inputs[i];
    }
}

// Harmonics add 0.3 a sin (5 pi y (5 r + 0.1)) after the curve, except after
// the hard clip.
TEST (Waveshaper, HarmonicsFollowTheCurve)
{
    const float amount = 0.5f, rate = 0.2f;

    // The hard clip, type 0, is expected to come out without the harmonics term.
    for (int type : { 0, 1, 2, 13 })
    {
        auto shaper = makeShaper (type);
        shaper->harmonicsOn = true;
        WaveshaperParameters parameters;
        parameters.drive = BlockParameterValue::ofConstant (0.2f);
        const std::vector<float> amounts (inputs.size(), amount);
        parameters.harmonicsAmount = BlockParameterValue::ofBuffer (amounts.data());
        parameters.harmonicsRate = BlockParameterValue::ofConstant (rate);
        const auto y = shape (*shaper, inputs, parameters);

        for (size_t i = 0; i < inputs.size(); ++i)
        {
            const double curve = reference (type, inputs[i], 0.2, false);
            // With amount 0.5 and rate 0.2 the term is 0.15 sin (5.5 pi curve); for example a
            // curve value of 1 gives sin (5.5 pi) = -1, so the expected value is 0.85.
            const double expected = type == 0 ? curve : curve + 0.3 * amount * std::sin (5 * pi * curve * (5 * rate + 0.1));
            EXPECT_NEAR (y[i], expected, 2.0e-5) << "type " << type << " x " << inputs[i];
        }
    }
}

// The 20 Hz high-pass removes a DC offset and leaves 1 kHz at unity gain
// (the two-pole response is within 0.1 % there).
TEST (Waveshaper, DcFilterRemovesOffset)
{
    // Type 13 passes the signal through the curve unchanged, so only the filter alters it.
    auto shaper = makeShaper (13);
    shaper->dcFilterOn = true;

    std::vector<float> x (44100);

    for (size_t i = 0; i < x.size(); ++i)
        x[i] = 0.5f + 0.25f * static_cast<float> (std::sin (2 * pi * 1000.0 * static_cast<double> (i) / 44100.0));

    // Ten blocks of 4096 samples and a last one of 3140, all on channel 1, so the filter state
    // must carry from one call to the next.
    for (int start = 0; start < 44100; start += 4096)
        shaper->process (x.data() + start, std::min (4096, 44100 - start), 1, {});

    double mean = 0.0, peak = 0.0;

    // The last 4410 samples are 0.1 s, which is exactly 100 periods of 1 kHz, so the tone averages
    // out and the mean shows only the remaining DC.
    for (size_t i = 44100 - 4410; i < x.size(); ++i)
    {
        mean += x[i];
        peak = std::max (peak, static_cast<double> (std::abs (x[i])));
    }

    EXPECT_NEAR (mean / 4410.0, 0.0, 1.0e-3);
    EXPECT_NEAR (peak, 0.25, 0.25 * 1.0e-2);
}

TEST (Waveshaper, ExtremeInputNeverCrashes)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> nasty { nan, inf, -inf, 1.0e30f, -1.0e30f, 1.0e-40f, 0.0f, -0.0f };

    // Types -1 and 14 lie outside the curves reference covers; drive 5 is far above 1, and type 12
    // gets a negative drive of -3.
    for (int type = -1; type <= 14; ++type)
    {
        auto shaper = makeShaper (type);
        shaper->harmonicsOn = true;
        shaper->dcFilterOn = true;

        WaveshaperParameters parameters;
        parameters.drive = BlockParameterValue::ofConstant (type == 12 ? -3.0f : 5.0f);
        auto y = shape (*shaper, nasty, parameters, 7); // channel beyond the prepared ones
        y = shape (*shaper, nasty, parameters, 0);
        // The output holds NaN and infinity from the input, so only its length is checked.
        EXPECT_EQ (y.size(), nasty.size());

        // A call longer than one work buffer runs in pieces.
        std::vector<float> longBlock (10000, 0.25f);
        // Runs on channel 1 after the hostile samples, with the filter and harmonics still on.
        shaper->process (longBlock.data(), 10000, 1, parameters);
    }
}
