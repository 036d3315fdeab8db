/*
 * Wraps run-time dispatched SIMD kernels behind plain functions over float arrays. It also
 * provides a cascaded biquad filter, note and frequency conversions, aligned allocation and a
 * shared pseudo-random generator. Each vector wrapper checks its pointers and count and does
 * nothing when they are unusable. Otherwise it calls the kernel for the CPU target Highway chose,
 * through VORLEN_CALL and the target cached by chosenTarget. Biquad state is laid out by
 * biquadInit inside a caller buffer sized with biquadStateSize, run block by block with biquadRun,
 * and read back with biquadGetDelayLine.
 */
#include "VectorPrimitives.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

// Highway compiles the kernels once per instruction set and picks the best
// one the CPU supports at run time.
#undef HWY_TARGET_INCLUDE
// Highway's foreach_target re-includes the named header once per enabled target, so the name must
// be set before that include.
#define HWY_TARGET_INCLUDE "VectorPrimitivesTargets-inl.h"
#include <hwy/foreach_target.h>

#include <hwy/highway.h>

#include "VectorPrimitivesTargets-inl.h"

namespace vorlen
{
// Each HWY_EXPORT builds the per-target table of one kernel, which VORLEN_CALL indexes; only
// kernels exported here can be called through it.
HWY_EXPORT (SetKernel);
HWY_EXPORT (MultiplyConstantKernel);
HWY_EXPORT (AddConstantKernel);
HWY_EXPORT (DivideConstantKernel);
HWY_EXPORT (AddKernel);
HWY_EXPORT (SubtractKernel);
HWY_EXPORT (MultiplyKernel);
HWY_EXPORT (DivideKernel);
HWY_EXPORT (SlopeKernel);
HWY_EXPORT (LimitAboveKernel);
HWY_EXPORT (LimitBelowKernel);
HWY_EXPORT (ReplaceAboveKernel);
HWY_EXPORT (ReplaceBelowKernel);
HWY_EXPORT (AbsKernel);
HWY_EXPORT (SquareKernel);
HWY_EXPORT (SqrtKernel);
HWY_EXPORT (TruncKernel);
HWY_EXPORT (FracKernel);
HWY_EXPORT (MultiplyAddKernel);
HWY_EXPORT (MultiplyScalarAddKernel);
HWY_EXPORT (MinKernel);
HWY_EXPORT (MaxKernel);
HWY_EXPORT (MinMaxKernel);
HWY_EXPORT (FindFirstKernel);
HWY_EXPORT (ExpKernel);
HWY_EXPORT (LnKernel);
HWY_EXPORT (Log10Kernel);
HWY_EXPORT (SinKernel);
HWY_EXPORT (CosKernel);
HWY_EXPORT (AtanKernel);
HWY_EXPORT (TanhKernel);
HWY_EXPORT (PowKernel);
HWY_EXPORT (PowConstantKernel);
} // namespace vorlen

namespace
{
// Highway's own dispatch asks the shared library for the chosen target
// on every call, a cross-library call that short blocks feel. The object
// it returns never moves, so it is looked up once; reading its index per
// call still follows every later change of target. The pointer is
// constant-initialised and filled on first use, so primitives called
// during static initialisation elsewhere are safe; racing first uses
// store the same value.
std::atomic<const hwy::ChosenTarget*> knownTarget { nullptr };

const hwy::ChosenTarget& chosenTarget()
{
    const auto* target = knownTarget.load (std::memory_order_relaxed);

    if (HWY_UNLIKELY (target == nullptr))
    {
        target = &hwy::GetChosenTarget();
        knownTarget.store (target, std::memory_order_relaxed);
    }

    return *target;
}
} // namespace

// The target index is read on every call, so a later change of the chosen target reaches the next
// call.
#define VORLEN_CALL(kernel, ...) (*(HWY_DISPATCH_TABLE (vorlen::kernel)[chosenTarget().GetIndex()])) (__VA_ARGS__)

namespace
{
bool isUsable (const float* p, int n) noexcept
{
    // A null pointer, or a count of zero or below, turns every wrapper built on this check into a
    // no-op that leaves the destination untouched.
    return p != nullptr && n > 0;
}

bool areUsable (const float* a, const float* b, int n) noexcept
{
    // The count is checked once, with the first pointer; the second pointer is checked only for
    // null.
    return isUsable (a, n) && b != nullptr;
}

std::size_t count (int n) noexcept
{
    return static_cast<std::size_t> (n);
}
} // namespace

// Updates the chosen target only when Highway has not yet initialised it, so a repeated call keeps
// the current choice.
void vectorInit()
{
    auto& chosen = hwy::GetChosenTarget();

    if (! chosen.IsInitialized())
        chosen.Update (hwy::SupportedTargets());
}

void vectorSet (float value, float* dst, int n)
{
    if (isUsable (dst, n))
        VORLEN_CALL (SetKernel, value, dst, count (n));
}

void vectorZero (float* dst, int n)
{
    // Zero bytes give 0.0f in every element, because IEEE floats encode positive zero as all-zero
    // bits.
    if (isUsable (dst, n))
        std::memset (dst, 0, sizeof (float) * count (n));
}

void vectorCopy (const float* src, float* dst, int n)
{
    // memmove tolerates overlapping ranges, and identical pointers skip the copy entirely.
    if (areUsable (src, dst, n) && src != dst)
        std::memmove (dst, src, sizeof (float) * count (n));
}

void vectorMultiplyConstant (const float* src, float k, float* dst, int n)
{
    if (areUsable (src, dst, n))
        VORLEN_CALL (MultiplyConstantKernel, src, k, dst, count (n));
}

void vectorAddConstant (const float* src, float k, float* dst, int n)
{
    if (areUsable (src, dst, n))
        VORLEN_CALL (AddConstantKernel, src, k, dst, count (n));
}

void vectorAddConstantInPlace (float k, float* srcDst, int n)
{
    // Adding zero is skipped, so the buffer stays untouched without a kernel call.
    if (k != 0.0f)
        vectorAddConstant (srcDst, k, srcDst, n);
}

void vectorDivideConstant (const float* src, float k, float* dst, int n)
{
    // A zero divisor skips the call, so dst receives nothing rather than infinities or NaN.
    if (k != 0.0f && areUsable (src, dst, n))
        VORLEN_CALL (DivideConstantKernel, src, k, dst, count (n));
}

void vectorAdd (const float* a, const float* b, float* dst, int n)
{
    if (areUsable (a, b, n) && dst != nullptr)
        VORLEN_CALL (AddKernel, a, b, dst, count (n));
}

void vectorAddInPlace (const float* src, float* srcDst, int n)
{
    // Works in place: srcDst is both the second operand and the destination.
    vectorAdd (src, srcDst, srcDst, n);
}

void vectorSubtract (const float* a, const float* b, float* dst, int n)
{
    if (areUsable (a, b, n) && dst != nullptr)
        VORLEN_CALL (SubtractKernel, a, b, dst, count (n));
}

void vectorMultiply (const float* a, const float* b, float* dst, int n)
{
    if (areUsable (a, b, n) && dst != nullptr)
        VORLEN_CALL (MultiplyKernel, a, b, dst, count (n));
}

void vectorDivide (const float* a, const float* b, float* dst, int n)
{
    if (areUsable (a, b, n) && dst != nullptr)
        VORLEN_CALL (DivideKernel, a, b, dst, count (n));
}

void vectorSlope (float* dst, int n, float offset, float slope)
{
    if (isUsable (dst, n))
        VORLEN_CALL (SlopeKernel, dst, count (n), offset, slope);
}

void vectorLimitAbove (float* srcDst, int n, float level)
{
    if (isUsable (srcDst, n))
        VORLEN_CALL (LimitAboveKernel, srcDst, count (n), level);
}

void vectorLimitBelow (const float* src, float* dst, int n, float level)
{
    if (areUsable (src, dst, n))
        VORLEN_CALL (LimitBelowKernel, src, dst, count (n), level);
}

void vectorReplaceAbove (float* srcDst, int n, float level, float value)
{
    if (isUsable (srcDst, n))
        VORLEN_CALL (ReplaceAboveKernel, srcDst, count (n), level, value);
}

void vectorReplaceBelow (const float* src, float* dst, int n, float level, float value)
{
    if (areUsable (src, dst, n))
        VORLEN_CALL (ReplaceBelowKernel, src, dst, count (n), level, value);
}

void vectorAbs (const float* src, float* dst, int n)
{
    if (areUsable (src, dst, n))
        VORLEN_CALL (AbsKernel, src, dst, count (n));
}

void vectorSquareInPlace (float* srcDst, int n)
{
    if (isUsable (srcDst, n))
        VORLEN_CALL (SquareKernel, srcDst, count (n));
}

void vectorSqrt (const float* src, float* dst, int n)
{
    if (areUsable (src, dst, n))
        VORLEN_CALL (SqrtKernel, src, dst, count (n));
}

void vectorMin (const float* src, int n, float* min)
{
    if (isUsable (src, n) && min != nullptr)
        *min = VORLEN_CALL (MinKernel, src, count (n));
}

void vectorMax (const float* src, int n, float* max)
{
    if (isUsable (src, n) && max != nullptr)
        *max = VORLEN_CALL (MaxKernel, src, count (n));
}

void vectorMinMax (const float* src, int n, float* min, float* max)
{
    if (isUsable (src, n) && min != nullptr && max != nullptr)
        VORLEN_CALL (MinMaxKernel, src, count (n), min, max);
}

void vectorMaxIndex (const float* src, int n, float* max, int* index)
{
    if (! isUsable (src, n) || max == nullptr || index == nullptr)
        return;

    // The index comes from searching the array for the maximum just found, so the reported value
    // and index always agree.
    const float largest = VORLEN_CALL (MaxKernel, src, count (n));
    int found = VORLEN_CALL (FindFirstKernel, src, count (n), largest);

    // A NaN maximum matches nothing; the plain scan then decides, so the
    // index always lies inside the array.
    if (found < 0)
    {
        found = 0;

        // Comparisons with NaN are false. For example, {1, NaN, 5} gives index 2 and 5, while
        // {NaN, 2, 5} stays at index 0 and reports NaN.
        for (int i = 1; i < n; ++i)
            if (src[i] > src[found])
                found = i;
    }

    *max = src[found];
    *index = found;
}

void vectorExp (const float* src, float* dst, int n)
{
    if (areUsable (src, dst, n))
        VORLEN_CALL (ExpKernel, src, dst, count (n));
}

void vectorLn (const float* src, float* dst, int n)
{
    if (areUsable (src, dst, n))
        VORLEN_CALL (LnKernel, src, dst, count (n));
}

void vectorLog10 (const float* src, float* dst, int n)
{
    if (areUsable (src, dst, n))
        VORLEN_CALL (Log10Kernel, src, dst, count (n));
}

void vectorSin (const float* src, float* dst, int n)
{
    if (areUsable (src, dst, n))
        VORLEN_CALL (SinKernel, src, dst, count (n));
}

void vectorCos (const float* src, float* dst, int n)
{
    if (areUsable (src, dst, n))
        VORLEN_CALL (CosKernel, src, dst, count (n));
}

void vectorAtan (const float* src, float* dst, int n)
{
    if (areUsable (src, dst, n))
        VORLEN_CALL (AtanKernel, src, dst, count (n));
}

void vectorTanh (const float* src, float* dst, int n)
{
    if (areUsable (src, dst, n))
        VORLEN_CALL (TanhKernel, src, dst, count (n));
}

void vectorTrunc (const float* src, float* dst, int n)
{
    if (areUsable (src, dst, n))
        VORLEN_CALL (TruncKernel, src, dst, count (n));
}

void vectorFrac (const float* src, float* dst, int n)
{
    if (areUsable (src, dst, n))
        VORLEN_CALL (FracKernel, src, dst, count (n));
}

void vectorPow (const float* a, const float* b, float* dst, int n)
{
    if (areUsable (a, b, n) && dst != nullptr)
        VORLEN_CALL (PowKernel, a, b, dst, count (n));
}

void vectorPowConstant (const float* src, float k, float* dst, int n)
{
    if (areUsable (src, dst, n))
        VORLEN_CALL (PowConstantKernel, src, k, dst, count (n));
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
// Every allocated block, and each part of the biquad state, starts on a 64-byte boundary.
constexpr std::size_t stateAlignment = 64;

std::size_t roundUpToAlignment (std::size_t bytes)
{
    // Example: 20 bytes round to (20 + 63) / 64 * 64 = 64, while 64 stays 64 and 65 becomes 128.
    return (bytes + stateAlignment - 1) / stateAlignment * stateAlignment;
}

std::size_t biquadHeaderBytes()
{
    return roundUpToAlignment (sizeof (BiquadState));
}

std::size_t biquadCoefficientBytes (int sections)
{
    // Example: three sections need 60 bytes of coefficients and 24 bytes of delays, each rounded
    // up to 64.
    return roundUpToAlignment (sizeof (float) * 5 * static_cast<std::size_t> (sections));
}

std::size_t biquadDelayBytes (int sections)
{
    return roundUpToAlignment (sizeof (float) * 2 * static_cast<std::size_t> (sections));
}

// Written out, the transposed direct form II update is
//   y = b0 x + s1,  s1' = b1 x - a1 y + s2,  s2' = b2 x - a2 y.
// Substituting y gives s1' = (b1 - a1 b0) x - a1 s1 + s2 and
// s2' = (b2 - a2 b0) x - a2 s1: the same states, but the recursion from
// s1 to s1' is one multiply and one add instead of three dependent steps,
// which is what limits a serial filter's speed.
struct SectionCoefficients
{
    float b0, c1, c2, a1, a2;
};

SectionCoefficients sectionCoefficients (const float* c)
{
    // The corrected coefficients are formed in double, so the subtraction loses less before the
    // single rounding to float. Example: b0 0.5, b1 1 and a1 -0.2 give c1 = 1 - (-0.2 * 0.5) =
    // 1.1.
    const double b0 = c[0], a1 = c[3], a2 = c[4];
    return { c[0], static_cast<float> (c[1] - a1 * b0), static_cast<float> (c[2] - a2 * b0), c[3], c[4] };
}

void runBiquadSection (const float* src, float* dst, int n, const float* coefficients, float* delay)
{
    const auto k = sectionCoefficients (coefficients);
    // The delays are read here and written back after the loop, so consecutive blocks filter as
    // one continuous signal.
    float s1 = delay[0], s2 = delay[1];

    for (int i = 0; i < n; ++i)
    {
        const float x = src[i];
        const float y = k.b0 * x + s1;
        // next needs the old s2 and s2 needs the old s1, so s2 is overwritten only after next is
        // formed, and s1 only after both.
        const float next = k.c1 * x + s2 - k.a1 * s1;
        s2 = k.c2 * x - k.a2 * s1;
        s1 = next;
        dst[i] = y;
    }

    delay[0] = s1;
    delay[1] = s2;
}

// Two sections in one pass: the chains of different sections are
// independent, so the CPU overlaps them.
void runBiquadSectionPair (const float* src, float* dst, int n, const float* coefficients, float* delay)
{
    const auto k = sectionCoefficients (coefficients);
    const auto l = sectionCoefficients (coefficients + 5);
    // The pair's delays sit together, s1 and s2 for the first section then t1 and t2 for the
    // second, matching two delays per section.
    float s1 = delay[0], s2 = delay[1], t1 = delay[2], t2 = delay[3];

    for (int i = 0; i < n; ++i)
    {
        const float x = src[i];
        const float y = k.b0 * x + s1;
        const float nextS = k.c1 * x + s2 - k.a1 * s1;
        s2 = k.c2 * x - k.a2 * s1;
        s1 = nextS;

        // The second section takes the first section's output for the same sample, so the whole
        // pair writes dst once.
        const float z = l.b0 * y + t1;
        const float nextT = l.c1 * y + t2 - l.a1 * t1;
        t2 = l.c2 * y - l.a2 * t1;
        t1 = nextT;
        dst[i] = z;
    }

    delay[0] = s1;
    delay[1] = s2;
    delay[2] = t1;
    delay[3] = t2;
}
} // namespace

void biquadStateSize (int sections, int* bytes)
{
    // A null target or a section count below one leaves *bytes unchanged.
    if (bytes == nullptr || sections < 1)
        return;

    *bytes = static_cast<int> (biquadHeaderBytes() + biquadCoefficientBytes (sections) + biquadDelayBytes (sections));
}

void* alignedAlloc (std::size_t bytes)
{
    // std::aligned_alloc needs a size that is a multiple of the alignment, hence the rounding. A
    // request of 0 is raised to 1 so that the rounded size is 64 rather than zero.
    return std::aligned_alloc (stateAlignment, roundUpToAlignment (std::max<std::size_t> (bytes, 1)));
}

void alignedFree (void* block)
{
    // Blocks from std::aligned_alloc are released with std::free.
    std::free (block);
}

void biquadInit (BiquadState** state, const float* taps, int sections, const float* delayLine, void* workBuffer)
{
    if (state == nullptr || taps == nullptr || sections < 1 || workBuffer == nullptr)
        return;

    auto* base = static_cast<unsigned char*> (workBuffer);
    // The state is placement-constructed at the start of workBuffer, which must hold at least
    // biquadStateSize bytes for this section count. The state lives only as long as that buffer,
    // and nothing here frees it.
    auto* s = new (base) BiquadState();
    s->sections = sections;
    s->coefficients = reinterpret_cast<float*> (base + biquadHeaderBytes());
    s->delays = reinterpret_cast<float*> (base + biquadHeaderBytes() + biquadCoefficientBytes (sections));

    for (int section = 0; section < sections; ++section)
    {
        // Taps come in groups of six per section. Entries 0, 1, 2, 4 and 5 are stored as b0, b1,
        // b2, a1 and a2, and entry 3 is not copied.
        const float* t = taps + 6 * section;
        float* c = s->coefficients + 5 * section;
        c[0] = t[0];
        c[1] = t[1];
        c[2] = t[2];
        c[3] = t[4];
        c[4] = t[5];
    }

    // A null delayLine starts every section at rest. Otherwise 2 * sections values are read, in
    // the order biquadGetDelayLine writes them.
    for (int i = 0; i < 2 * sections; ++i)
        s->delays[i] = delayLine != nullptr ? delayLine[i] : 0.0f;

    *state = s;
}

void biquadRun (const float* src, float* dst, int n, BiquadState* state)
{
    if (! isUsable (src, n) || dst == nullptr || state == nullptr)
        return;

    // Over the whole block a pair of sections at a time: the first pass reads
    // the source, the others refine the destination in place.
    const float* input = src;
    // Example with three sections: sections 0 and 1 run as a pair from src into dst, then section
    // 2 filters dst in place. With one section, only the single pass runs, straight from src.
    int section = 0;

    for (; section + 2 <= state->sections; section += 2)
    {
        runBiquadSectionPair (input, dst, n, state->coefficients + 5 * section, state->delays + 2 * section);
        // Each sample is read before the same index is written, which lets the later passes work
        // in place on dst.
        input = dst;
    }

    if (section < state->sections)
        runBiquadSection (input, dst, n, state->coefficients + 5 * section, state->delays + 2 * section);
}

void biquadGetDelayLine (const BiquadState* state, float* delayLine)
{
    if (state == nullptr || delayLine == nullptr)
        return;

    // Copies 2 * sections values in the layout biquadInit accepts, so a new state can continue
    // where this one stopped.
    for (int i = 0; i < 2 * state->sections; ++i)
        delayLine[i] = state->delays[i];
}

//==============================================================================
void multiplyAdd (const float* a, const float* b, const float* c, float* out, int n)
{
    if (areUsable (a, b, n) && c != nullptr && out != nullptr)
        VORLEN_CALL (MultiplyAddKernel, a, b, c, out, count (n));
}

void multiplyScalarAdd (const float* a, float k, const float* c, float* out, int n)
{
    if (areUsable (a, c, n) && out != nullptr)
        VORLEN_CALL (MultiplyScalarAddKernel, a, k, c, out, count (n));
}

void interpolateTable (const float* positions, const float* table, int tableLength, float* out, int n)
{
    if (! isUsable (positions, n) || ! isUsable (table, tableLength) || out == nullptr)
        return;

    // Positions are measured in table indices: 0 reads the first entry and tableLength - 1 the
    // last.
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

        // Positions at or past the last index return the last entry, which also keeps index + 1
        // inside the table for the interpolation below.
        if (p >= static_cast<double> (last))
        {
            out[i] = table[last];
            continue;
        }

        const double whole = std::floor (p);
        const int index = static_cast<int> (whole);
        const double weight = p - whole;
        // Example: position 2.25 gives index 2 and weight 0.25, so the output is table[2] + 0.25 *
        // (table[3] - table[2]).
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
    // Notes at or below lowestNote give 0 Hz. This matches frequencyToNote, which returns
    // lowestNote for any frequency of 0 or less. Notes above highestNote are capped there.
    if (note <= lowestNote)
        return 0.0f;

    return noteZeroFrequency * std::exp (semitoneLogStep * std::min (note, highestNote));
}

float frequencyToNote (float frequency)
{
    if (frequency <= 0.0f)
        return lowestNote;

    // inverseNoteZeroFrequency and notesPerLogUnit are the reciprocals of noteZeroFrequency and
    // semitoneLogStep, so this undoes noteToFrequency within float rounding.
    return notesPerLogUnit * std::log (inverseNoteZeroFrequency * frequency);
}

void noteToFrequencyBuffer (float* buffer, int n)
{
    // Uses the same formula as noteToFrequency, but without its lower and upper caps; the mapping
    // functions clamp before calling it.
    vectorMultiplyConstant (buffer, semitoneLogStep, buffer, n);
    vectorExp (buffer, buffer, n);
    vectorMultiplyConstant (buffer, noteZeroFrequency, buffer, n);
}

void frequencyToNoteBuffer (float* buffer, int n)
{
    // Uses the same formula as frequencyToNote, but without its check for frequencies of 0 or
    // less; the vector logarithm receives values as given.
    vectorMultiplyConstant (buffer, inverseNoteZeroFrequency, buffer, n);
    vectorLn (buffer, buffer, n);
    vectorMultiplyConstant (buffer, notesPerLogUnit, buffer, n);
}

WorkBuffer allocFilledBuffer (float value)
{
    // All workBufferSize elements are set, so a new buffer starts from a defined value everywhere.
    WorkBuffer buffer (new float[workBufferSize]);
    vectorSet (value, buffer.get(), workBufferSize);
    return buffer;
}

//==============================================================================
namespace
{
// Shared by every caller on every thread; it starts at 1 until seedRandom replaces it.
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
        // A linear congruential step modulo 2^32. Unsigned arithmetic wraps by definition, so the
        // multiply has no overflow problem.
        next = state * 1103515245u + 12345u;
    } while (! randomState.compare_exchange_weak (state, next, std::memory_order_relaxed, std::memory_order_relaxed));

    // Keeps bits 16 to 30 of the new state, giving 0 .. 32767; the low bits of such a generator
    // repeat with short periods.
    return static_cast<int> ((next >> 16) & 0x7fffu);
}

float randomUnit()
{
    // Dividing by 32767 maps the integer onto 0 .. 1, with both ends reachable.
    return static_cast<float> (randomInteger()) / 32767.0f;
}

float randomBetween (float a, float b)
{
    // Example: a 2, b 6 and a unit value of 0.25 give 3. With a above b, the result runs from a
    // down to b.
    return randomUnit() * (b - a) + a;
}
