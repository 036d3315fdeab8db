#pragma once

#include <cstdint>
#include <cstring>

// A position advanced by adding the same step once per sample, as the clock
// and the sequencer keep the host's beat position. Their step boundaries are
// defined by that running sum, rounding included, so jumping ahead must land
// on exactly the value the additions would give; this class does so without
// the serial chain of additions wherever that is provably safe.
//
// While the position and every intermediate sum stay within one binade
// (between consecutive powers of two), each addition rounds the step to the
// same multiple d of that binade's grid spacing, so after k additions the
// position is start + k * d exactly (the product and the sum are both on the
// grid). The exception is a step that lies exactly halfway between two grid
// multiples: then round-half-even depends on the position's last bit, which
// is detected by checking that a neighbouring grid point advances by the same
// d. Near binade boundaries, zero and non-finite values the additions are
// done one by one.
class RepeatedAddition
{
public:
    // The value of position after count (>= 0) additions of step.
    static double advance (double position, double step, int count) noexcept
    {
        advanceWhileBelow (position, step, count, 1.0, 0.0, false);
        return position;
    }

    // Adds step to position up to limit times, stopping before the first sum
    // p with scale * p >= threshold (scale * p must not decrease as p grows:
    // scale >= 0 and step >= 0). Returns the number of additions made.
    // With stopAtThreshold false no threshold applies.
    static int advanceWhileBelow (double& position, double step, int limit, double scale, double threshold, bool stopAtThreshold = true) noexcept
    {
        int done = 0;

        while (done < limit)
        {
            const Run run = findRun (position, step, limit - done);

            if (run.length == 0)
            {
                // Unsafe for a jump: one plain addition.
                const double next = position + step;

                if (stopAtThreshold && scale * next >= threshold)
                    return done;

                position = next;
                ++done;
                continue;
            }

            const int below = stopAtThreshold ? sumsBelow (position, run, scale, threshold) : run.length;
            position += static_cast<double> (below) * run.increment;
            done += below;

            if (below < run.length)
                return done;
        }

        return done;
    }

private:
    // length additions from the current position each add exactly increment.
    struct Run
    {
        int length = 0;
        double increment = 0.0;
    };

    static uint64_t bitsOf (double value) noexcept
    {
        uint64_t bits = 0;
        std::memcpy (&bits, &value, sizeof (bits));
        return bits;
    }

    static double fromBits (uint64_t bits) noexcept
    {
        double value = 0.0;
        std::memcpy (&value, &bits, sizeof (value));
        return value;
    }

    static Run findRun (double position, double step, int limit) noexcept
    {
        constexpr uint64_t exponentMask = 0x7FF0000000000000ull;
        constexpr uint64_t mantissaBits = 52;
        const uint64_t exponent = bitsOf (position) & exponentMask;

        // Zero, subnormal, infinite or NaN position, a grid spacing that
        // would itself be subnormal, or a step that is not a finite positive.
        if (exponent < ((mantissaBits + 1) << mantissaBits) || exponent == exponentMask || ! (step > 0.0) || step > 1.0e300)
            return {};

        const double binadeLow = fromBits (exponent); // 2^e, the same sign-less binade as |position|
        const double spacing = fromBits (exponent - (mantissaBits << mantissaBits));

        // Room left before a sum could leave the binade (exact differences),
        // keeping a few grid steps of margin for the neighbour check and for
        // the rounding of room / increment below.
        const double room = (position > 0.0 ? (2.0 * binadeLow - position) : (-position - binadeLow)) - 4.0 * spacing;

        if (! (room > 0.0))
            return {};

        const double increment = (position + step) - position;

        // A step halfway between two grid multiples rounds differently for
        // neighbouring positions.
        const double neighbour = position > 0.0 && position - spacing >= binadeLow ? position - spacing : position + (position > 0.0 ? spacing : -spacing);

        if ((neighbour + step) - neighbour != increment)
            return {};

        if (increment == 0.0)
            return { limit, 0.0 };

        // A multiplication settles the common case without a division.
        if (static_cast<double> (limit) * increment <= room)
            return { limit, increment };

        const double fits = room / increment;
        const int length = fits < static_cast<double> (limit) ? static_cast<int> (fits) : limit;
        return { length, increment };
    }

    // How many of the run's sums stay below the threshold: a binary search
    // (the sums grow with k, and each is exact), started with probes at the
    // linear estimate, which is nearly always right to one.
    static int sumsBelow (double position, const Run& run, double scale, double threshold) noexcept
    {
        int low = 0; // sums 1..low are below
        int high = run.length; // sums beyond high are not below, or not examined

        const auto probe = [&] (int k)
        {
            if (k <= low || k > high)
                return;

            if (scale * (position + static_cast<double> (k) * run.increment) >= threshold)
                high = k - 1;
            else
                low = k;
        };

        const double estimate = (threshold / scale - position) / run.increment;

        if (estimate > 0.0 && estimate < static_cast<double> (run.length))
        {
            const auto guess = static_cast<int> (estimate);
            probe (guess);
            probe (guess + 1);
        }

        while (low < high)
            probe (low + (high - low + 1) / 2);

        return low;
    }
};
