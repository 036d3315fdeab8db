#pragma once

#include "ProcessBlock.h"
#include "VectorPrimitives.h"

namespace KavronDSP
{
// Mixes an effect's output with the untouched input, per sample, from a
// mix in percent. Linear mode crossfades the gains (dry 1 - mix, wet mix);
// equal-gain mode keeps both at unity up to the middle and then fades one
// of them, optionally shaped by a power of 1.5.
class DryWet : public ProcessBlock
{
public:
    DryWet();

    // All arrays hold numSamples values (at most workBufferSize). out may
    // be the same array as dry or wet: both are read before out is
    // written.
    void process (const float* dry, const float* wet, float* out, int numSamples, const float* mixPercent);

    void setEqualGain (bool shouldUseEqualGain) noexcept { equalGain = shouldUseEqualGain; }
    bool isEqualGain() const noexcept { return equalGain; }
    void setShaped (bool shouldBeShaped) noexcept { shaped = shouldBeShaped; }

private:
    void processLinear (const float* dry, const float* wet, float* out, int numSamples, const float* mixPercent);
    // Equal-gain mode only.
    void computeGains (int numSamples);

    WorkBuffer mix, dryGain, wetGain, exponent;
    bool equalGain = true;
    bool shaped = true;
};
} // namespace KavronDSP
