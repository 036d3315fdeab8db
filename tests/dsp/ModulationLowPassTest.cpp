#include "ModulationLowPass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// The modulation smoother against the analytic second-order low pass it
// stands for: a steady input passes with a gain of 1 and the cutoff keeps
// its level Q = 10^(-3 / 20) at every sample rate a host may run, down to
// the Delay's 28 Hz at 384 kHz, where a single-precision design is far off.
namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double resonanceDb = -3.0;

struct Design
{
    double frequency;
    double sampleRate;
};

class ModulationLowPassDesigns : public ::testing::TestWithParam<Design>
{
};

// The filter's output level for a sine of the given frequency, once settled:
// correlated against sine and cosine over whole periods.
double levelAt (ModulationLowPass& filter, double frequency, double sampleRate)
{
    const auto period = sampleRate / frequency;
    const auto settle = static_cast<int> (sampleRate);
    const auto measured = static_cast<int> (std::round (10.0 * period));
    std::vector<float> x (static_cast<size_t> (settle + measured));

    for (size_t i = 0; i < x.size(); ++i)
        x[i] = static_cast<float> (std::sin (2.0 * pi * frequency * static_cast<double> (i) / sampleRate));

    for (size_t start = 0; start < x.size(); start += 512)
        filter.process (x.data() + start, static_cast<int> (std::min<size_t> (512, x.size() - start)));

    double in = 0.0, quadrature = 0.0;

    for (int i = settle; i < settle + measured; ++i)
    {
        const double phase = 2.0 * pi * frequency * static_cast<double> (i) / sampleRate;
        in += x[static_cast<size_t> (i)] * std::sin (phase);
        quadrature += x[static_cast<size_t> (i)] * std::cos (phase);
    }

    return 2.0 * std::hypot (in, quadrature) / measured;
}
} // namespace

TEST_P (ModulationLowPassDesigns, PassesASteadySignalWithUnityGain)
{
    const auto [frequency, sampleRate] = GetParam();
    ModulationLowPass filter;
    filter.design (frequency, resonanceDb, sampleRate);

    std::vector<float> x (static_cast<size_t> (sampleRate), 0.75f);

    for (int pass = 0; pass < 2; ++pass)
    {
        std::fill (x.begin(), x.end(), 0.75f);

        for (size_t start = 0; start < x.size(); start += 32)
            filter.process (x.data() + start, static_cast<int> (std::min<size_t> (32, x.size() - start)));
    }

    EXPECT_NEAR (x.back() / 0.75f, 1.0, 1.0e-4);
}

TEST_P (ModulationLowPassDesigns, KeepsItsCutoffAndShape)
{
    const auto [frequency, sampleRate] = GetParam();
    const double q = std::pow (10.0, resonanceDb / 20.0);

    // The bilinear design with a prewarped cutoff: |H| = Q at the cutoff,
    // and an octave above it the analog response at the warped frequency.
    const double warpedOctave = std::tan (pi * 2.0 * frequency / sampleRate) / std::tan (pi * frequency / sampleRate);
    const double octaveLevel = 1.0 / std::hypot (1.0 - warpedOctave * warpedOctave, warpedOctave / q);

    ModulationLowPass atCutoff, anOctaveUp;
    atCutoff.design (frequency, resonanceDb, sampleRate);
    anOctaveUp.design (frequency, resonanceDb, sampleRate);

    EXPECT_NEAR (levelAt (atCutoff, frequency, sampleRate), q, 1.0e-3);
    EXPECT_NEAR (levelAt (anOctaveUp, 2.0 * frequency, sampleRate), octaveLevel, 1.0e-3);
}

INSTANTIATE_TEST_SUITE_P (Rates, ModulationLowPassDesigns, ::testing::Values (Design { 100.0, 22050.0 }, Design { 100.0, 44100.0 }, Design { 100.0, 48000.0 }, Design { 100.0, 96000.0 }, Design { 100.0, 192000.0 }, Design { 100.0, 384000.0 }, Design { 28.0, 22050.0 }, Design { 28.0, 44100.0 }, Design { 28.0, 48000.0 }, Design { 28.0, 96000.0 }, Design { 28.0, 192000.0 }, Design { 28.0, 384000.0 }), [] (const ::testing::TestParamInfo<Design>& info)
                          { return std::to_string (static_cast<int> (info.param.frequency)) + "HzAt" + std::to_string (static_cast<int> (info.param.sampleRate)); });
