#pragma once

// The low pass that smooths a control signal: a second-order bilinear low
// pass, designed and run in double precision with its numerator taken from
// the rounded denominator. At cutoffs of a few tens of hertz and high sample
// rates 1 + a1 + a2 is smaller than single precision can resolve next to
// a1 = -2, so a float design (or float memory) gives a steady input a gain
// that drifts far from 1 with the rate; here the gain on a steady signal is
// 1 to within a few rounding steps of double at any rate.
class ModulationLowPass
{
public:
    // resonanceDb as designBiquad takes it (Q = 10^(resonance / 20)).
    void design (double frequency, double resonanceDb, double sampleRate) noexcept;
    // Filters x in place.
    void process (float* x, int n) noexcept;
    void reset() noexcept { s1 = s2 = 0.0; }

private:
    // Transposed direct form II with the pole terms folded into the state
    // update: y = b0 x + s1, s1' = c1 x + s2 - a1 s1, s2' = c2 x - a2 s1.
    double b0 = 1.0, c1 = 0.0, c2 = 0.0, a1 = 0.0, a2 = 0.0;
    double s1 = 0.0, s2 = 0.0;
};
