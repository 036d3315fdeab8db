#pragma once

#include "AuditionMaterial.h"

#include <complex>
#include <cstddef>
#include <vector>

// What a listener checks when auditioning a stereo render against the mono
// dry material it came from: safety (finite samples, peak, DC), loudness
// against the input, and how far the sound moves over time in level,
// left/right balance, brightness (spectral centroid) and pitch.
struct AuditionFigures
{
    bool finite = true;
    double peakDb = -200.0;
    // The larger channel mean, as a linear value.
    double dcOffset = 0.0;
    // Render RMS over dry RMS (both channels against the dry on both).
    double levelChangeDb = 0.0;
    // Ranges over the render after a short settling time: level and balance
    // in dB over 20 ms frames, centroid and pitch in semitones over
    // 85 ms frames.
    double levelRangeDb = 0.0;
    double balanceRangeDb = 0.0;
    double centroidRangeSemitones = 0.0;
    double pitchRangeSemitones = 0.0;
};

class AuditionAnalysis
{
public:
    static constexpr size_t levelFrame = AuditionMaterial::chordPeriod;
    static constexpr size_t spectrumFrame = 4096;
    static constexpr size_t spectrumHop = 2048;

    AuditionAnalysis (const std::vector<float>& dry, double sampleRate);

    // settleSamples are left out of the movement ranges (not of the safety
    // and loudness figures).
    AuditionFigures measure (const std::vector<float>& left, const std::vector<float>& right, size_t settleSamples) const;

private:
    struct Spectrum
    {
        double power = 0.0;
        // The magnitude-weighted mean frequency on a semitone scale, so a
        // shift of the low partials counts as much as the ear hears it.
        double centroid = 0.0;
        // Square roots of the magnitudes on a logarithmic frequency grid:
        // the strong partials lead, the weak ones still count.
        std::vector<double> pitchProfile;
    };

    Spectrum spectrumAt (const float* left, const float* right) const;
    // The transposition (semitones) that best lines the frame's spectrum up
    // with the dry material's, and how well it matches (a correlation,
    // 1 for the same spectrum).
    double pitchShiftOf (const Spectrum& frame, double& match) const;
    void transform (std::vector<std::complex<double>>& data) const;

    const std::vector<float>& dry;
    const double sampleRate;
    double dryRms = 0.0;
    std::vector<double> window;
    std::vector<std::complex<double>> twiddles;
    std::vector<size_t> bitReversed;
    Spectrum drySpectrum;
};
