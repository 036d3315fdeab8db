#include "VectorPrimitives.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
    bool isUsable (const float* p, int n) noexcept
    {
        return p != nullptr && n > 0;
    }

    template <typename Function>
    void mapUnary (const float* src, float* dst, int n, Function f)
    {
        if (! isUsable (src, n) || dst == nullptr)
            return;

        for (int i = 0; i < n; ++i)
            dst[i] = f (src[i]);
    }

    template <typename Function>
    void mapBinary (const float* a, const float* b, float* dst, int n, Function f)
    {
        if (! isUsable (a, n) || b == nullptr || dst == nullptr)
            return;

        for (int i = 0; i < n; ++i)
            dst[i] = f (a[i], b[i]);
    }

    float powerOf (float base, float exponent)
    {
        return std::pow (base, exponent);
    }
} // namespace

void vectorInit() {}

void vectorSet (float value, float* dst, int n)
{
    if (! isUsable (dst, n))
        return;

    for (int i = 0; i < n; ++i)
        dst[i] = value;
}

void vectorZero (float* dst, int n)
{
    vectorSet (0.0f, dst, n);
}

void vectorCopy (const float* src, float* dst, int n)
{
    if (! isUsable (src, n) || dst == nullptr || src == dst)
        return;

    std::memmove (dst, src, sizeof (float) * static_cast<std::size_t> (n));
}

void vectorMultiplyConstant (const float* src, float k, float* dst, int n)
{
    mapUnary (src, dst, n, [k] (float x) { return x * k; });
}

void vectorAddConstant (const float* src, float k, float* dst, int n)
{
    mapUnary (src, dst, n, [k] (float x) { return x + k; });
}

void vectorAddConstantInPlace (float k, float* srcDst, int n)
{
    if (k == 0.0f)
        return;

    vectorAddConstant (srcDst, k, srcDst, n);
}

void vectorDivideConstant (const float* src, float k, float* dst, int n)
{
    if (k == 0.0f)
        return;

    mapUnary (src, dst, n, [k] (float x) { return x / k; });
}

void vectorAdd (const float* a, const float* b, float* dst, int n)
{
    mapBinary (a, b, dst, n, [] (float x, float y) { return x + y; });
}

void vectorAddInPlace (const float* src, float* srcDst, int n)
{
    vectorAdd (src, srcDst, srcDst, n);
}

void vectorSubtract (const float* a, const float* b, float* dst, int n)
{
    mapBinary (a, b, dst, n, [] (float x, float y) { return y - x; });
}

void vectorMultiply (const float* a, const float* b, float* dst, int n)
{
    mapBinary (a, b, dst, n, [] (float x, float y) { return x * y; });
}

void vectorDivide (const float* a, const float* b, float* dst, int n)
{
    mapBinary (a, b, dst, n, [] (float x, float y) { return y / x; });
}

void vectorSlope (float* dst, int n, float offset, float slope)
{
    if (! isUsable (dst, n))
        return;

    for (int i = 0; i < n; ++i)
        dst[i] = offset + slope * static_cast<float> (i);
}

void vectorLimitAbove (float* srcDst, int n, float level)
{
    mapUnary (srcDst, srcDst, n, [level] (float x) { return x > level ? level : x; });
}

void vectorLimitBelow (const float* src, float* dst, int n, float level)
{
    mapUnary (src, dst, n, [level] (float x) { return x < level ? level : x; });
}

void vectorReplaceAbove (float* srcDst, int n, float level, float value)
{
    mapUnary (srcDst, srcDst, n, [level, value] (float x) { return x > level ? value : x; });
}

void vectorReplaceBelow (const float* src, float* dst, int n, float level, float value)
{
    mapUnary (src, dst, n, [level, value] (float x) { return x < level ? value : x; });
}

void vectorAbs (const float* src, float* dst, int n)
{
    mapUnary (src, dst, n, [] (float x) { return std::fabs (x); });
}

void vectorSquareInPlace (float* srcDst, int n)
{
    mapUnary (srcDst, srcDst, n, [] (float x) { return x * x; });
}

void vectorSqrt (const float* src, float* dst, int n)
{
    mapUnary (src, dst, n, [] (float x) { return std::sqrt (x); });
}

void vectorMin (const float* src, int n, float* min)
{
    if (! isUsable (src, n) || min == nullptr)
        return;

    float smallest = src[0];

    for (int i = 1; i < n; ++i)
        smallest = src[i] < smallest ? src[i] : smallest;

    *min = smallest;
}

void vectorMax (const float* src, int n, float* max)
{
    if (! isUsable (src, n) || max == nullptr)
        return;

    float largest = src[0];

    for (int i = 1; i < n; ++i)
        largest = src[i] > largest ? src[i] : largest;

    *max = largest;
}

void vectorMinMax (const float* src, int n, float* min, float* max)
{
    if (min == nullptr || max == nullptr)
        return;

    vectorMin (src, n, min);
    vectorMax (src, n, max);
}

void vectorMaxIndex (const float* src, int n, float* max, int* index)
{
    if (! isUsable (src, n) || max == nullptr || index == nullptr)
        return;

    int best = 0;

    for (int i = 1; i < n; ++i)
        if (src[i] > src[best])
            best = i;

    *max = src[best];
    *index = best;
}

void vectorExp (const float* src, float* dst, int n)
{
    mapUnary (src, dst, n, [] (float x) { return std::exp (x); });
}

void vectorLn (const float* src, float* dst, int n)
{
    mapUnary (src, dst, n, [] (float x) { return std::log (x); });
}

void vectorLog10 (const float* src, float* dst, int n)
{
    mapUnary (src, dst, n, [] (float x) { return std::log10 (x); });
}

void vectorSin (const float* src, float* dst, int n)
{
    mapUnary (src, dst, n, [] (float x) { return std::sin (x); });
}

void vectorCos (const float* src, float* dst, int n)
{
    mapUnary (src, dst, n, [] (float x) { return std::cos (x); });
}

void vectorAtan (const float* src, float* dst, int n)
{
    mapUnary (src, dst, n, [] (float x) { return std::atan (x); });
}

void vectorTanh (const float* src, float* dst, int n)
{
    mapUnary (src, dst, n, [] (float x) { return std::tanh (x); });
}

void vectorTrunc (const float* src, float* dst, int n)
{
    mapUnary (src, dst, n, [] (float x) { return std::trunc (x); });
}

void vectorFrac (const float* src, float* dst, int n)
{
    mapUnary (src, dst, n, [] (float x) { return x - std::trunc (x); });
}

void vectorPow (const float* a, const float* b, float* dst, int n)
{
    mapBinary (a, b, dst, n, powerOf);
}

void vectorPowConstant (const float* src, float k, float* dst, int n)
{
    mapUnary (src, dst, n, [k] (float x) { return powerOf (x, k); });
}

//==============================================================================
// The state lives inside the caller's work buffer: this header, then five
// coefficients per section (b0, b1, b2, a1, a2), then two delay values per
// section.
struct BiquadState
{
    int sections;
    float* coefficients;
    float* delays;
};

namespace
{
    constexpr std::size_t stateAlignment = 64;

    std::size_t roundUpToAlignment (std::size_t bytes)
    {
        return (bytes + stateAlignment - 1) / stateAlignment * stateAlignment;
    }

    std::size_t biquadHeaderBytes()
    {
        return roundUpToAlignment (sizeof (BiquadState));
    }

    std::size_t biquadCoefficientBytes (int sections)
    {
        return roundUpToAlignment (sizeof (float) * 5 * static_cast<std::size_t> (sections));
    }

    std::size_t biquadDelayBytes (int sections)
    {
        return roundUpToAlignment (sizeof (float) * 2 * static_cast<std::size_t> (sections));
    }

    void runBiquadSection (const float* src, float* dst, int n, const float* c, float* delay)
    {
        const float b0 = c[0], b1 = c[1], b2 = c[2], a1 = c[3], a2 = c[4];
        float s1 = delay[0], s2 = delay[1];

        for (int i = 0; i < n; ++i)
        {
            const float x = src[i];
            const float y = b0 * x + s1;
            s1 = b1 * x - a1 * y + s2;
            s2 = b2 * x - a2 * y;
            dst[i] = y;
        }

        delay[0] = s1;
        delay[1] = s2;
    }
} // namespace

void biquadStateSize (int sections, int* bytes)
{
    if (bytes == nullptr || sections < 1)
        return;

    *bytes = static_cast<int> (biquadHeaderBytes() + biquadCoefficientBytes (sections) + biquadDelayBytes (sections));
}

void* alignedAlloc (std::size_t bytes)
{
    return std::aligned_alloc (stateAlignment, roundUpToAlignment (std::max<std::size_t> (bytes, 1)));
}

void alignedFree (void* block)
{
    std::free (block);
}

void biquadInit (BiquadState** state, const float* taps, int sections, const float* delayLine, void* workBuffer)
{
    if (state == nullptr || taps == nullptr || sections < 1 || workBuffer == nullptr)
        return;

    auto* base = static_cast<unsigned char*> (workBuffer);
    auto* s = new (base) BiquadState();
    s->sections = sections;
    s->coefficients = reinterpret_cast<float*> (base + biquadHeaderBytes());
    s->delays = reinterpret_cast<float*> (base + biquadHeaderBytes() + biquadCoefficientBytes (sections));

    for (int section = 0; section < sections; ++section)
    {
        const float* t = taps + 6 * section;
        float* c = s->coefficients + 5 * section;
        c[0] = t[0];
        c[1] = t[1];
        c[2] = t[2];
        c[3] = t[4];
        c[4] = t[5];
    }

    for (int i = 0; i < 2 * sections; ++i)
        s->delays[i] = delayLine != nullptr ? delayLine[i] : 0.0f;

    *state = s;
}

void biquadRun (const float* src, float* dst, int n, BiquadState* state)
{
    if (! isUsable (src, n) || dst == nullptr || state == nullptr)
        return;

    // Section by section over the whole block: the first reads the source,
    // the others refine the destination in place.
    const float* input = src;

    for (int section = 0; section < state->sections; ++section)
    {
        runBiquadSection (input, dst, n, state->coefficients + 5 * section, state->delays + 2 * section);
        input = dst;
    }
}

void biquadGetDelayLine (const BiquadState* state, float* delayLine)
{
    if (state == nullptr || delayLine == nullptr)
        return;

    for (int i = 0; i < 2 * state->sections; ++i)
        delayLine[i] = state->delays[i];
}

//==============================================================================
void multiplyAdd (const float* a, const float* b, const float* c, float* out, int n)
{
    if (! isUsable (a, n) || b == nullptr || c == nullptr || out == nullptr)
        return;

    for (int i = 0; i < n; ++i)
        out[i] = a[i] * b[i] + c[i];
}

void multiplyScalarAdd (const float* a, float k, const float* c, float* out, int n)
{
    if (! isUsable (a, n) || c == nullptr || out == nullptr)
        return;

    for (int i = 0; i < n; ++i)
        out[i] = a[i] * k + c[i];
}

void interpolateTable (const float* positions, const float* table, int tableLength, float* out, int n)
{
    if (! isUsable (positions, n) || ! isUsable (table, tableLength) || out == nullptr)
        return;

    const int last = tableLength - 1;

    for (int i = 0; i < n; ++i)
    {
        const double p = positions[i];

        // A NaN position fails both comparisons; holding the start keeps the
        // index inside the table.
        if (! (p >= 0.0))
        {
            out[i] = table[0];
            continue;
        }

        if (p >= static_cast<double> (last))
        {
            out[i] = table[last];
            continue;
        }

        const double whole = std::floor (p);
        const int index = static_cast<int> (whole);
        const double weight = p - whole;
        out[i] = static_cast<float> (table[index] + weight * (static_cast<double> (table[index + 1]) - table[index]));
    }
}

//==============================================================================
namespace
{
    constexpr float lowestNote = -1500.0f;
    constexpr float highestNote = 1499.0f;
    constexpr float noteZeroFrequency = 8.175799f;
    constexpr float semitoneLogStep = 0.057762265f;
    constexpr float notesPerLogUnit = 17.31234f;
    constexpr float inverseNoteZeroFrequency = 0.1223122f;
} // namespace

float noteToFrequency (float note)
{
    if (note <= lowestNote)
        return 0.0f;

    return noteZeroFrequency * std::exp (semitoneLogStep * std::min (note, highestNote));
}

float frequencyToNote (float frequency)
{
    if (frequency <= 0.0f)
        return lowestNote;

    return notesPerLogUnit * std::log (inverseNoteZeroFrequency * frequency);
}

void noteToFrequencyBuffer (float* buffer, int n)
{
    vectorMultiplyConstant (buffer, semitoneLogStep, buffer, n);
    vectorExp (buffer, buffer, n);
    vectorMultiplyConstant (buffer, noteZeroFrequency, buffer, n);
}

void frequencyToNoteBuffer (float* buffer, int n)
{
    vectorMultiplyConstant (buffer, inverseNoteZeroFrequency, buffer, n);
    vectorLn (buffer, buffer, n);
    vectorMultiplyConstant (buffer, notesPerLogUnit, buffer, n);
}

WorkBuffer allocFilledBuffer (float value)
{
    WorkBuffer buffer (new float[workBufferSize]);
    vectorSet (value, buffer.get(), workBufferSize);
    return buffer;
}

//==============================================================================
namespace
{
    std::atomic<uint32_t> randomState { 1 };
} // namespace

void seedRandom (uint32_t seed)
{
    randomState.store (seed, std::memory_order_relaxed);
}

int randomInteger()
{
    // The compare-exchange keeps two threads from drawing the same value; the
    // order of other memory does not matter here, so everything is relaxed.
    uint32_t state = randomState.load (std::memory_order_relaxed);
    uint32_t next;

    do
    {
        next = state * 1103515245u + 12345u;
    } while (! randomState.compare_exchange_weak (state, next, std::memory_order_relaxed, std::memory_order_relaxed));

    return static_cast<int> ((next >> 16) & 0x7fffu);
}

float randomUnit()
{
    return static_cast<float> (randomInteger()) / 32767.0f;
}

float randomBetween (float a, float b)
{
    return randomUnit() * (b - a) + a;
}
