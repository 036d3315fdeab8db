#include "RepeatedAddition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace
{
double addRepeatedly (double position, double step, int count)
{
    for (int k = 0; k < count; ++k)
        position += step;

    return position;
}

// Starting points that stress the binade logic: ordinary beat positions,
// values just below and above powers of two, negative pre-roll positions
// crossing zero, and huge positions where a step barely moves the sum.
std::vector<double> startingPositions (std::mt19937_64& random)
{
    std::uniform_real_distribution<double> unit (0.0, 1.0);
    std::vector<double> positions { 0.0, -0.0, 1.0, 2.0, -1.0, -2.0, 0.5, 1.0e12, -1.0e12, 1.0e300, 1.0e-310 };

    for (int i = 0; i < 400; ++i)
    {
        const double power = std::ldexp (1.0, static_cast<int> (unit (random) * 40.0) - 20);
        const double nearPower = power * (1.0 - unit (random) * 1.0e-6);
        positions.push_back (nearPower);
        positions.push_back (-nearPower);
        positions.push_back ((unit (random) - 0.1) * 1.0e5);
        positions.push_back (std::nextafter (power, 0.0));
        positions.push_back (-std::nextafter (power, 4.0 * power));
    }

    return positions;
}

std::vector<double> steps (std::mt19937_64& random, double position)
{
    std::uniform_real_distribution<double> unit (0.0, 1.0);
    // The grid spacing around position, for steps that are exact halves of
    // it (round-half-even ties) or tiny against it.
    const double spacing = std::fabs (std::nextafter (position, 2.0 * position + 1.0) - position);
    return { 120.0 / 60.0 / 48000.0, 1.0 / 44100.0, unit (random) * 1.0e-3, 0.5 * spacing, 1.5 * spacing, 2.5 * spacing, 0.25 * spacing, 3.0 * spacing, unit (random) * 100.0 };
}
} // namespace

// Jumps must reproduce the serial sum bit for bit, including round-half-even
// ties and crossings of powers of two and of zero.
TEST (RepeatedAddition, AdvanceEqualsSerialAdditionsBitForBit)
{
    std::mt19937_64 random (7);

    for (double start : startingPositions (random))
        for (double step : steps (random, start))
            for (int count : { 0, 1, 2, 7, 100, 511, 4096 })
            {
                const double expected = addRepeatedly (start, step, count);
                const double actual = RepeatedAddition::advance (start, step, count);
                ASSERT_TRUE (actual == expected || (std::isnan (actual) && std::isnan (expected)))
                    << std::hexfloat << "start " << start << " step " << step << " count " << count << ": " << actual << " vs " << expected;
            }
}

// Stopping before a threshold: the count and the position must be those of
// a sample-by-sample scan.
TEST (RepeatedAddition, StopsBeforeTheFirstSumAtTheThreshold)
{
    std::mt19937_64 random (11);
    std::uniform_real_distribution<double> unit (0.0, 1.0);

    for (double start : startingPositions (random))
        for (double step : steps (random, start))
        {
            const double scale = 96.0;
            const double threshold = std::floor (scale * start) + 1.0 + std::floor (unit (random) * 3.0);
            const int limit = 4096;

            double expectedPosition = start;
            int expectedCount = 0;

            while (expectedCount < limit && ! (scale * (expectedPosition + step) >= threshold))
            {
                expectedPosition += step;
                ++expectedCount;
            }

            double position = start;
            const int count = RepeatedAddition::advanceWhileBelow (position, step, limit, scale, threshold);
            ASSERT_EQ (count, expectedCount) << std::hexfloat << "start " << start << " step " << step;
            ASSERT_TRUE (position == expectedPosition || (std::isnan (position) && std::isnan (expectedPosition)))
                << std::hexfloat << "start " << start << " step " << step;
        }
}
