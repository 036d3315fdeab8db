// The preset audition is only as good as its measures: they must read the
// dry material as still and clean, and read known changes of level,
// balance, brightness, pitch and DC as what they are.

#include "AuditionAnalysis.h"
#include "AuditionMaterial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
constexpr size_t length = 2 * AuditionMaterial::barSamples;
constexpr size_t half = length / 2;

struct Transformed
{
    std::vector<float> left, right;
};

// The chord with its second half changed by change (sample index, value,
// channel) -> value.
Transformed changeSecondHalf (const std::vector<float>& chord, const std::function<float (size_t, float, int)>& change)
{
    Transformed out { chord, chord };

    for (size_t i = half; i < length; ++i)
    {
        out.left[i] = change (i, chord[i], 0);
        out.right[i] = change (i, chord[i], 1);
    }

    return out;
}
} // namespace

TEST (AuditionAnalysis, ReadsTheDryChordAsStillAndKnownChangesAsWhatTheyAre)
{
    const auto chord = AuditionMaterial::chord (length);
    const AuditionAnalysis analysis (chord, AuditionMaterial::sampleRate);

    // An octave up: every other sample of a chord twice as long.
    const auto doubled = AuditionMaterial::chord (2 * length);

    struct Case
    {
        const char* what;
        std::function<float (size_t, float, int)> change;
        double level, balance, centroid, pitch, dc;
    };

    const Case cases[] = {
        { "unchanged", [] (size_t, float x, int)
          { return x; },
          0.0,
          0.0,
          0.0,
          0.0,
          0.0 },
        { "6 dB down", [] (size_t, float x, int)
          { return 0.5f * x; },
          6.02,
          0.0,
          0.0,
          0.0,
          0.0 },
        { "right channel 6 dB down", [] (size_t, float x, int c)
          { return c == 1 ? 0.5f * x : x; },
          2.5,
          6.02,
          0.0,
          0.0,
          0.0 },
        { "an octave up", [&] (size_t i, float, int)
          { return doubled[2 * i]; },
          0.0,
          0.0,
          12.0,
          12.0,
          0.0 },
        { "an offset of 0.02", [] (size_t, float x, int)
          { return x + 0.02f; },
          -1.0,
          0.0,
          -1.0,
          -1.0,
          0.01 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto render = changeSecondHalf (chord, c.change);
        const auto figures = analysis.measure (render.left, render.right, 0);

        EXPECT_TRUE (figures.finite);
        EXPECT_NEAR (figures.dcOffset, c.dc, 1.0e-4);

        // The frame across the change mixes both halves: a level step of a
        // fraction of a dB where only the spectrum changes.
        if (c.level >= 0.0)
            EXPECT_NEAR (figures.levelRangeDb, c.level, 0.6);

        EXPECT_NEAR (figures.balanceRangeDb, c.balance, 0.05);

        if (c.centroid >= 0.0)
            EXPECT_NEAR (figures.centroidRangeSemitones, c.centroid, c.centroid > 0.0 ? 0.5 : 0.15);

        if (c.pitch >= 0.0)
            EXPECT_NEAR (figures.pitchRangeSemitones, c.pitch, 0.21);
    }

    const auto still = analysis.measure (chord, chord, 0);
    EXPECT_NEAR (still.peakDb, 20.0 * std::log10 (AuditionMaterial::chordPeak), 0.01);
    EXPECT_NEAR (still.levelChangeDb, 0.0, 1.0e-6);
}
