/*
 * Checks how PeakMeterView turns levels read through its source pointer into bars. It covers every
 * form set by its flags (one or two channels, narrow, bipolar, scaled, inverted, horizontal), the
 * dimmed and pulsing colours, unusable levels, tiny views, and painting while another thread
 * writes the levels. The PeakMeterPainting fixture points the meter at its own two atomic levels
 * in SetUp. Before each check, a test calls configure to set the size and all six flags, and
 * setLevels to write the levels. barBounds then paints the meter and returns the box around its
 * fully opaque pixels. The helpers plain and with build flag sets by copy, so the cases can nest
 * them freely.
 */
#include "SliderAndMeterTestSupport.h"

#include "ui/look/PeakMeterView.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>

using namespace SliderAndMeterTestSupport;

namespace
{
// The bar colour is fully opaque, so bar pixels pass isOpaque while the faint track does not.
const juce::Colour barColour { 0xffff0000 };

// The defaults describe a single-channel, narrow, scaled, vertical bar.
struct MeterFlags
{
    bool twoChannels = false;
    bool narrow = true;
    bool bipolar = false;
    bool scaled = true;
    bool inverted = false;
    bool horizontal = false;
};

// A meter reading two levels of its own, in a given size and form.
class PeakMeterPainting : public testing::Test
{
protected:
    void SetUp() override
    {
        // The array decays to a pointer to its first atomic, and SetUp runs before every test, so
        // each test starts with the meter reading the fixture's levels.
        meter.source = levels;
        meter.colour = barColour;
    }

    // The view sits at 0,0, so pixel coordinates in the painted image equal view coordinates.
    // Every flag is overwritten, so no setting leaks from one case to the next.
    void configure (int width, int height, const MeterFlags& flags)
    {
        meter.setBounds (0, 0, width, height);
        meter.twoChannels = flags.twoChannels;
        meter.narrow = flags.narrow;
        meter.bipolar = flags.bipolar;
        meter.scaled = flags.scaled;
        meter.inverted = flags.inverted;
        meter.horizontal = flags.horizontal;
    }

    // The second level defaults to 0, so single-channel cases leave the other channel empty.
    void setLevels (float first, float second = 0.0f)
    {
        levels[0] = first;
        levels[1] = second;
    }

    // The area of the bars: fully opaque pixels (the track is faint).
    juce::Rectangle<int> barBounds() { return boundsOf (paintInto (meter), isOpaque); }

    ScopedScale unitScale; // line width 1: a two-pixel gap between channels
    // The levels are atomic because the last test writes them from another thread while paint
    // reads them.
    std::atomic<float> levels[2] { { 0.0f }, { 0.0f } };
    PeakMeterView meter;
};

// With scaling off, a level is used directly as the fraction of the lane.
MeterFlags plain()
{
    MeterFlags flags;
    flags.scaled = false;
    return flags;
}

// Takes the flags by value and sets one member through a pointer to member. Calls nest to change
// several flags, for example with (with (plain(), &MeterFlags::narrow, false),
// &MeterFlags::twoChannels, true).
MeterFlags with (MeterFlags flags, bool MeterFlags::*flag, bool value)
{
    flags.*flag = value;
    return flags;
}
} // namespace

TEST_F (PeakMeterPainting, BarsTakeTheirFormsAndLengthsFromTheFlags)
{
    struct Case
    {
        const char* name;
        MeterFlags flags;
        float level;
        juce::Rectangle<int> expected; // in a 50 x 100 view
    };
    const auto wide = with (plain(), &MeterFlags::narrow, false);
    const auto inverted = with (plain(), &MeterFlags::inverted, true);
    const auto bipolar = with (plain(), &MeterFlags::bipolar, true);
    const auto horizontal = with (plain(), &MeterFlags::horizontal, true);

    // In the 50x100 view, narrow is 0.6 x 50 = 30 wide, starting at x = 10. Level 0.5 fills 50
    // from the top edge. Inverted 0.25 covers y = 25 to the bottom, 75 tall. Bipolar 0.5 rises 25
    // above the middle (y = 50), and -0.5 drops 25 below it. Scaled 60 gives 75 rather than the 50
    // a straight line from 20 to 100 would give. Horizontal 0.5 is 25 of the 50-pixel width.
    const Case cases[] {
        // Narrow: 0.6 of the width, centred.
        { "plain half", plain(), 0.5f, { 10, 0, 30, 50 } },
        { "plain over full", plain(), 1.2f, { 10, 0, 30, 100 } },
        { "plain below zero", plain(), -0.3f, {} },
        { "wide", wide, 0.25f, { 0, 0, 50, 25 } },
        { "inverted full", inverted, 1.0f, {} },
        { "inverted quarter", inverted, 0.25f, { 10, 25, 30, 75 } },
        { "inverted empty", inverted, 0.0f, { 10, 0, 30, 100 } },
        { "bipolar up", bipolar, 0.5f, { 10, 25, 30, 25 } },
        { "bipolar down", bipolar, -0.5f, { 10, 50, 30, 25 } },
        { "bipolar beats inverted", with (bipolar, &MeterFlags::inverted, true), 1.0f, { 10, 0, 30, 50 } },
        { "bipolar clamps", bipolar, -4.0f, { 10, 50, 30, 50 } },
        // Scaled: 20 or less fills, 100 or more empties.
        { "scaled 20", MeterFlags(), 20.0f, { 10, 0, 30, 100 } },
        { "scaled 60", MeterFlags(), 60.0f, { 10, 0, 30, 75 } },
        { "scaled 100", MeterFlags(), 100.0f, {} },
        { "scaled huge", MeterFlags(), 1.0e30f, {} },
        // Horizontal ignores narrow and grows to the right.
        { "horizontal", horizontal, 0.5f, { 0, 0, 25, 100 } },
        { "horizontal bipolar negative", with (horizontal, &MeterFlags::bipolar, true), -0.5f, {} },
    };

    for (const auto& c : cases)
    {
        configure (50, 100, c.flags);
        setLevels (c.level);
        EXPECT_EQ (barBounds(), c.expected) << c.name;
    }
}

TEST_F (PeakMeterPainting, TwoChannelsShareTheLaneWithAGapBetweenThem)
{
    // Wide and two-channel in 100x80: the channels split the width, with the gap straddling x = 49
    // and 50.
    configure (100, 80, with (with (plain(), &MeterFlags::narrow, false), &MeterFlags::twoChannels, true));
    setLevels (1.0f, 0.5f);
    const auto image = paintInto (meter);

    // Clipped images have their own origin, so x = 1 in the right half is x = 51 in the full
    // image. The 1.0 level fills all 80 rows, and 0.5 fills 40.
    EXPECT_EQ (boundsOf (image.getClippedImage ({ 0, 0, 50, 80 }), isOpaque), juce::Rectangle<int> (0, 0, 49, 80));
    EXPECT_EQ (boundsOf (image.getClippedImage ({ 50, 0, 50, 80 }), isOpaque), juce::Rectangle<int> (1, 0, 49, 40));
    // The gap holds neither bar nor track.
    EXPECT_EQ (image.getPixelAt (49, 70).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (50, 70).getAlpha(), 0);
    // The track: the view's colour at alpha 0x26.
    EXPECT_TRUE (isNear (image.getPixelAt (75, 70), barColour.withAlpha ((juce::uint8) 0x26), 1));

    // The product's meter: one narrow inverted bar, 1 - output written by the engine.
    configure (40, 100, with (plain(), &MeterFlags::inverted, true));
    // 1 - 0.7 = 0.3 puts the inverted bar's top at y = 30, 70 tall. Narrow is 0.6 x 40 = 24 wide,
    // centred at x = 8.
    setLevels (1.0f - 0.7f);
    EXPECT_EQ (barBounds(), juce::Rectangle<int> (8, 30, 24, 70));
}

TEST_F (PeakMeterPainting, DimmedAndPulsingColours)
{
    configure (50, 100, plain());
    setLevels (1.0f);
    meter.dimmed = true;
    // The bar at 0x66 over the track at 0x26.
    const auto barAlpha = 0x66 / 255.0f, trackAlpha = 0x26 / 255.0f;
    // Source-over compositing: 0.4 + 0.149 x 0.6 gives about 0.489 combined alpha at the bar's
    // centre.
    const auto combined = barColour.withAlpha (barAlpha + trackAlpha * (1.0f - barAlpha));
    EXPECT_TRUE (isNear (paintInto (meter).getPixelAt (25, 50), combined, 2));

    meter.dimmed = false;
    // The level is 0, so the centre pixel shows only the pulsing track.
    setLevels (0.0f);
    meter.pulsing = true;
    struct Pulse
    {
        int counter;
        int alpha;
    };
    // (cos (0.016 n) + 1) x 0.2 + 0.2: 0.6 at n = 0, 0.4 at a quarter turn, 0.2 at half a turn.
    for (const auto& pulse : { Pulse { 0, 153 }, Pulse { 98, 102 }, Pulse { 196, 51 } })
    {
        // The counter is set directly, so each paint shows a chosen phase without a timer. The
        // expected alphas are 0.6, 0.4 and 0.2 of 255, that is 153, 102 and 51.
        meter.pulseCounter = pulse.counter;
        const auto track = paintInto (meter).getPixelAt (25, 50);
        EXPECT_GE (track.getRed(), 250); // premultiplied storage rounds
        EXPECT_GE (track.getGreen(), 250);
        EXPECT_NEAR (track.getAlpha(), pulse.alpha, 1) << pulse.counter;
    }
}

TEST_F (PeakMeterPainting, BadLevelsAndTinyViewsNeverDrawOutsideTheView)
{
    constexpr int margin = 10;
    // Paints with a margin of spare image around the view and reports whether any visible pixel
    // lies outside the view's rectangle shifted by that margin. A view that draws nothing counts
    // as inside.
    const auto drawsOutside = [&]
    {
        const auto image = paintUnclipped (meter, margin);
        const auto visible = boundsOf (image, isVisible);
        return ! visible.isEmpty() && ! juce::Rectangle<int> (margin, margin, meter.getWidth(), meter.getHeight()).contains (visible);
    };

    // Not-a-number, both infinities, huge magnitudes, and ±2, which lie just outside every form's
    // usual range.
    const float badLevels[] { std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              -1.0e30f,
                              1.0e30f,
                              2.0f,
                              -2.0f };
    const MeterFlags forms[] { MeterFlags(),
                               plain(),
                               with (plain(), &MeterFlags::inverted, true),
                               with (plain(), &MeterFlags::bipolar, true),
                               with (plain(), &MeterFlags::horizontal, true),
                               with (with (plain(), &MeterFlags::horizontal, true), &MeterFlags::bipolar, true),
                               with (plain(), &MeterFlags::twoChannels, true) };

    // Every combination of a 1x1 view, a thin 3x40 view and an ordinary one, each form and each
    // bad level, with both channels set alike.
    for (const auto& size : { juce::Point<int> (1, 1), juce::Point<int> (3, 40), juce::Point<int> (30, 60) })
        for (const auto& form : forms)
            for (const auto level : badLevels)
            {
                configure (size.x, size.y, form);
                setLevels (level, level);
                EXPECT_FALSE (drawsOutside()) << size.toString() << " level " << level;
            }

    // Levels that are not numbers draw no bar at all, only the track.
    configure (50, 100, plain());
    setLevels (std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE (barBounds().isEmpty());

    // A null source draws no bar, but the track is still painted.
    meter.source = nullptr;
    EXPECT_TRUE (barBounds().isEmpty());
    EXPECT_FALSE (boundsOf (paintInto (meter), isVisible).isEmpty());
}

TEST_F (PeakMeterPainting, PaintReadsLevelsWhileTheAudioThreadWritesThem)
{
    configure (20, 50, with (plain(), &MeterFlags::twoChannels, true));
    std::atomic<bool> running { true };
    std::thread audio ([&]
                       {
                           // The first level cycles through 0 to 0.99 in steps of 0.01, and the
                           // second through 0 to 6/7, so every frame may read a different pair.
                           for (int i = 0; running.load(); ++i)
                               setLevels ((float) (i % 100) / 100.0f, (float) (i % 7) / 7.0f); });

    for (int frame = 0; frame < 200; ++frame)
    {
        const auto bars = barBounds();
        // Each frame's bars must be empty or lie inside the 20x50 view, whatever mix of old and
        // new values paint happens to read.
        EXPECT_TRUE (bars.isEmpty() || juce::Rectangle<int> (0, 0, 20, 50).contains (bars));
    }

    // The thread captures the fixture by reference, so it is stopped and joined before the fixture
    // is torn down.
    running = false;
    audio.join();
}
