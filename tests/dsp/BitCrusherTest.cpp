/*
 * Tests the bit crusher through process (buffer, count, channel, bits, rate) on fresh crushers
 * prepared for two channels at 48 kHz. Sixteen bits at full rate must leave the input bit for bit.
 * The hold length must follow the rate and carry across block boundaries. Values must be truncated
 * toward zero, with bits treated as 1 to 16. NaN settings, unprepared channels and an unprepared
 * crusher must not crash.
 */
#include "BitCrusher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
// Each case builds its own crusher, so no held sample or hold count carries over from another
// case.
BitCrusher makeCrusher()
{
    BitCrusher crusher;
    crusher.prepare (2, 48000.0);
    return crusher;
}
} // namespace

TEST (BitCrusher, SixteenBitsAtFullRateIsBitExact)
{
    auto crusher = makeCrusher();
    std::vector<float> x { 0.123456789f, -0.987654321f, 1.0e-30f, 3.0f, std::numeric_limits<float>::quiet_NaN(), -0.0f };
    const auto original = x;

    crusher.process (x.data(), static_cast<int> (x.size()), 0, 16.0f, 1.0f);
    // memcmp compares bits. EXPECT_EQ would fail on NaN, which never equals itself, and would let
    // -0.0 pass as 0.0.
    EXPECT_EQ (std::memcmp (x.data(), original.data(), x.size() * sizeof (float)), 0);
}

// A new value is taken every trunc (64 - 64 rate) + 1 samples; the hold runs
// across block boundaries.
TEST (BitCrusher, HoldLengthFollowsTheRate)
{
    struct Case
    {
        float rate;
        int run;
    };

    // For rate 0.75, 64 - 48 = 16, so the run is 17. For rate 0.99, trunc (0.64) = 0, so the run
    // is 1. Rates below 0 behave like 0, and rates above 1 behave like 1.
    const Case cases[] = { { 1.0f, 1 }, { 0.99f, 1 }, { 0.75f, 17 }, { 0.5f, 33 }, { 0.0f, 65 }, { -3.0f, 65 }, { 7.0f, 1 } };

    for (const auto& c : cases)
    {
        auto crusher = makeCrusher();
        std::vector<float> x (400);

        for (size_t i = 0; i < x.size(); ++i)
            x[i] = static_cast<float> (i) / 1000.0f;

        const auto input = x;

        // Seven-sample blocks (the last one is a single sample) split runs of 17, 33 and 65 across
        // block edges.
        for (int start = 0; start < 400; start += 7)
            crusher.process (x.data() + start, std::min (7, 400 - start), 1, 15.0f, c.rate);

        for (size_t i = 0; i < x.size(); ++i)
        {
            // With a run of 17, sample 20 holds the value taken at 20 - 3 = 17.
            const size_t taken = i - i % static_cast<size_t> (c.run);
            // With 15 bits the step is 1 / 2^14. This matches 2^(bits - 1) levels per side: 2 bits
            // give halves and 4 bits give eighths.
            const float expected = std::trunc (16384.0f * input[taken]) / 16384.0f;
            ASSERT_EQ (x[i], expected) << "rate " << c.rate << " sample " << i;
        }
    }
}

TEST (BitCrusher, QuantisesTowardZero)
{
    struct Case
    {
        float bits;
        float x;
        float expected;
    };

    const Case cases[] = {
        { 2.0f, -0.7f, -0.5f }, // trunc (-1.4) / 2
        { 2.0f, 0.99f, 0.5f },
        { 1.0f, 0.9f, 0.0f }, // one level: only -1, 0, 1 survive
        { 1.0f, -1.0f, -1.0f },
        { 1.0f, 1.0f, 1.0f },
        { 4.0f, 0.3f, 0.25f }, // 8 levels
        { 4.0f, -0.3f, -0.25f },
        { 16.0f, 0.1f, 3276.0f / 32768.0f },
        { 0.0f, 0.6f, 0.0f }, // below 1 bit counts as 1
        { 40.0f, 0.1f, 3276.0f / 32768.0f }, // above 16 counts as 16
    };

    for (const auto& c : cases)
    {
        auto crusher = makeCrusher();
        float x = c.x;
        // At rate 0.99 the run is 1, so only the quantisation is under test.
        crusher.process (&x, 1, 0, c.bits, 0.99f);
        EXPECT_EQ (x, c.expected) << "bits " << c.bits << " x " << c.x;
    }
}

TEST (BitCrusher, OddInputNeverCrashes)
{
    auto crusher = makeCrusher();
    std::vector<float> x { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1.0e38f, 0.5f };
    crusher.process (x.data(), 4, 0, std::numeric_limits<float>::quiet_NaN(), 0.3f);
    crusher.process (x.data(), 4, 1, 8.0f, std::numeric_limits<float>::quiet_NaN());

    // Channels never prepared are left untouched.
    float y = 0.3f;
    crusher.process (&y, 1, 2, 8.0f, 0.5f);
    crusher.process (&y, 1, -1, 8.0f, 0.5f);
    EXPECT_EQ (y, 0.3f);

    BitCrusher unprepared;
    unprepared.process (x.data(), 4, 0, 8.0f, 0.5f);
    unprepared.reset();
}
