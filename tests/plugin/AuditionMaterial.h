#pragma once

#include <cstddef>
#include <vector>

// Program material a sound designer would audition presets with, made by the
// test itself so every run hears the same thing: a sustained pad chord
// peaking at -6 dBFS and a drum loop peaking at -3 dBFS, both mono (the same
// on both channels), for 120 bpm.
class AuditionMaterial
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr double bpm = 120.0;
    // One bar of 4/4 at 120 bpm.
    static constexpr size_t barSamples = 96000;
    static constexpr float chordPeak = 0.50118723f;
    static constexpr float drumPeak = 0.70794578f;
    // The chord's partials are all multiples of sampleRate / 953 (about
    // 50.4 Hz), so it repeats every 953 samples exactly and any window of
    // whole periods has the same level. 953 is prime: no sample-and-hold
    // period of a crusher shares a factor with it, so none folds a partial
    // onto exactly 0 Hz, as a grid of 50 Hz would.
    static constexpr size_t chordPeriod = 953;

    // A major chord (voices on 4, 5, 6 and 8 times the grid, about 201,
    // 252, 302 and 403 Hz) of bright, saw-like voices.
    static std::vector<float> chord (size_t length);
    // Kick on 1 and 3, snare on 2 and 4, closed hats on the eighths; free of
    // DC over every whole bar.
    static std::vector<float> drums (size_t length);

private:
    static std::vector<float> chordPeriodSamples();
    static std::vector<float> drumBar();
    static void normalise (std::vector<float>& samples, float peak);
};
