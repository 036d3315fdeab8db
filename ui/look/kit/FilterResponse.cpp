/*
 * Maps between pixels, frequencies and dB levels for the filter displays, and evaluates a biquad
 * design's magnitude on those axes. Inputs are first cleared of non-finite values and held to the
 * axes' limits. A display designs coefficients with design, samples magnitudeAt at
 * frequencyAtColumn for each column, turns the result into dB with levelOf and places it with
 * rowOfLevel.
 */
#include "ui/look/kit/FilterResponse.h"

#include "BiquadDesign.h"
#include "VectorPrimitives.h"

#include <algorithm>
#include <cmath>
#include <complex>

// A non-finite gain is drawn as 0 dB. The fixed design rate is set on the coefficients before they
// are designed.
BiquadCoefficients FilterResponse::design (float frequency, float resonanceDb, float gainDb, int type) const
{
    BiquadCoefficients coefficients;
    coefficients.sampleRate = designSampleRate;
    designBiquad (coefficients, clampedFrequency (frequency), clampedResonance (resonanceDb), std::isfinite (gainDb) ? gainDb : 0.0f, type);
    return coefficients;
}

// Positive infinity goes to the top of the range. NaN and negative infinity go to the bottom,
// since NaN > 0 is false. clampedResonance below treats them the same way.
float FilterResponse::clampedFrequency (float frequency) const
{
    if (! std::isfinite (frequency))
        return frequency > 0.0f ? highestFrequency : minFrequency;
    return std::clamp (frequency, minFrequency, highestFrequency);
}

float FilterResponse::clampedResonance (float resonanceDb)
{
    if (! std::isfinite (resonanceDb))
        return resonanceDb > 0.0f ? resonanceLimit : -resonanceLimit;
    return std::clamp (resonanceDb, -resonanceLimit, resonanceLimit);
}

// Columns are evenly spaced in octaves. With the defaults (12 Hz, 11 octaves) and width 1100,
// column 100 is one octave up at 24 Hz, and column 1100 would be 24576 Hz, which is held at
// highestFrequency.
float FilterResponse::frequencyAtColumn (int x, int width) const
{
    if (width <= 0)
        return minFrequency;
    const auto octave = static_cast<double> (x) * octaves / width;
    return std::clamp (static_cast<float> (minFrequency * std::exp2 (octave)), minFrequency, highestFrequency);
}

// The inverse of frequencyAtColumn, without its clamp; positive infinity lands at the right edge.
// Example: 48 Hz on an 1100-pixel display with the defaults is two octaves up, at column 200.
float FilterResponse::columnOfFrequency (float frequency, float width) const
{
    if (! (frequency > 0.0f) || octaves <= 0)
        return 0.0f;
    if (! std::isfinite (frequency))
        return width;
    return std::log2 (frequency / minFrequency) * width / static_cast<float> (octaves);
}

// Linear in dB. With dbRange 24 and height 240, +24 dB is row 0, 0 dB is row 120 and -24 dB is row
// 240. Levels beyond the range fall outside the display rather than being clamped.
float FilterResponse::rowOfLevel (float db, float height) const
{
    if (! std::isfinite (db))
        db = db > 0.0f ? dbRange : -dbRange;
    return height - height / (2.0f * dbRange) * (dbRange + db);
}

// Evaluates (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2) on the unit circle at omega = pi f
// / nyquist, so 22050 Hz maps to omega = pi.
double FilterResponse::magnitudeAt (const BiquadCoefficients& c, float frequency)
{
    const auto omega = static_cast<double> (frequency) * 3.14159265358979323846 / nyquist;
    const auto z1 = std::polar (1.0, -omega);
    const auto z2 = z1 * z1;
    const auto numerator = static_cast<double> (c.b0) + static_cast<double> (c.b1) * z1 + static_cast<double> (c.b2) * z2;
    const auto denominator = 1.0 + static_cast<double> (c.a1) * z1 + static_cast<double> (c.a2) * z2;
    return std::abs (numerator) / std::abs (denominator);
}

// Zero, negative and NaN magnitudes give the floor directly, since their logarithm is not finite.
float FilterResponse::levelOf (double magnitude)
{
    if (! (magnitude > 0.0) || std::isnan (magnitude))
        return silenceFloorDb;
    return std::max (static_cast<float> (20.0 * std::log10 (magnitude)), silenceFloorDb);
}

float FilterResponse::frequencyAtProportion (float proportion, float start, float end)
{
    const auto low = frequencyToNote (start);
    const auto high = frequencyToNote (end);
    return noteToFrequency (low + (high - low) * proportion);
}

// Halves each colour channel, for example 0xff becomes 0x7f, and sets alpha to 0x66 whatever the
// input's alpha.
juce::Colour FilterResponse::liveFill (juce::Colour colour)
{
    const auto half = [] (juce::uint8 channel)
    { return static_cast<juce::uint8> (channel / 2); };
    return juce::Colour (half (colour.getRed()), half (colour.getGreen()), half (colour.getBlue()), static_cast<juce::uint8> (0x66));
}
