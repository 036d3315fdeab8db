// The vector primitives against plain std:: loops over the same data.

#include "BenchRatio.h"
#include "VectorPrimitives.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
// Times each vector primitive against a plain loop that computes the same result on identical
// generated inputs. registerElementwise builds both sides of a pair from runBlock. runBlock makes
// the inputs and the output buffer once, so each timed iteration holds only the body call. Every
// registerRatioPair call runs during static initialisation, through the registered and
// biquadRegistered initialisers. The biquad pair sets a hand-written transposed direct form II
// cascade against biquadRun, both using the same taps. blockLengths gives every elementwise pair
// one argument, the block length, at 512 and at 4096 samples.
const std::vector<std::vector<int64_t>> blockLengths { { 512 }, { 4096 } };

// The range that one input is generated over. The domains below are chosen so that every reference
// function is defined across the whole range.
struct Signal
{
    float low, high;
};

// Runs body (a, b, out, n) over blocks of state.range (0) samples; b is a
// second input for binary operations.
template <typename Body>
void runBlock (benchmark::State& state, Signal first, Signal second, Body body)
{
    // The block length comes from the first benchmark argument, so blockLengths decides n.
    const auto n = static_cast<int> (state.range (0));
    const auto a = makeBenchSignal (static_cast<std::size_t> (n), first.low, first.high, 1);
    const auto b = makeBenchSignal (static_cast<std::size_t> (n), second.low, second.high, 2);
    // out is allocated outside the loop, so allocation is not timed. A body may write fewer than n
    // values: MinMax writes only out[0] and out[1].
    std::vector<float> out (static_cast<std::size_t> (n));

    for (auto _ : state)
    {
        body (a.data(), b.data(), out.data(), n);
        // Nothing reads out, so these two calls keep the compiler from discarding the body's
        // stores.
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }

    // Throughput is counted in samples: 1000 iterations at n = 4096 report 4,096,000 items.
    state.SetItemsProcessed (state.iterations() * n);
}

// A group whose reference applies a scalar function elementwise.
template <typename Scalar, typename Ours>
bool registerElementwise (const char* group, Signal first, Signal second, Scalar scalar, Ours ours)
{
    // Both sides receive the same first and second signals, so the reference and ours work on like
    // data.
    return registerRatioPair (
        group,
        [=] (benchmark::State& state)
        {
            // scalar always takes two arguments, so unary and binary operations share one
            // signature. Unary lambdas ignore the second argument.
            runBlock (state, first, second, [scalar] (const float* a, const float* b, float* out, int n)
                      {
                    for (int i = 0; i < n; ++i)
                        out[i] = scalar (a[i], b[i]); });
        },
        [=] (benchmark::State& state)
        { runBlock (state, first, second, ours); },
        blockLengths);
}

// Serves as the ignored second input of unary operations, and as both inputs of the arithmetic
// ones.
const Signal anySignal { -1.0f, 1.0f };

// Called immediately, so all pairs are registered while statics are initialised, before main runs
// any benchmark.
const bool registered = []
{
    registerElementwise (
        "Exp",
        { -10.0f, 10.0f },
        anySignal,
        [] (float x, float)
        { return std::exp (x); },
        [] (const float* a, const float*, float* out, int n)
        { vectorExp (a, out, n); });
    registerElementwise (
        "Ln",
        { 1.0e-3f, 1.0e3f },
        anySignal,
        [] (float x, float)
        { return std::log (x); },
        [] (const float* a, const float*, float* out, int n)
        { vectorLn (a, out, n); });
    registerElementwise (
        "Log10",
        { 1.0e-3f, 1.0e3f },
        anySignal,
        [] (float x, float)
        { return std::log10 (x); },
        [] (const float* a, const float*, float* out, int n)
        { vectorLog10 (a, out, n); });
    registerElementwise (
        "Sin",
        { -12.0f, 12.0f },
        anySignal,
        [] (float x, float)
        { return std::sin (x); },
        [] (const float* a, const float*, float* out, int n)
        { vectorSin (a, out, n); });
    registerElementwise (
        "Cos",
        { -12.0f, 12.0f },
        anySignal,
        [] (float x, float)
        { return std::cos (x); },
        [] (const float* a, const float*, float* out, int n)
        { vectorCos (a, out, n); });
    registerElementwise (
        "Atan",
        { -10.0f, 10.0f },
        anySignal,
        [] (float x, float)
        { return std::atan (x); },
        [] (const float* a, const float*, float* out, int n)
        { vectorAtan (a, out, n); });
    registerElementwise (
        "Tanh",
        { -5.0f, 5.0f },
        anySignal,
        [] (float x, float)
        { return std::tanh (x); },
        [] (const float* a, const float*, float* out, int n)
        { vectorTanh (a, out, n); });
    registerElementwise (
        "Pow",
        { 0.01f, 10.0f },
        { -4.0f, 4.0f },
        [] (float x, float y)
        { return std::pow (x, y); },
        [] (const float* a, const float* b, float* out, int n)
        { vectorPow (a, b, out, n); });
    // Both sides use the same fixed exponent of 2.5.
    registerElementwise (
        "PowConstant",
        { 0.01f, 10.0f },
        anySignal,
        [] (float x, float)
        { return std::pow (x, 2.5f); },
        [] (const float* a, const float*, float* out, int n)
        { vectorPowConstant (a, 2.5f, out, n); });
    registerElementwise (
        "Add",
        anySignal,
        anySignal,
        [] (float x, float y)
        { return x + y; },
        [] (const float* a, const float* b, float* out, int n)
        { vectorAdd (a, b, out, n); });
    registerElementwise (
        "Multiply",
        anySignal,
        anySignal,
        [] (float x, float y)
        { return x * y; },
        [] (const float* a, const float* b, float* out, int n)
        { vectorMultiply (a, b, out, n); });
    registerElementwise (
        "MultiplyConstant",
        anySignal,
        anySignal,
        [] (float x, float)
        { return x * 0.7f; },
        [] (const float* a, const float*, float* out, int n)
        { vectorMultiplyConstant (a, 0.7f, out, n); });
    // ours passes a again as the third operand. The reference therefore adds x to x * y.
    registerElementwise (
        "MultiplyAdd",
        anySignal,
        anySignal,
        [] (float x, float y)
        { return x * y + x; },
        [] (const float* a, const float* b, float* out, int n)
        { multiplyAdd (a, b, a, out, n); });
    registerElementwise (
        "Abs",
        anySignal,
        anySignal,
        [] (float x, float)
        { return std::fabs (x); },
        [] (const float* a, const float*, float* out, int n)
        { vectorAbs (a, out, n); });
    registerElementwise (
        "Sqrt",
        { 0.0f, 100.0f },
        anySignal,
        [] (float x, float)
        { return std::sqrt (x); },
        [] (const float* a, const float*, float* out, int n)
        { vectorSqrt (a, out, n); });
    // The result keeps the sign of x: -2.75 gives -0.75.
    registerElementwise (
        "Frac",
        { -100.0f, 100.0f },
        anySignal,
        [] (float x, float)
        { return x - std::trunc (x); },
        [] (const float* a, const float*, float* out, int n)
        { vectorFrac (a, out, n); });
    // Negative values become 0 (-0.3 gives 0), while 0.4 passes through unchanged.
    registerElementwise (
        "LimitBelow",
        anySignal,
        anySignal,
        [] (float x, float)
        { return x < 0.0f ? 0.0f : x; },
        [] (const float* a, const float*, float* out, int n)
        { vectorLimitBelow (a, out, n, 0.0f); });

    // Both sides ignore the inputs and write a ramp starting at 0.25 with a step of 0.001. For
    // example, out[4] = 0.254.
    registerRatioPair (
        "Slope",
        [] (benchmark::State& state)
        {
            runBlock (state, anySignal, anySignal, [] (const float*, const float*, float* out, int n)
                      {
                    for (int i = 0; i < n; ++i)
                        out[i] = 0.25f + 0.001f * static_cast<float> (i); });
        },
        [] (benchmark::State& state)
        {
            runBlock (state, anySignal, anySignal, [] (const float*, const float*, float* out, int n)
                      { vectorSlope (out, n, 0.25f, 0.001f); });
        },
        blockLengths);

    registerRatioPair (
        "MinMax",
        [] (benchmark::State& state)
        {
            runBlock (state, anySignal, anySignal, [] (const float* a, const float*, float* out, int n)
                      {
                    // Seeding from a[0] requires n ≥ 1. The results go to out[0] and out[1], so
                    // out must hold at least two samples.
                    float low = a[0], high = a[0];

                    for (int i = 1; i < n; ++i)
                    {
                        low = std::min (low, a[i]);
                        high = std::max (high, a[i]);
                    }

                    out[0] = low;
                    out[1] = high; });
        },
        [] (benchmark::State& state)
        {
            runBlock (state, anySignal, anySignal, [] (const float* a, const float*, float* out, int n)
                      { vectorMinMax (a, n, out, out + 1); });
        },
        blockLengths);

    registerRatioPair (
        "MaxIndex",
        [] (benchmark::State& state)
        {
            // max_element returns the first maximum, stored as a float. The float is exact for any
            // index below 2^24, which covers 4096.
            runBlock (state, anySignal, anySignal, [] (const float* a, const float*, float* out, int n)
                      { out[0] = static_cast<float> (std::max_element (a, a + n) - a); });
        },
        [] (benchmark::State& state)
        {
            runBlock (state, anySignal, anySignal, [] (const float* a, const float*, float* out, int n)
                      {
                    int index = 0;
                    // out[1] receives whatever vectorMaxIndex writes through its third argument.
                    // The index is converted into out[0] the same way as in the reference.
                    vectorMaxIndex (a, n, out + 1, &index);
                    out[0] = static_cast<float> (index); });
        },
        blockLengths);

    return true;
}();

//==========================================================================
// The biquad against the same transposed direct form II written as a
// plain loop, one section after the other. Arguments: block length and
// number of sections.
const float lowPass[] { 0.0039160f, 0.0078320f, 0.0039160f, 1.0f, -1.8153396f, 0.8310036f };

// Repeats the six lowPass values once per section, so sections = 2 yields 12 floats. The section s
// block starts at 6 * s.
std::vector<float> cascadeTaps (int sections)
{
    std::vector<float> taps;

    for (int i = 0; i < sections; ++i)
        taps.insert (taps.end(), std::begin (lowPass), std::end (lowPass));

    return taps;
}

void referenceBiquad (benchmark::State& state)
{
    // The first argument is the block length. The second is the number of cascaded sections.
    const auto n = static_cast<int> (state.range (0));
    const auto sections = static_cast<int> (state.range (1));
    const auto taps = cascadeTaps (sections);
    const auto input = makeBenchSignal (static_cast<std::size_t> (n), -1.0f, 1.0f);
    std::vector<float> output (static_cast<std::size_t> (n));
    // Two state values per section. They persist across iterations, so each timed block continues
    // the filter from where the previous one stopped.
    std::vector<float> delays (static_cast<std::size_t> (2 * sections));

    for (auto _ : state)
    {
        // Section 0 reads the input. Later sections read output, since source is switched at the
        // end of each section.
        const float* source = input.data();

        for (int s = 0; s < sections; ++s)
        {
            const float* t = taps.data() + 6 * s;
            // The state is kept in locals for the inner loop and written back after it.
            float s1 = delays[static_cast<std::size_t> (2 * s)], s2 = delays[static_cast<std::size_t> (2 * s + 1)];

            for (int i = 0; i < n; ++i)
            {
                const float x = source[i];
                // Transposed direct form II: y = t0·x + s1, s1 = t1·x − t4·y + s2, s2 = t2·x −
                // t5·y.
                const float y = t[0] * x + s1;
                s1 = t[1] * x - t[4] * y + s2;
                s2 = t[2] * x - t[5] * y;
                output[static_cast<std::size_t> (i)] = y;
            }

            delays[static_cast<std::size_t> (2 * s)] = s1;
            delays[static_cast<std::size_t> (2 * s + 1)] = s2;
            // Later sections filter output in place. Each x = source[i] is read before output[i]
            // is written, so no sample is overwritten before it is used.
            source = output.data();
        }

        benchmark::DoNotOptimize (output.data());
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * n);
}

void oursBiquad (benchmark::State& state)
{
    const auto n = static_cast<int> (state.range (0));
    const auto sections = static_cast<int> (state.range (1));
    const auto taps = cascadeTaps (sections);
    const auto input = makeBenchSignal (static_cast<std::size_t> (n), -1.0f, 1.0f);
    std::vector<float> output (static_cast<std::size_t> (n));

    // biquadStateSize reports the bytes the state needs. biquadInit places the filter in memory,
    // which is freed only after the timing loop, so filter must not outlive it.
    int bytes = 0;
    biquadStateSize (sections, &bytes);
    void* memory = alignedAlloc (static_cast<std::size_t> (bytes));
    BiquadState* filter = nullptr;
    biquadInit (&filter, taps.data(), sections, nullptr, memory);

    for (auto _ : state)
    {
        // Each iteration runs the whole cascade from input into output.
        biquadRun (input.data(), output.data(), n, filter);
        benchmark::DoNotOptimize (output.data());
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * n);
    alignedFree (memory);
}

// Each argument list is {block length, sections}, giving five combinations.
const bool biquadRegistered = registerRatioPair ("BiquadCascade", referenceBiquad, oursBiquad, { { 512, 1 }, { 4096, 1 }, { 512, 2 }, { 4096, 2 }, { 4096, 4 } });
} // namespace
