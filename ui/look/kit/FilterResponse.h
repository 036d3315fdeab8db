#pragma once

#include "BiquadCoefficients.h"

#include <juce_graphics/juce_graphics.h>

// The frequency and level axes of the kit's filter displays and the response
// they draw. Curves are evaluated for a design at 44100 Hz whatever the
// engine runs at, so a display looks the same in every session; the
// frequency is held a little under the design's Nyquist frequency, where the
// bilinear design stops being usable.
class FilterResponse
{
public:
    static constexpr float designSampleRate = 44100.0f;
    static constexpr float nyquist = 22050.0f;
    static constexpr float highestFrequency = 21940.2985f;
    static constexpr float resonanceLimit = 24.0f;
    // Responses are drawn in dB; a magnitude of zero (a notch right on its
    // frequency) or a broken design would give minus infinity, which no path
    // can hold, so levels stop here.
    static constexpr float silenceFloorDb = -120.0f;

    float minFrequency = 12.0f;
    int octaves = 11;
    float dbRange = 24.0f;

    // The design drawn for a frequency, resonance (both clamped to what the
    // display shows) and gain.
    BiquadCoefficients design (float frequency, float resonanceDb, float gainDb, int type) const;

    // The frequency under pixel column x of a display width pixels wide.
    float frequencyAtColumn (int x, int width) const;

    // The column of a frequency; frequencies at or below zero (and
    // non-finite ones) sit at the left edge instead of at minus infinity.
    float columnOfFrequency (float frequency, float width) const;

    // The row of a level in dB: +dbRange at the top, -dbRange at the bottom.
    float rowOfLevel (float db, float height) const;

    float clampedFrequency (float frequency) const;
    static float clampedResonance (float resonanceDb);

    // |H| of a design at a frequency (Hz, against the design's 22050 Hz
    // Nyquist frequency), in double precision.
    static double magnitudeAt (const BiquadCoefficients& coefficients, float frequency);

    // 20 log10 of a magnitude, never below silenceFloorDb.
    static float levelOf (double magnitude);

    // The frequency a proportion of the way from start to end on a note
    // scale (the vector primitives' note conversions, with their limits).
    static float frequencyAtProportion (float proportion, float start, float end);

    // The fill of a live response: the view's colour at half brightness,
    // translucent, so the settings' curve stands out in front of it.
    static juce::Colour liveFill (juce::Colour colour);
};
