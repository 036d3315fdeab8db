#pragma once

// One second-order section with a0 normalised to 1, together with the sample
// rate it was designed for (a design reads the rate from here).
struct BiquadCoefficients
{
    float sampleRate = 44100.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;
    float b0 = 0.0f;
    float b1 = 0.0f;
    float b2 = 0.0f;
};
