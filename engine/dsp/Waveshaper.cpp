/*
 * Shapes one channel in pieces of at most workBufferSize samples: a DC offset, the curve chosen by
 * type, an optional sine overtone (not for hard clip), then an optional DC high-pass. Buffered
 * parameters are shifted to each piece's start so their samples line up. The curves share the six
 * work buffers as scratch: work2 receives the copied drive values, work1 and work3 to work5 hold
 * curve intermediates, and work6 the overtone. Only the DC filter keeps state between calls.
 */
#include "Waveshaper.h"

#include "BiquadFilter.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr float halfPi = 1.5707964f;
constexpr float sixPi = static_cast<float> (6.0 * pi);
constexpr float fivePi = static_cast<float> (5.0 * pi);
// ln (10) / 20: dB to natural-log gain.
constexpr float dbToLog = 0.115129255f;

float clampUnitRange (float x)
{
    return std::max (std::min (x, 1.0f), -1.0f);
}

float signOf (float x)
{
    // Zero and NaN give 0, so the curves that rebuild the sign map 0 to 0.
    return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f);
}

// The drive of a sub-block as a constant when every sample carries the
// same value, so the scalar parts of a curve are computed once.
bool isConstant (const float* values, int n, float& value)
{
    // The values are constant exactly when the minimum equals the maximum; value receives that
    // minimum.
    float low = 0.0f, high = 0.0f;
    vectorMinMax (values, n, &low, &high);
    value = low;
    return low == high;
}

BlockParameterValue offsetBy (const BlockParameterValue& value, int offset)
{
    // Constants pass through unchanged.
    return value.usesBuffer ? BlockParameterValue::ofBuffer (value.buffer + offset) : value;
}
} // namespace

Waveshaper::Waveshaper()
    : work1 (allocFilledBuffer (0.0f))
    , work2 (allocFilledBuffer (0.0f))
    , work3 (allocFilledBuffer (0.0f))
    , work4 (allocFilledBuffer (0.0f))
    , work5 (allocFilledBuffer (0.0f))
    , work6 (allocFilledBuffer (0.0f))
    , dcFilter (std::make_unique<BiquadFilter> (biquadHighPass))
{
}

Waveshaper::~Waveshaper() = default;

void Waveshaper::prepare (int numChannels, double newSampleRate)
{
    ProcessBlock::prepare (numChannels, newSampleRate);
    dcFilter->prepare (numChannels, newSampleRate);
}

void Waveshaper::reset()
{
    // The curves keep no state, so only the filter needs clearing.
    dcFilter->reset();
}

void Waveshaper::process (float* buffer, int numSamples, int channel, const WaveshaperParameters& parameters)
{
    if (buffer == nullptr || numSamples <= 0)
        return;

    // The work buffers hold one engine block; longer calls run in pieces.
    for (int start = 0; start < numSamples; start += workBufferSize)
    {
        const int n = std::min (workBufferSize, numSamples - start);
        const WaveshaperParameters piece { offsetBy (parameters.drive, start),
                                           offsetBy (parameters.harmonicsAmount, start),
                                           offsetBy (parameters.harmonicsRate, start),
                                           offsetBy (parameters.offsetPercent, start) };
        float* x = buffer + start;

        // The offset goes in before the curve, so it shifts the curve's operating point and makes
        // the shaping asymmetric.
        applyOffset (x, n, piece.offsetPercent);
        applyCurve (x, n, piece.drive);

        if (harmonicsOn && type != hardClip)
            applyHarmonics (x, n, piece);

        if (dcFilterOn)
            applyDcFilter (x, n, channel);
    }
}

void Waveshaper::applyOffset (float* x, int n, const BlockParameterValue& offsetPercent)
{
    if (offsetPercent.usesBuffer && offsetPercent.buffer != nullptr)
        multiplyScalarAdd (offsetPercent.buffer, 0.01f, x, x, n);
    else if (offsetPercent.constant != 0.0f)
        vectorAddConstantInPlace (offsetPercent.constant * 0.01f, x, n);
}

void Waveshaper::applyCurve (float* x, int n, const BlockParameterValue& drive)
{
    switch (type)
    {
        case hardClip:
            hardClipCurve (x, n);
            break;
        case cubicSoftClip:
            cubicSoftClipCurve (x, n);
            break;
        case normalisedTanh:
            tanhCurve (x, n, drive);
            break;
        case exponential:
            exponentialCurve (x, n, drive);
            break;
        case sine:
            sineCurve (x, n);
            break;
        case chebyshev2:
            chebyshevCurve (x, n, 2);
            break;
        case chebyshev3:
            chebyshevCurve (x, n, 3);
            break;
        case chebyshev4:
            chebyshevCurve (x, n, 4);
            break;
        case chebyshev5:
            chebyshevCurve (x, n, 5);
            break;
        case skew:
            skewCurve (x, n, drive);
            break;
        case power:
            powerCurve (x, n, drive);
            break;
        case tube:
            tubeCurve (x, n, drive);
            break;
        case softKneeLimiter:
            softKneeLimiterCurve (x, n, drive);
            break;
        // Unknown types leave the offset signal unshaped.
        default:
            break;
    }
}

const float* Waveshaper::driveValues (const BlockParameterValue& drive, int n, float* dst) const
{
    // Null tells a curve to use drive.constant. The copy into dst lets curves rewrite the drive in
    // place without touching the caller's buffer.
    if (! drive.usesBuffer || drive.buffer == nullptr)
        return nullptr;

    vectorCopy (drive.buffer, dst, n);
    return dst;
}

void Waveshaper::hardClipCurve (float* x, int n)
{
    vectorLimitBelow (x, x, n, -1.0f);
    vectorLimitAbove (x, n, 1.0f);
}

void Waveshaper::cubicSoftClipCurve (float* x, int n)
{
    // Clamping first keeps the cubic in its rising range: 1.5 (c - c³/3) maps ±1 to ±1 with slope
    // 0 there.
    hardClipCurve (x, n);

    for (int i = 0; i < n; ++i)
    {
        const float c = x[i];
        x[i] = 1.5f * (c - c * c * c / 3.0f);
    }
}

void Waveshaper::tanhCurve (float* x, int n, const BlockParameterValue& drive)
{
    float d = drive.constant;
    const float* driveBuffer = driveValues (drive, n, work2.get());

    // A constant drive gives one scalar k, from 0.5 at d 0 to 10.5 at d 1; dividing by tanh (k)
    // maps ±1 to ±1.
    if (driveBuffer == nullptr || isConstant (driveBuffer, n, d))
    {
        const float k = 10.0f * d + 0.5f;
        vectorMultiplyConstant (x, k, x, n);
        vectorTanh (x, x, n);
        vectorDivideConstant (x, std::tanh (k), x, n);
        return;
    }

    // work2 already holds the copied drive; it becomes k, then tanh (k), in place.
    float* k = work2.get();
    vectorMultiplyConstant (k, 10.0f, k, n);
    vectorAddConstantInPlace (0.5f, k, n);
    vectorMultiply (k, x, x, n);
    vectorTanh (x, x, n);
    vectorTanh (k, k, n);
    vectorDivide (k, x, x, n);
}

void Waveshaper::exponentialCurve (float* x, int n, const BlockParameterValue& drive)
{
    // 1 - e^(-k|x|) carries the sign of x; one exp serves both halves.
    float* decay = work1.get();
    const float* driveBuffer = driveValues (drive, n, work2.get());

    vectorAbs (x, decay, n);

    if (driveBuffer == nullptr)
    {
        vectorMultiplyConstant (decay, -(10.0f * drive.constant + 0.5f), decay, n);
    }
    else
    {
        for (int i = 0; i < n; ++i)
            decay[i] *= -(10.0f * driveBuffer[i] + 0.5f);
    }

    // decay = e^(-k|x|); e.g. d 0 and |x| 1 give 1 - e^-0.5, about 0.39, so this curve's peak
    // stays below 1.
    vectorExp (decay, decay, n);

    for (int i = 0; i < n; ++i)
        x[i] = signOf (x[i]) * (1.0f - decay[i]);
}

void Waveshaper::sineCurve (float* x, int n)
{
    // sin (pi x / 2) maps ±1 to ±1; larger inputs fold back.
    vectorMultiplyConstant (x, halfPi, x, n);
    vectorSin (x, x, n);
}

void Waveshaper::chebyshevCurve (float* x, int n, int order)
{
    // Chebyshev polynomials T2 to T5; any order outside 2 to 4 takes T5. Example: T3 (0.5) = 0.5 -
    // 1.5 = -1.
    for (int i = 0; i < n; ++i)
    {
        const float v = x[i];
        const float v2 = v * v;
        float y = 0.0f;

        switch (order)
        {
            case 2:
                y = 2.0f * v2 - 1.0f;
                break;
            case 3:
                y = 4.0f * v2 * v - 3.0f * v;
                break;
            case 4:
                y = 8.0f * v2 * v2 - 8.0f * v2 + 1.0f;
                break;
            default:
                y = 16.0f * v2 * v2 * v - 20.0f * v2 * v + 5.0f * v;
                break;
        }

        // Outside ±1 the polynomials grow fast, so the result is clamped.
        x[i] = clampUnitRange (y);
    }
}

void Waveshaper::skewCurve (float* x, int n, const BlockParameterValue& drive)
{
    // Every k keeps 0 and ±1 fixed, since x 1 gives (1 - k) / (1 - k). With |k| < 1 and |x| ≤ 1
    // the denominator stays positive.
    const float direction = positiveSkew ? 0.98f : -0.98f;
    const float* driveBuffer = driveValues (drive, n, work2.get());

    if (driveBuffer == nullptr)
    {
        // k 0 is the identity, so a zero drive is skipped; an all-zero buffer below is skipped the
        // same way.
        if (drive.constant == 0.0f)
            return;

        const float k = direction * drive.constant;

        for (int i = 0; i < n; ++i)
            x[i] = x[i] * (1.0f - k) / (1.0f + k - 2.0f * k * std::abs (x[i]));

        return;
    }

    float low = 0.0f, high = 0.0f;
    vectorMinMax (driveBuffer, n, &low, &high);

    if (low == 0.0f && high == 0.0f)
        return;

    for (int i = 0; i < n; ++i)
    {
        const float k = direction * driveBuffer[i];
        x[i] = x[i] * (1.0f - k) / (1.0f + k - 2.0f * k * std::abs (x[i]));
    }
}

void Waveshaper::powerCurve (float* x, int n, const BlockParameterValue& drive)
{
    float* magnitude = work1.get();
    const float* driveBuffer = driveValues (drive, n, work2.get());

    vectorAbs (x, magnitude, n);

    if (driveBuffer == nullptr)
    {
        // |x|^(1 - 0.75 d); d 1 gives exponent 0.25, lifting 0.0625 to 0.5.
        vectorPowConstant (magnitude, 1.0f - 0.75f * drive.constant, magnitude, n);
    }
    else
    {
        // This is the drive copy in work2, rewritten into exponents in place.
        float* exponent = work2.get();

        for (int i = 0; i < n; ++i)
            exponent[i] = 1.0f - 0.75f * exponent[i];

        vectorPow (magnitude, exponent, magnitude, n);
    }

    for (int i = 0; i < n; ++i)
        x[i] = signOf (x[i]) * magnitude[i];
}

void Waveshaper::tubeCurve (float* x, int n, const BlockParameterValue& drive)
{
    // atan (2) normalises the asymmetry term, which is atan (2) at x 0.5.
    static const auto atanOfTwo = static_cast<float> (std::atan (2.0));

    float* driven = work1.get(); // atan (k x)
    float* driveValue = work2.get(); // d
    float* normaliser = work3.get(); // atan (k)
    float* asymmetry = work4.get(); // atan (2x + 1)
    float* ripple = work5.get(); // cos (6 pi clamp (x, 0, 1/3))

    // A constant drive is spread into work2 so the loops read one array.
    if (driveValues (drive, n, driveValue) == nullptr)
        vectorSet (drive.constant, driveValue, n);

    for (int i = 0; i < n; ++i)
    {
        const float k = 1.0f + 6.0f * driveValue[i];
        normaliser[i] = k;
        driven[i] = k * x[i];
        asymmetry[i] = 2.0f * x[i] + 1.0f;
        // Clamping to 0..1/3 gives one cosine period, so 1 - cos is a bump that is 0 outside that
        // range and peaks at 2 at x 1/6.
        ripple[i] = sixPi * std::max (std::min (x[i], 1.0f / 3.0f), 0.0f);
    }

    vectorAtan (driven, driven, n);
    vectorAtan (normaliser, normaliser, n);
    vectorAtan (asymmetry, asymmetry, n);
    vectorCos (ripple, ripple, n);

    for (int i = 0; i < n; ++i)
    {
        const float d = driveValue[i];
        // atan (k x) / atan (k) maps x 1 to 1, then drive lowers it by 1 / (1 + 0.1 d).
        const float body = driven[i] / (normaliser[i] * (1.0f + 0.1f * d));
        // At x 0.5 the bracket is 2, so the tilt is 1 - 0.3 d.
        const float tilt = 1.0f - 0.15f * d * (asymmetry[i] / atanOfTwo + 1.0f);
        // The ripple bump adds up to 0.52 d near x 1/6.
        x[i] = body * tilt + 0.26f * d * (1.0f - ripple[i]);
    }
}

void Waveshaper::softKneeLimiterCurve (float* x, int n, const BlockParameterValue& drive)
{
    float* level = work1.get();
    const float* driveBuffer = driveValues (drive, n, work2.get());

    vectorAbs (x, level, n);
    // The floor of 1e-6, that is -120 dB, keeps log10 finite on silence.
    vectorLimitBelow (level, level, n, 1.0e-6f);
    vectorLog10 (level, level, n);
    vectorMultiplyConstant (level, 20.0f, level, n);

    // Gain in dB: none below the knee, a quadratic knee of +-T dB around
    // 0 dBFS, then a hard ceiling at 0 dBFS.
    for (int i = 0; i < n; ++i)
    {
        // With T 6 at 0 dB the gain is -36 / 24 = -1.5 dB; at l = T the knee gives -T = -l, so it
        // joins the ceiling. T 0 never reaches the division.
        const float threshold = driveBuffer != nullptr ? driveBuffer[i] : drive.constant;
        const float l = level[i];
        float gainDb = 0.0f;

        if (l <= -threshold)
            gainDb = 0.0f;
        else if (l < threshold)
            gainDb = -(l + threshold) * (l + threshold) / (4.0f * threshold);
        else
            gainDb = -l;

        // Scaling by ln 10 / 20 lets one exp give the linear gain 10^(dB / 20).
        level[i] = gainDb * dbToLog;
    }

    vectorExp (level, level, n);
    vectorMultiply (level, x, x, n);
}

void Waveshaper::applyHarmonics (float* x, int n, const WaveshaperParameters& parameters)
{
    float* overtone = work6.get();

    for (int i = 0; i < n; ++i)
        overtone[i] = fivePi * x[i] * (5.0f * parameters.harmonicsRate.at (i) + 0.1f);

    vectorSin (overtone, overtone, n);

    for (int i = 0; i < n; ++i)
        x[i] += 0.3f * parameters.harmonicsAmount.at (i) * overtone[i];
}

void Waveshaper::applyDcFilter (float* x, int n, int channel)
{
    // A channel outside the prepared range is left unfiltered.
    if (channel < 0 || channel >= channels)
        return;

    const BiquadFilterParameters dcParameters { BlockParameterValue::ofConstant (20.0f),
                                                BlockParameterValue::ofConstant (-3.0f),
                                                BlockParameterValue::ofConstant (0.0f) };
    dcFilter->process (x, n, channel, dcParameters);
}
