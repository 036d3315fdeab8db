#pragma once

#include "ProcessBlock.h"
#include "VectorPrimitives.h"

#include <memory>

class BiquadFilter;

struct WaveshaperParameters
{
    // 0..1 for most curves; the knee width in dB for the soft-knee limiter.
    BlockParameterValue drive;
    BlockParameterValue harmonicsAmount;
    BlockParameterValue harmonicsRate;
    // Added to the input before the curve, in percent of full scale.
    BlockParameterValue offsetPercent;
};

// Bends each sample through one of thirteen transfer curves, with optional
// input offset, added harmonics and a 20 Hz high-pass after the curve.
//
// Types: 0 hard clip, 1 cubic soft clip, 2 normalised tanh, 3 exponential,
// 4 sine, 5..8 Chebyshev 2..5, 9 skew, 10 power, 11 tube, 12 soft-knee
// limiter. Other types skip the curve. The owner sets type and the options
// directly.
class Waveshaper : public MultiChannelProcessBlock<WaveshaperParameters>
{
public:
    enum Type
    {
        hardClip = 0,
        cubicSoftClip,
        normalisedTanh,
        exponential,
        sine,
        chebyshev2,
        chebyshev3,
        chebyshev4,
        chebyshev5,
        skew,
        power,
        tube,
        softKneeLimiter,
        numTypes
    };

    Waveshaper();
    ~Waveshaper() override;

    void prepare (int numChannels, double newSampleRate) override;
    void reset() override;
    void process (float* buffer, int numSamples, int channel, const WaveshaperParameters& parameters) override;

    int type = hardClip;
    bool harmonicsOn = false;
    bool dcFilterOn = false;
    // Direction of the skew curve's bend.
    bool positiveSkew = false;

private:
    void applyOffset (float* x, int n, const BlockParameterValue& offsetPercent);
    void applyCurve (float* x, int n, const BlockParameterValue& drive);
    void applyHarmonics (float* x, int n, const WaveshaperParameters& parameters);
    void applyDcFilter (float* x, int n, int channel);

    void hardClipCurve (float* x, int n);
    void cubicSoftClipCurve (float* x, int n);
    void tanhCurve (float* x, int n, const BlockParameterValue& drive);
    void exponentialCurve (float* x, int n, const BlockParameterValue& drive);
    void sineCurve (float* x, int n);
    void chebyshevCurve (float* x, int n, int order);
    void skewCurve (float* x, int n, const BlockParameterValue& drive);
    void powerCurve (float* x, int n, const BlockParameterValue& drive);
    void tubeCurve (float* x, int n, const BlockParameterValue& drive);
    void softKneeLimiterCurve (float* x, int n, const BlockParameterValue& drive);

    // Fills dst with the drive of every sample; returns dst or, for a
    // constant drive, nullptr.
    const float* driveValues (const BlockParameterValue& drive, int n, float* dst) const;

    WorkBuffer work1, work2, work3, work4, work5, work6;
    std::unique_ptr<BiquadFilter> dcFilter;
};
