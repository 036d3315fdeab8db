#include "DelayLine.h"
#include "CircularBuffer.h"
#include "DelayReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;

// Runs a whole signal through one channel in sub-blocks of at most 64
// samples (a line that writes after reading needs them), with a constant
// time and feedback.
std::vector<float> runLine (DelayLine& line, std::vector<float> signal, float timeMs, float feedback, int channel = 0)
{
    DelayLineParameters parameters;
    parameters.time = BlockParameterValue::ofConstant (timeMs);
    parameters.feedback = BlockParameterValue::ofConstant (feedback);

    for (size_t start = 0; start < signal.size(); start += 64)
        line.process (signal.data() + start, int (std::min<size_t> (64, signal.size() - start)), channel, parameters);

    return signal;
}

std::vector<float> impulse (int length)
{
    std::vector<float> x ((size_t) length, 0.0f);
    x[0] = 1.0f;
    return x;
}

// Centre of mass of a response: the interpolators reproduce straight
// lines exactly, so their impulse response has unit sum and its first
// moment is the fractional delay.
double centroid (const std::vector<float>& h)
{
    double sum = 0.0, moment = 0.0;
    for (size_t i = 0; i < h.size(); ++i)
    {
        sum += h[i];
        moment += double (i) * h[i];
    }
    return moment / sum;
}
} // namespace

// The echo lies d + 65 samples after the input (cubic), d never below 64.
TEST (DelayLine, EchoLiesAtTheDelayPlus65Samples)
{
    const struct
    {
        double sampleRate;
        float timeMs;
        double expectedDelay;
    } cases[] = {
        { 44100.0, 2.0f, 153.2 }, // 88.2 samples + 65
        { 44100.0, 10.0f, 506.0 }, // 441 + 65
        { 48000.0, 50.0f, 2465.0 }, // 2400 + 65
        { 44100.0, 1.0f, 129.0 }, // 44.1 samples read as 64
        { 44100.0, 0.0f, 129.0 },
        { 44100.0, -5.0f, 129.0 },
    };

    for (const auto& k : cases)
    {
        DelayLine line (500.0f);
        line.prepare (2, k.sampleRate);
        const auto out = runLine (line, impulse (4096), k.timeMs, 0.0f);

        EXPECT_NEAR (centroid (out), k.expectedDelay, 2.0e-3) << k.timeMs << " ms";
        EXPECT_NEAR (std::accumulate (out.begin(), out.end(), 0.0), 1.0, 1.0e-5);

        const auto whole = size_t (std::floor (k.expectedDelay));
        for (size_t i = 0; i < out.size(); ++i)
        {
            if (i + 1 < whole || i > whole + 2)
            {
                ASSERT_EQ (out[i], 0.0f) << k.timeMs << " ms at " << i;
            }
        }
    }
}

// Feedback repeats the echo every d + 65 samples, scaled by the feedback
// factor each time; the other channel stays silent.
TEST (DelayLine, FeedbackRepeatsEchoes)
{
    DelayLine line (500.0f);
    line.prepare (2, 48000.0);
    const float timeMs = 2.5f; // 120 samples: repeats every 185
    const auto out = runLine (line, impulse (1024), timeMs, 0.5f);

    for (int repeat = 1; repeat <= 5; ++repeat)
    {
        const std::vector<float> echo (out.begin() + 185 * repeat - 2, out.begin() + 185 * repeat + 3);
        const double level = std::accumulate (echo.begin(), echo.end(), 0.0);
        EXPECT_NEAR (level, std::pow (0.5, repeat - 1), 1.0e-4) << repeat;
        EXPECT_NEAR (185.0 * repeat - 2.0 + centroid (echo), 185.0 * repeat, 1.0e-3) << repeat;
    }

    const auto other = runLine (line, std::vector<float> (1024, 0.0f), timeMs, 0.5f, 1);
    for (float y : other)
        ASSERT_EQ (y, 0.0f);
}

// A time that changes every sample moves the read point every sample: a sine
// read back through a swept delay equals the sine at the swept position,
// within the cubic interpolator's error for a 200 Hz tone (5e-4). The run is
// long enough to wrap the storage twice.
TEST (DelayLine, PerSampleTimeFollowsTheSweep)
{
    const double sampleRate = 44100.0;
    const double w = 2.0 * pi * 200.0 / sampleRate;
    DelayLine line (500.0f);
    line.prepare (1, sampleRate);

    std::vector<float> times (64), feedback (64, 0.0f);
    DelayLineParameters parameters;
    parameters.time = BlockParameterValue::ofBuffer (times.data());
    parameters.feedback = BlockParameterValue::ofConstant (0.0f);

    const auto timeAt = [] (int n)
    { return float (20.0 + 15.0 * std::sin (2.0 * pi * n / 20000.0)); };
    double worst = 0.0;

    for (int start = 0; start < 60000; start += 64)
    {
        std::vector<float> block (64);
        for (int i = 0; i < 64; ++i)
        {
            block[(size_t) i] = float (std::sin (w * (start + i)));
            times[(size_t) i] = timeAt (start + i);
        }

        line.process (block.data(), 64, 0, parameters);

        for (int i = 0; i < 64; ++i)
        {
            const int n = start + i;
            const double delay = double (times[(size_t) i] * 0.001f * float (sampleRate)) + 65.0;
            if (n > 3000)
                worst = std::max (worst, std::abs (block[(size_t) i] - std::sin (w * (n - delay))));
        }
    }

    EXPECT_LT (worst, 5.0e-4);
}

// Without writing, the line outputs what it would have written; passDelayed
// selects the delayed signal instead of the input.
TEST (DelayLine, WriteAndPassOptions)
{
    for (bool passDelayed : { false, true })
    {
        DelayLine line (500.0f);
        line.prepare (1, 44100.0);
        runLine (line, impulse (64), 1.0f, 0.0f); // leaves an echo at 129

        DelayLineParameters parameters;
        parameters.time = BlockParameterValue::ofConstant (1.0f);
        parameters.feedback = BlockParameterValue::ofConstant (0.0f);
        parameters.writeToLine = false;
        parameters.passDelayed = passDelayed;

        std::vector<float> block (64, 0.25f);
        line.process (block.data(), 64, 0, parameters); // samples 64..127
        line.process (block.data(), 64, 0, parameters); // samples 128..191

        EXPECT_EQ (block[1], passDelayed ? 1.0f : 0.25f);
        EXPECT_EQ (block[2], passDelayed ? 0.0f : 0.25f);
    }
}

// reset silences the line: only silence comes out until new input echoes.
TEST (DelayLine, ResetSilences)
{
    DelayLine line (500.0f);
    line.prepare (2, 44100.0);

    std::vector<float> noise (2048);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = float (std::sin (double (i) * 0.37) + 0.3 * std::cos (double (i) * 1.7));

    runLine (line, noise, 10.0f, 0.9f);
    line.reset();

    auto out = runLine (line, std::vector<float> (4096, 0.0f), 10.0f, 0.9f);
    for (float y : out)
        ASSERT_EQ (y, 0.0f);

    std::vector<float> later ((size_t) 1024, 0.0f);
    later[0] = 1.0f;
    out = runLine (line, later, 10.0f, 0.0f);
    EXPECT_NEAR (centroid (out), 506.0, 1.0e-3);
}

// Writing exactly up to position L + 3 stays unwrapped; the next write wraps
// to position 4 and refreshes positions 0..3 from L..L+3.
TEST (CircularBuffer, WrapsAfterTheLastPosition)
{
    CircularBuffer buffer;
    buffer.allocate (44100.0f, 500.0f);
    const int L = buffer.getLength();
    ASSERT_EQ (L, 22116); // 22050 rounded up to 22052, plus 64

    std::vector<float> ramp ((size_t) L);
    std::iota (ramp.begin(), ramp.end(), 1.0f);

    buffer.write (ramp.data(), L); // positions 4 .. L+3
    EXPECT_EQ (buffer.getWritePosition(), L + 4);
    EXPECT_EQ (buffer.getSamples()[L + 3], float (L));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (buffer.getSamples()[i], 0.0f);

    const float next[3] = { -1.0f, -2.0f, -3.0f };
    buffer.write (next, 3);
    EXPECT_EQ (buffer.getWritePosition(), 7);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (buffer.getSamples()[i], float (L - 3 + i)) << i;
    EXPECT_EQ (buffer.getSamples()[4], -1.0f);
    EXPECT_EQ (buffer.getSamples()[6], -3.0f);

    // A write across the end splits at L + 4 and mirrors L..L+3 again.
    buffer.write (ramp.data(), L - 6); // positions 7 .. L
    const float five[5] = { 10.0f, 11.0f, 12.0f, 13.0f, 14.0f };
    buffer.write (five, 5);
    EXPECT_EQ (buffer.getWritePosition(), 6);
    const float expected[6] = { float (L - 6), 10.0f, 11.0f, 12.0f, 13.0f, 14.0f };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (buffer.getSamples()[i], expected[i]) << i;
    EXPECT_EQ (buffer.getSamples()[L + 3], 12.0f);
}

TEST (CircularBuffer, SizesAndStoresNonFiniteAsZero)
{
    const struct
    {
        float sampleRate, maxMs;
        int length;
    } cases[] = {
        { 44100.0f, 500.0f, 22116 },
        { 44100.0f, 5000.0f, 220564 },
        { 48000.0f, 5000.0f, 240064 },
        { 44100.0f, 0.0f, CircularBuffer::minimumLength },
        { std::numeric_limits<float>::quiet_NaN(), 500.0f, CircularBuffer::minimumLength },
    };

    for (const auto& k : cases)
    {
        CircularBuffer buffer;
        buffer.allocate (k.sampleRate, k.maxMs);
        EXPECT_EQ (buffer.getLength(), k.length) << k.sampleRate << " " << k.maxMs;
        EXPECT_EQ (buffer.getWritePosition(), 4);
    }

    CircularBuffer buffer;
    buffer.allocate (44100.0f, 100.0f);
    const float bad[3] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 2.0f };
    buffer.write (bad, 3);
    EXPECT_EQ (buffer.getSamples()[4], 0.0f);
    EXPECT_EQ (buffer.getSamples()[5], 0.0f);
    EXPECT_EQ (buffer.getSamples()[6], 2.0f);
}

// The reader on its own, written before read (as the pitch shifter uses it)
// with blocks of up to 4096 samples: reads land d + 64 (linear) or d + 65
// (cubic) samples back at every position of the storage cycle, within the
// interpolators' error for a 300 Hz tone (linear 2.5e-3, cubic 5e-5). Delays
// far beyond the storage are limited and stay inside it.
TEST (DelayReader, WholeBlocksAtEveryPositionOfTheCycle)
{
    const double sampleRate = 44100.0;
    const double w = 2.0 * pi * 300.0 / sampleRate;

    for (int interpolation : { int (DelayReader::linear), int (DelayReader::cubic) })
    {
        for (int blockLength : { 1, 64, 1000, 4096 })
        {
            CircularBuffer buffer;
            buffer.allocate (float (sampleRate), 100.0f);
            ASSERT_EQ (buffer.getLength(), 4476); // the least for 4096-sample blocks
            DelayReader reader;
            reader.setInterpolation (interpolation);
            reader.setSampleRate (float (sampleRate));

            std::vector<float> in ((size_t) blockLength), seconds ((size_t) blockLength), out ((size_t) blockLength);
            double worst = 0.0;
            const double tolerance = interpolation == DelayReader::linear ? 2.5e-3 : 5.0e-5;
            const int total = 3 * buffer.getLength() + 4096;

            for (int start = 0; start < total; start += blockLength)
            {
                // Below the minimum, a fraction, and far beyond the storage.
                const int kind = (start / 700) % 3;
                const double wanted = kind == 0 ? 10.0 : (kind == 1 ? 200.37 : 1.0e9);

                for (int i = 0; i < blockLength; ++i)
                {
                    in[(size_t) i] = float (std::sin (w * (start + i)));
                    seconds[(size_t) i] = float (wanted / sampleRate);
                }

                buffer.write (in.data(), blockLength);
                reader.read (seconds.data(), out.data(), buffer, blockLength);

                for (int i = 0; i < blockLength; ++i)
                {
                    const int n = start + i;
                    ASSERT_LE (std::abs (out[(size_t) i]), 1.01f);
                    if (kind == 2)
                        continue;

                    const double d = std::max (double (seconds[(size_t) i] * float (sampleRate)), 64.0);
                    const double back = d + (interpolation == DelayReader::linear ? 64.0 : 65.0);
                    if (n - back > 4.0)
                        worst = std::max (worst, std::abs (out[(size_t) i] - std::sin (w * (n - back))));
                }
            }

            EXPECT_LT (worst, tolerance) << "interpolation " << interpolation << " block " << blockLength;
        }
    }
}

// Bad times read at the limits and bad samples never come back out.
TEST (DelayLine, NonFiniteTimesAndSamples)
{
    DelayLine line (500.0f);
    line.prepare (1, 44100.0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    for (float timeMs : { nan, inf, -inf, 1.0e30f })
    {
        std::vector<float> x (256, 1.0f);
        x[10] = nan;
        x[11] = inf;
        const auto out = runLine (line, x, timeMs, 0.9f);
        for (float y : out)
            ASSERT_TRUE (std::isfinite (y)) << timeMs;
    }

    // NaN feedback is stored as silence: the line recovers at once.
    std::vector<float> feedback (64, nan), times (64, 5.0f), x (64, 1.0f);
    DelayLineParameters parameters;
    parameters.time = BlockParameterValue::ofBuffer (times.data());
    parameters.feedback = BlockParameterValue::ofBuffer (feedback.data());
    line.process (x.data(), 64, 0, parameters);

    const auto out = runLine (line, std::vector<float> (4096, 0.5f), 5.0f, 0.5f);
    for (float y : out)
        ASSERT_TRUE (std::isfinite (y));
}
