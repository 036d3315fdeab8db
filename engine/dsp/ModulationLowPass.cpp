#include "ModulationLowPass.h"

#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;
} // namespace

void ModulationLowPass::design (double frequency, double resonanceDb, double sampleRate) noexcept
{
    if (! (frequency > 0.0 && sampleRate > 2.0 * frequency))
        return;

    const double K = std::tan (pi * frequency / sampleRate);
    const double KQ = K / std::pow (10.0, resonanceDb / 20.0);
    const double K2 = K * K;
    const double D = 1.0 + KQ + K2;
    a1 = 2.0 * (K2 - 1.0) / D;
    a2 = (1.0 - KQ + K2) / D;

    // The low pass's numerator K^2 (1, 2, 1) / D equals (1 + a1 + a2) / 4
    // times (1, 2, 1); taken from the rounded a1 and a2 it passes a steady
    // signal with a gain of 1 whatever their rounding.
    const double g = 0.25 * (1.0 + a1 + a2);
    b0 = g;
    c1 = 2.0 * g - a1 * g;
    c2 = g - a2 * g;
}

void ModulationLowPass::process (float* x, int n) noexcept
{
    double m1 = s1, m2 = s2;

    for (int i = 0; i < n; ++i)
    {
        const double in = x[i];
        const double y = b0 * in + m1;
        const double next = c1 * in + m2 - a1 * m1;
        m2 = c2 * in - a2 * m1;
        m1 = next;
        x[i] = static_cast<float> (y);
    }

    // Memory that overflowed would keep the output NaN for good; it is
    // dropped so that the next block starts afresh.
    if (std::isfinite (m1) && std::isfinite (m2))
    {
        s1 = m1;
        s2 = m2;
    }
    else
    {
        reset();
    }
}
