/*
 * Measures how a processed stereo recording differs from the dry mono material it came from:
 * overall peak, DC and level change, then how much level, left-right balance, spectral centroid
 * and pitch wander across frames after a settling time. The constructor does the one-off work: the
 * dry RMS, a Hann window, the transform's twiddle and bit-reversal tables, and the spectrum of the
 * dry material's first frame. measure cuts the recordings into level frames and overlapping
 * spectrum frames; spectrumAt transforms each, and pitchShiftOf slides its log-frequency profile
 * against the dry one. Each wander figure is the width of a Range, so a steady signal scores zero.
 */
#include "AuditionAnalysis.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr double pi = 3.14159265358979323846;
// The pitch grid: 0.2 semitone steps from 150 Hz to about 6 kHz, searched
// up to an octave each way.
constexpr double gridLowest = 150.0;
constexpr double gridStep = 0.2;
// 320 points of 0.2 semitones span 63.8 semitones, so the top point is 150 * 2^(63.8/12), near
// 5.98 kHz; 62 steps is a shift of 12.4 semitones.
constexpr int gridPoints = 320;
constexpr int largestShift = 62;
// Frames quieter than this below the loudest frame say nothing about balance,
// brightness or pitch.
constexpr double quietFrameDb = 50.0;
// A spectrum that matches no transposition of the dry chord this well (an
// inharmonic one, say) has no pitch to measure.
constexpr double pitchMatchNeeded = 0.9;

// Power below 1e-20 counts as 1e-20, so silence reads -200 dB rather than minus infinity.
double decibels (double power)
{
    return 10.0 * std::log10 (std::max (power, 1.0e-20));
}

struct Range
{
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();

    void add (double value)
    {
        low = std::min (low, value);
        high = std::max (high, value);
    }

    // A Range that was never added to still holds infinity and minus infinity, so its width is 0
    // rather than infinite.
    double width() const { return high >= low ? high - low : 0.0; }
};
} // namespace

AuditionAnalysis::AuditionAnalysis (const std::vector<float>& dryMaterial, double rate)
    : dry (dryMaterial)
    , sampleRate (rate)
    , window (spectrumFrame)
{
    double sum = 0.0;

    for (const auto x : dry)
        sum += static_cast<double> (x) * x;

    // Empty dry material divides by 1, giving an RMS of 0.
    dryRms = std::sqrt (sum / static_cast<double> (std::max<size_t> (dry.size(), 1)));

    for (size_t i = 0; i < spectrumFrame; ++i)
        window[i] = 0.5 - 0.5 * std::cos (2.0 * pi * static_cast<double> (i) / static_cast<double> (spectrumFrame));

    for (size_t k = 0; k < spectrumFrame / 2; ++k)
        twiddles.push_back (std::polar (1.0, -2.0 * pi * static_cast<double> (k) / static_cast<double> (spectrumFrame)));

    // Counts j up in bit-reversed order by carrying from the top bit down; for a frame of 8 this
    // gives 0, 4, 2, 6, 1, 5, 3, 7, which transform uses to reorder its input.
    for (size_t i = 0, j = 0; i < spectrumFrame; ++i)
    {
        bitReversed.push_back (j);
        size_t bit = spectrumFrame >> 1;

        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;

        j ^= bit;
    }

    // Dry material shorter than one frame leaves drySpectrum empty; pitchShiftOf then reports a
    // match of 0, so the pitch range stays 0.
    if (dry.size() >= spectrumFrame)
        drySpectrum = spectrumAt (dry.data(), dry.data());
}

AuditionFigures AuditionAnalysis::measure (const std::vector<float>& left, const std::vector<float>& right, size_t settleSamples) const
{
    AuditionFigures figures;
    const size_t length = std::min (left.size(), right.size());
    double sumLeft = 0.0, sumRight = 0.0, energy = 0.0, peak = 0.0;

    for (size_t i = 0; i < length; ++i)
    {
        const double l = left[i], r = right[i];
        figures.finite = figures.finite && std::isfinite (l) && std::isfinite (r);
        sumLeft += l;
        sumRight += r;
        energy += l * l + r * r;
        peak = std::max ({ peak, std::abs (l), std::abs (r) });
    }

    // A non-finite or empty recording returns with finite false and every other figure at its
    // default.
    if (! figures.finite || length == 0)
    {
        figures.finite = false;
        return figures;
    }

    figures.peakDb = 20.0 * std::log10 (std::max (peak, 1.0e-10));
    figures.dcOffset = std::max (std::abs (sumLeft), std::abs (sumRight)) / static_cast<double> (length);
    // Mean power per sample over both channels against the dry power; with silent dry material the
    // reference sits at the -200 dB floor.
    figures.levelChangeDb = decibels (energy / (2.0 * static_cast<double> (length))) - decibels (dryRms * dryRms);

    // Level and balance, in frames of whole chord periods.
    Range level, balance;
    std::vector<std::pair<double, double>> frames;

    // Frames start after settleSamples, and a partial last frame is dropped.
    for (size_t start = settleSamples; start + levelFrame <= length; start += levelFrame)
    {
        double l2 = 0.0, r2 = 0.0;

        for (size_t i = start; i < start + levelFrame; ++i)
        {
            l2 += static_cast<double> (left[i]) * left[i];
            r2 += static_cast<double> (right[i]) * right[i];
        }

        frames.emplace_back (l2, r2);
        level.add (std::max (decibels ((l2 + r2) / (2.0 * levelFrame)), -100.0));
    }

    // Balance waits for every level frame, since quiet frames are judged against level.high; each
    // balance is clamped to ±40 dB so a silent channel cannot blow the range up.
    for (const auto& [l2, r2] : frames)
        if (decibels ((l2 + r2) / (2.0 * levelFrame)) > level.high - quietFrameDb)
            balance.add (std::clamp (decibels (l2) - decibels (r2), -40.0, 40.0));

    figures.levelRangeDb = level.width();
    figures.balanceRangeDb = balance.width();

    // Brightness and pitch.
    std::vector<Spectrum> spectra;
    double loudest = 0.0;

    for (size_t start = settleSamples; start + spectrumFrame <= length; start += spectrumHop)
    {
        spectra.push_back (spectrumAt (left.data() + start, right.data() + start));
        loudest = std::max (loudest, spectra.back().power);
    }

    Range centroid, pitch;

    for (const auto& spectrum : spectra)
    {
        // Skips spectra 50 dB under the loudest; if every spectrum is silent, both sides sit at
        // the -200 dB floor and none is skipped.
        if (decibels (spectrum.power) < decibels (loudest) - quietFrameDb)
            continue;

        centroid.add (spectrum.centroid);
        double match = 0.0;
        const auto shift = pitchShiftOf (spectrum, match);

        if (match >= pitchMatchNeeded)
            pitch.add (shift);
    }

    figures.centroidRangeSemitones = centroid.width();
    figures.pitchRangeSemitones = pitch.width();
    return figures;
}

AuditionAnalysis::Spectrum AuditionAnalysis::spectrumAt (const float* left, const float* right) const
{
    std::vector<std::complex<double>> data (spectrumFrame);

    // Left and right are averaged into one real, windowed frame.
    for (size_t i = 0; i < spectrumFrame; ++i)
        data[i] = 0.5 * (static_cast<double> (left[i]) + right[i]) * window[i];

    transform (data);

    Spectrum spectrum;
    const double binWidth = sampleRate / static_cast<double> (spectrumFrame);
    double weighted = 0.0, magnitudes = 0.0;
    std::vector<double> magnitude (spectrumFrame / 2);

    for (size_t bin = 1; bin < spectrumFrame / 2; ++bin)
    {
        magnitude[bin] = std::abs (data[bin]);
        spectrum.power += magnitude[bin] * magnitude[bin];
        // The centroid is the magnitude-weighted mean of 12 * log2 of each bin's frequency, in
        // semitones above 1 Hz; bin 0 is left out because log2 of 0 Hz is undefined.
        weighted += magnitude[bin] * 12.0 * std::log2 (static_cast<double> (bin) * binWidth);
        magnitudes += magnitude[bin];
    }

    spectrum.centroid = magnitudes > 0.0 ? weighted / magnitudes : 0.0;
    spectrum.pitchProfile.resize (gridPoints);

    for (int k = 0; k < gridPoints; ++k)
    {
        // Grid point k lies at 150 * 2^(0.2k/12) Hz; dividing by the bin width gives a fractional
        // bin, read by linear interpolation between its two neighbours, and the square root
        // flattens loud partials.
        const double position = gridLowest * std::pow (2.0, gridStep * k / 12.0) / binWidth;
        const auto below = static_cast<size_t> (position);
        const double fraction = position - static_cast<double> (below);
        // Points whose upper neighbour lies beyond the half spectrum read 0.
        const double value = below + 1 < magnitude.size() ? magnitude[below] * (1.0 - fraction) + magnitude[below + 1] * fraction : 0.0;
        spectrum.pitchProfile[static_cast<size_t> (k)] = std::sqrt (value);
    }

    return spectrum;
}

double AuditionAnalysis::pitchShiftOf (const Spectrum& frame, double& match) const
{
    match = 0.0;

    if (drySpectrum.pitchProfile.empty())
        return 0.0;

    const auto& reference = drySpectrum.pitchProfile;
    const auto& levels = frame.pitchProfile;
    // Starting below any possible score means the first shift is taken even when every score is 0,
    // and match then reports that 0.
    double bestScore = -1.0;
    int bestShift = 0;

    for (int shift = -largestShift; shift <= largestShift; ++shift)
    {
        double score = 0.0, referenceNorm = 0.0, levelsNorm = 0.0;

        // Only the overlapping part of the two profiles is compared, so a shift of 62 uses 258
        // points.
        for (int k = std::max (0, -shift); k < gridPoints && k + shift < gridPoints; ++k)
        {
            const double a = reference[static_cast<size_t> (k)], b = levels[static_cast<size_t> (k + shift)];
            score += a * b;
            referenceNorm += a * a;
            levelsNorm += b * b;
        }

        // Cosine similarity over the overlap; the profiles are non-negative, so it lies between 0
        // and 1.
        score = referenceNorm > 0.0 && levelsNorm > 0.0 ? score / std::sqrt (referenceNorm * levelsNorm) : 0.0;

        if (score > bestScore)
        {
            bestScore = score;
            bestShift = shift;
        }
    }

    match = bestScore;
    // Grid steps become semitones: a best shift of 5 is 1.0 semitone up.
    return gridStep * bestShift;
}

// In-place radix-2 transform of one spectrum frame.
void AuditionAnalysis::transform (std::vector<std::complex<double>>& data) const
{
    const size_t n = data.size();

    for (size_t i = 0; i < n; ++i)
        if (i < bitReversed[i])
            std::swap (data[i], data[bitReversed[i]]);

    for (size_t length = 2; length <= n; length <<= 1)
    {
        // A stage of span length uses every n/length-th twiddle, that is e^(-2πik/length), and
        // each butterfly combines an element of the span's first half with its partner in the
        // second.
        const size_t twiddleStep = n / length;

        for (size_t start = 0; start < n; start += length)
        {
            for (size_t k = 0; k < length / 2; ++k)
            {
                const auto even = data[start + k];
                const auto odd = data[start + k + length / 2] * twiddles[k * twiddleStep];
                data[start + k] = even + odd;
                data[start + k + length / 2] = even - odd;
            }
        }
    }
}
