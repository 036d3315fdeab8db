/*
 * Tests a vector math library on every SIMD target that was both compiled in and is supported by
 * this CPU, and then tests the non-vector helpers built on it. One table of elementwise cases
 * feeds a single loop. That loop draws seeded inputs, plants special values among them, runs each
 * case with each destination aliasing the case allows, and checks every element against a double
 * or float scalar reference within a stated error. Further tests cover argument guards, operand
 * order, reductions, a biquad cascade against a double-precision model and its analytic gain,
 * table interpolation, note/frequency conversion, the shared random sequence and repeated
 * initialisation.
 */
#include "VectorPrimitives.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <complex>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Used both as special inputs planted among ordinary ones and as expected results.
constexpr float infinity = std::numeric_limits<float>::infinity();
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr double pi = 3.14159265358979323846;

// Lengths that exercise a lone element, a tail shorter than any vector,
// exactly one SSE vector, whole vectors plus a tail, and a full block.
const int lengths[] = { 1, 3, 4, 17, 4096 };

//==========================================================================
// Every vector test runs once per instruction set that the library was
// built for and this CPU supports, so each dispatch target is checked.
class VectorTargetTest : public ::testing::TestWithParam<int64_t>
{
protected:
    // Limits Highway's supported targets to the single target bit under test, then refreshes the
    // chosen target so that dispatch inside the library really takes that path for this run.
    void SetUp() override
    {
        hwy::SetSupportedTargetsForTest (GetParam());
        hwy::GetChosenTarget().Update (hwy::SupportedTargets());
    }

    // Passing 0 lifts the restriction. Without the Update, the last target tested would stay
    // chosen for the non-parameterised tests that follow, such as Biquad and Dispatch.
    void TearDown() override
    {
        hwy::SetSupportedTargetsForTest (0);
        hwy::GetChosenTarget().Update (hwy::SupportedTargets());
    }
};

// Gives each instantiation the target's name as its suffix, so a failure shows which instruction
// set produced it.
std::string targetName (const ::testing::TestParamInfo<int64_t>& info)
{
    return hwy::TargetName (info.param);
}

//==========================================================================
struct InputRange
{
    // Bounds of the draw. When logarithmic is set both must be positive, because their logarithms
    // are taken.
    float low, high;
    // Draws the exponent uniformly between ln low and ln high, so each decade gets an equal share.
    // positiveValues spans 1e-6 to 1e6, twelve decades, instead of nearly all values landing near
    // 1e6.
    bool logarithmic = false;
    // Rounds after drawing. PowNegativeBase uses this to get whole-number exponents, where a
    // negative base has a real power.
    bool wholeNumbers = false;
};

// Deterministic for a given seed. Callers pass different seeds for a and b so the two operands do
// not come out identical.
std::vector<float> makeInput (const InputRange& range, int n, unsigned seed)
{
    std::mt19937 generator (seed);
    std::vector<float> values (static_cast<std::size_t> (n));

    for (auto& v : values)
    {
        if (range.logarithmic)
        {
            std::uniform_real_distribution<double> exponent (std::log (range.low), std::log (range.high));
            v = static_cast<float> (std::exp (exponent (generator)));
        }
        else
        {
            std::uniform_real_distribution<float> linear (range.low, range.high);
            v = linear (generator);
        }

        if (range.wholeNumbers)
            v = std::round (v);
    }

    return values;
}

// Bit flags. A case ORs together the aliasings it supports, and the test loop tries each single
// flag the case allows.
enum Aliasing
{
    // Result goes to a third array, so both inputs stay intact.
    separateOutput = 1,
    // Destination is the a array itself, so the operation must read each element before
    // overwriting it.
    outputIsFirst = 2,
    // Destination is the b array itself.
    outputIsSecond = 4
};

using Operation = std::function<void (const float* a, const float* b, float* dst, int n)>;
using Reference = std::function<double (float a, float b)>;

// One elementwise operation: how to call it, what each element must be,
// and how close it must come. A tolerance of 0 asks for the exact single-
// precision result; otherwise the error may be tolerance * max (|exact|,
// floor), the floor giving an absolute bound near zeros of the function.
struct ElementwiseCase
{
    // Label shown in the scoped trace and in failure messages.
    const char* name;
    // Receives the arrays after any aliasing has been applied. dst may be a.data() or b.data().
    Operation operation;
    // Computed on copies of the inputs taken before the call, so aliasing cannot change what the
    // result is checked against.
    Reference reference;
    // Ranges for makeInput. Unary cases leave b default, which draws zeros and is never read.
    InputRange a, b;
    // Mask of Aliasing flags this case may be run with.
    int aliasing;
    // 0 demands the float-rounded reference exactly.
    double tolerance = 0.0;
    // Below |exact| = floor the bound stops shrinking. For example Log10 near x = 1, where the
    // result tends to 0, keeps an absolute bound of 2e-7.
    double floor = 0.0;
    // Pairs (a, b) written into the inputs by insertSpecialInputs, only for lengths of 64 or more.
    std::vector<std::pair<float, float>> specialInputs = {};
};

// The reference of exact operations is computed in float, like the
// operation itself.
template <typename Function>
Reference inFloat (Function f)
{
    // Rounds the reference to float before widening, so with a tolerance of 0 closeEnough compares
    // against exactly the single-precision result that one float operation gives.
    return [f] (float x, float y)
    { return static_cast<double> (static_cast<float> (f (x, y))); };
}

const InputRange signedValues { -100.0f, 100.0f };
const InputRange unitValues { -1.0f, 1.0f };
// The third member turns on logarithmic drawing.
const InputRange positiveValues { 1.0e-6f, 1.0e6f, true };
// Unary operations never read b, so they are not run with the destination placed on b.
constexpr int unaryAliasing = separateOutput | outputIsFirst;
// Binary cases are tried with every destination.
constexpr int binaryAliasing = separateOutput | outputIsFirst | outputIsSecond;

// Operations that only work in place get their operand copied into the
// destination first (a no-op when the destination is that operand).
const std::vector<ElementwiseCase>& elementwiseCases()
{
    // Built once and shared by both tests that walk the table. The Subtract and Divide references
    // are y - x and y / x: the second operand minus, or over, the first. AddInPlace allows only a
    // separate output or the output on b, because its wrapper first copies b into d; with d on a
    // that copy would overwrite a before it is added.
    static const std::vector<ElementwiseCase> cases {
        { "MultiplyConstant", [] (const float* a, const float*, float* d, int n)
          { vectorMultiplyConstant (a, -1.5f, d, n); },
          inFloat ([] (float x, float)
                   { return x * -1.5f; }),
          signedValues,
          {},
          unaryAliasing },
        { "AddConstant", [] (const float* a, const float*, float* d, int n)
          { vectorAddConstant (a, 0.25f, d, n); },
          inFloat ([] (float x, float)
                   { return x + 0.25f; }),
          signedValues,
          {},
          unaryAliasing },
        { "AddConstantInPlace", [] (const float* a, const float*, float* d, int n)
          { vectorCopy (a, d, n); vectorAddConstantInPlace (-3.0f, d, n); },
          inFloat ([] (float x, float)
                   { return x + -3.0f; }),
          signedValues,
          {},
          unaryAliasing },
        { "DivideConstant", [] (const float* a, const float*, float* d, int n)
          { vectorDivideConstant (a, 3.0f, d, n); },
          inFloat ([] (float x, float)
                   { return x / 3.0f; }),
          signedValues,
          {},
          unaryAliasing },
        { "Add", vectorAdd, inFloat ([] (float x, float y)
                                     { return x + y; }),
          signedValues,
          signedValues,
          binaryAliasing },
        { "AddInPlace", [] (const float* a, const float* b, float* d, int n)
          { vectorCopy (b, d, n); vectorAddInPlace (a, d, n); },
          inFloat ([] (float x, float y)
                   { return x + y; }),
          signedValues,
          signedValues,
          separateOutput | outputIsSecond },
        { "Subtract", vectorSubtract, inFloat ([] (float x, float y)
                                               { return y - x; }),
          signedValues,
          signedValues,
          binaryAliasing },
        { "Multiply", vectorMultiply, inFloat ([] (float x, float y)
                                               { return x * y; }),
          signedValues,
          signedValues,
          binaryAliasing },
        { "Divide", vectorDivide, inFloat ([] (float x, float y)
                                           { return y / x; }),
          signedValues,
          signedValues,
          binaryAliasing },
        { "LimitAbove", [] (const float* a, const float*, float* d, int n)
          { vectorCopy (a, d, n); vectorLimitAbove (d, n, 10.0f); },
          inFloat ([] (float x, float)
                   { return x > 10.0f ? 10.0f : x; }),
          signedValues,
          {},
          unaryAliasing },
        { "LimitBelow", [] (const float* a, const float*, float* d, int n)
          { vectorLimitBelow (a, d, n, -10.0f); },
          inFloat ([] (float x, float)
                   { return x < -10.0f ? -10.0f : x; }),
          signedValues,
          {},
          unaryAliasing },
        { "ReplaceAbove", [] (const float* a, const float*, float* d, int n)
          { vectorCopy (a, d, n); vectorReplaceAbove (d, n, 5.0f, -7.0f); },
          inFloat ([] (float x, float)
                   { return x > 5.0f ? -7.0f : x; }),
          signedValues,
          {},
          unaryAliasing },
        { "ReplaceBelow", [] (const float* a, const float*, float* d, int n)
          { vectorReplaceBelow (a, d, n, -5.0f, 7.0f); },
          inFloat ([] (float x, float)
                   { return x < -5.0f ? 7.0f : x; }),
          signedValues,
          {},
          unaryAliasing },
        { "Abs", [] (const float* a, const float*, float* d, int n)
          { vectorAbs (a, d, n); },
          inFloat ([] (float x, float)
                   { return std::fabs (x); }),
          signedValues,
          {},
          unaryAliasing },
        { "SquareInPlace", [] (const float* a, const float*, float* d, int n)
          { vectorCopy (a, d, n); vectorSquareInPlace (d, n); },
          inFloat ([] (float x, float)
                   { return x * x; }),
          signedValues,
          {},
          unaryAliasing },
        { "Sqrt", [] (const float* a, const float*, float* d, int n)
          { vectorSqrt (a, d, n); },
          inFloat ([] (float x, float)
                   { return std::sqrt (x); }),
          signedValues,
          {},
          unaryAliasing },
        { "Trunc", [] (const float* a, const float*, float* d, int n)
          { vectorTrunc (a, d, n); },
          inFloat ([] (float x, float)
                   { return std::trunc (x); }),
          signedValues,
          {},
          unaryAliasing },
        { "Frac", [] (const float* a, const float*, float* d, int n)
          { vectorFrac (a, d, n); },
          inFloat ([] (float x, float)
                   { return x - std::trunc (x); }),
          signedValues,
          {},
          unaryAliasing },
        // Targets with fused multiply-add round once, the others twice:
        // both stay within an ulp of the largest possible result.
        { "MultiplyAdd", [] (const float* a, const float* b, float* d, int n)
          { multiplyAdd (a, b, a, d, n); },
          [] (float x, float y)
          { return static_cast<double> (x) * y + x; },
          signedValues,
          signedValues,
          binaryAliasing,
          1.2e-7,
          2.0e4 },
        { "MultiplyScalarAdd", [] (const float* a, const float* b, float* d, int n)
          { multiplyScalarAdd (a, 0.75f, b, d, n); },
          [] (float x, float y)
          { return static_cast<double> (x) * 0.75 + y; },
          signedValues,
          signedValues,
          binaryAliasing,
          1.2e-7,
          2.0e2 },

        // Relative error bounds (with an absolute one below |result| = 1
        // where a floor is given): exp and ln 1.5e-7, log10, sin and cos
        // 2e-7, atan 2.5e-7, tanh 3e-7; pow, computed in double, 1e-7.
        // Measured worst cases on every target are about two thirds of
        // these.
        { "Exp", [] (const float* a, const float*, float* d, int n)
          { vectorExp (a, d, n); },
          [] (float x, float)
          { return std::exp (static_cast<double> (x)); },
          { -87.0f, 88.0f },
          {},
          unaryAliasing,
          1.5e-7,
          0.0,
          { { infinity, 0 }, { -infinity, 0 }, { notANumber, 0 }, { 89.0f, 0 }, { 200.0f, 0 }, { -104.5f, 0 }, { -90.0f, 0 }, { 0.0f, 0 } } },
        { "Ln", [] (const float* a, const float*, float* d, int n)
          { vectorLn (a, d, n); },
          [] (float x, float)
          { return std::log (static_cast<double> (x)); },
          positiveValues,
          {},
          unaryAliasing,
          1.5e-7,
          0.0,
          { { 0.0f, 0 }, { -1.0f, 0 }, { infinity, 0 }, { notANumber, 0 }, { 1.0f, 0 }, { 1.0e-40f, 0 } } },
        { "Log10", [] (const float* a, const float*, float* d, int n)
          { vectorLog10 (a, d, n); },
          [] (float x, float)
          { return std::log10 (static_cast<double> (x)); },
          positiveValues,
          {},
          unaryAliasing,
          2.0e-7,
          1.0,
          { { 0.0f, 0 }, { -2.0f, 0 }, { infinity, 0 }, { 1000.0f, 0 } } },
        { "Sin", [] (const float* a, const float*, float* d, int n)
          { vectorSin (a, d, n); },
          [] (float x, float)
          { return std::sin (static_cast<double> (x)); },
          { -200.0f, 200.0f },
          {},
          unaryAliasing,
          2.0e-7,
          1.0,
          { { 1.0e6f, 0 }, { -5.0e4f, 0 }, { infinity, 0 }, { notANumber, 0 } } },
        { "Cos", [] (const float* a, const float*, float* d, int n)
          { vectorCos (a, d, n); },
          [] (float x, float)
          { return std::cos (static_cast<double> (x)); },
          { -200.0f, 200.0f },
          {},
          unaryAliasing,
          2.0e-7,
          1.0,
          { { 1.0e6f, 0 }, { -5.0e4f, 0 }, { -infinity, 0 }, { notANumber, 0 } } },
        { "Atan", [] (const float* a, const float*, float* d, int n)
          { vectorAtan (a, d, n); },
          [] (float x, float)
          { return std::atan (static_cast<double> (x)); },
          signedValues,
          {},
          unaryAliasing,
          2.5e-7,
          0.0,
          { { infinity, 0 }, { -infinity, 0 }, { notANumber, 0 }, { 1.0e30f, 0 } } },
        { "Tanh", [] (const float* a, const float*, float* d, int n)
          { vectorTanh (a, d, n); },
          [] (float x, float)
          { return std::tanh (static_cast<double> (x)); },
          { -12.0f, 12.0f },
          {},
          unaryAliasing,
          3.0e-7,
          0.0,
          { { infinity, 0 }, { -infinity, 0 }, { notANumber, 0 }, { 1.0e-20f, 0 } } },
        { "Pow", vectorPow, [] (float x, float y)
          { return std::pow (static_cast<double> (x), static_cast<double> (y)); },
          { 1.0e-3f, 1.0e3f, true },
          { -12.0f, 12.0f },
          binaryAliasing,
          1.0e-7,
          0.0,
          { { 0.0f, 2.0f }, { 0.0f, 0.0f }, { 0.0f, -1.0f }, { -2.0f, 3.0f }, { -2.0f, 2.0f }, { -2.0f, 0.5f }, { 2.0f, 200.0f }, { 2.0f, -200.0f }, { infinity, 2.0f }, { 1.0f, notANumber }, { notANumber, 0.0f } } },
        { "PowNegativeBase", vectorPow, [] (float x, float y)
          { return std::pow (static_cast<double> (x), static_cast<double> (y)); },
          { -4.0f, -0.25f },
          { -9.0f, 9.0f, false, true },
          binaryAliasing,
          1.0e-7 },
        { "PowConstant", [] (const float* a, const float*, float* d, int n)
          { vectorPowConstant (a, 2.5f, d, n); },
          [] (float x, float)
          { return std::pow (static_cast<double> (x), 2.5); },
          { 0.0f, 1.0e3f },
          {},
          unaryAliasing,
          1.0e-7,
          0.0,
          { { 0.0f, 0 }, { -1.0f, 0 }, { infinity, 0 } } },
    };

    // Returns the static table by reference, so the std::function members are not copied per test.
    return cases;
}

// Special inputs sit among ordinary ones, so a vector that leaves the
// fast path also carries lanes that must still come out right.
void insertSpecialInputs (const ElementwiseCase& c, std::vector<float>& a, std::vector<float>& b)
{
    // The same n as b.size(), since both come from makeInput with the same length.
    const std::size_t n = a.size();

    // Lengths 1, 3, 4 and 17 keep purely ordinary inputs; only the 4096-element runs carry special
    // values.
    if (n < 64)
        return;

    for (std::size_t k = 0; k < c.specialInputs.size(); ++k)
    {
        // Spreads the specials 37 elements apart, starting at 5. For n = 4096: 5, 42, 79 and so
        // on. These never collide while 37k + 5 < 4096, which holds for up to 110 specials; the
        // tables hold at most 11.
        const std::size_t position = (k * 37 + 5) % n;
        // For unary cases the second member is 0 and lands in an unused b.
        a[position] = c.specialInputs[k].first;
        b[position] = c.specialInputs[k].second;
    }
}

::testing::AssertionResult closeEnough (double actual, double exact, double tolerance, double floor)
{
    // A NaN matches only a NaN, of any payload. A NaN on just one side fails.
    if (std::isnan (exact) || std::isnan (actual))
    {
        if (std::isnan (exact) && std::isnan (actual))
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << actual << " instead of " << exact;
    }

    // If the exact value overflows float, say exp(89), the only acceptable answer is the same
    // infinity, since no relative bound applies to it.
    const double exactInFloat = static_cast<float> (exact);

    // Covers exact cases as well as overflowed references.
    if (std::isinf (exactInFloat) || tolerance == 0.0)
    {
        if (actual == exactInFloat)
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << actual << " instead of " << exactInFloat;
    }

    // Measured against the unrounded double. A result that rounds to zero in float passes through
    // the denorm_min test: exp(-104.5) is below the smallest subnormal, so the returned 0 has an
    // error under denorm_min.
    const double error = std::fabs (actual - exact);
    // For example MultiplyAdd with x = y = 0.01: exact is about 0.0101, but the floor 2e4 gives a
    // bound of 1.2e-7 × 2e4 = 2.4e-3.
    const double bound = tolerance * std::max (std::fabs (exact), floor);

    // Results below the smallest normal float only keep absolute accuracy.
    if (error <= bound || error <= std::numeric_limits<float>::denorm_min())
        return ::testing::AssertionSuccess();

    // Reports the actual value, the exact value, the error and the bound, so a miss can be judged
    // against the tolerance.
    return ::testing::AssertionFailure() << actual << " instead of " << exact << ": error " << error << " above " << bound;
}

// Every case is run at every length, and with every destination its mask allows, on the target
// chosen in SetUp.
TEST_P (VectorTargetTest, ElementwiseOperationsMatchScalarReference)
{
    for (const auto& c : elementwiseCases())
    {
        for (int n : lengths)
        {
            for (int aliasing : { separateOutput, outputIsFirst, outputIsSecond })
            {
                // Skips destinations the case was not written for, such as output on b for unary
                // operations.
                if ((c.aliasing & aliasing) == 0)
                    continue;

                SCOPED_TRACE (std::string (c.name) + " n=" + std::to_string (n) + " aliasing=" + std::to_string (aliasing));
                // Seeds depend on n and differ between a and b, so each length sees fresh values
                // and the two operands differ.
                auto a = makeInput (c.a, n, 1u + static_cast<unsigned> (n));
                auto b = makeInput (c.b, n, 2u + static_cast<unsigned> (n));
                insertSpecialInputs (c, a, b);
                // Copied after the specials are planted and before the call, because an aliased
                // destination overwrites a or b.
                const auto originalA = a;
                const auto originalB = b;

                // Prefilled with -999 so an element the operation skipped shows up as a mismatch
                // rather than as a lucky zero.
                std::vector<float> separate (static_cast<std::size_t> (n), -999.0f);
                // Picks a, b or the separate buffer according to the single aliasing flag being
                // tried.
                float* dst = aliasing == outputIsFirst ? a.data() : aliasing == outputIsSecond ? b.data()
                                                                                               : separate.data();
                c.operation (a.data(), b.data(), dst, n);

                // At most five reports per run, so a broken target does not flood the log with
                // 4096 failures.
                int failures = 0;

                for (int i = 0; i < n && failures < 5; ++i)
                {
                    // The reference always sees the untouched inputs; dst is read after the call
                    // whatever it aliases.
                    const auto result = closeEnough (dst[i], c.reference (originalA[static_cast<std::size_t> (i)], originalB[static_cast<std::size_t> (i)]), c.tolerance, c.floor);

                    if (! result)
                    {
                        ADD_FAILURE() << "element " << i << " of (" << originalA[static_cast<std::size_t> (i)] << ", " << originalB[static_cast<std::size_t> (i)] << "): " << result.message();
                        ++failures;
                    }
                }
            }
        }
    }
}

// Zero and negative lengths, including one as large in magnitude as a whole block, must not write
// a single element.
TEST_P (VectorTargetTest, NothingIsWrittenForShortLengthsOrMissingArrays)
{
    const std::vector<float> source (64, 2.0f);

    for (const auto& c : elementwiseCases())
    {
        SCOPED_TRACE (c.name);

        for (int n : { 0, -1, -4096 })
        {
            std::vector<float> dst (64, 123.0f);
            // The same source serves as both operands; only dst is checked.
            c.operation (source.data(), source.data(), dst.data(), n);
            EXPECT_EQ (dst, std::vector<float> (64, 123.0f)) << "n=" << n;
        }
    }

    // A missing source or destination: nothing written, nothing read.
    std::vector<float> dst (8, 123.0f);
    // Each call passes nullptr for one array with n = 8. Where the destination is the null
    // pointer, the only check is that the call returns without touching memory.
    const std::function<void()> missingArrays[] {
        [&]
        { vectorMultiplyConstant (nullptr, 2.0f, dst.data(), 8); },
        [&]
        { vectorMultiplyConstant (source.data(), 2.0f, nullptr, 8); },
        [&]
        { vectorAdd (source.data(), nullptr, dst.data(), 8); },
        [&]
        { vectorAdd (nullptr, source.data(), dst.data(), 8); },
        [&]
        { vectorAddInPlace (nullptr, dst.data(), 8); },
        [&]
        { vectorAddConstantInPlace (1.0f, nullptr, 8); },
        [&]
        { vectorLimitAbove (nullptr, 8, 0.0f); },
        [&]
        { vectorSquareInPlace (nullptr, 8); },
        [&]
        { vectorExp (nullptr, dst.data(), 8); },
        [&]
        { vectorSin (source.data(), nullptr, 8); },
        [&]
        { vectorPow (source.data(), nullptr, dst.data(), 8); },
        [&]
        { vectorPowConstant (nullptr, 2.0f, dst.data(), 8); },
        [&]
        { multiplyAdd (source.data(), source.data(), nullptr, dst.data(), 8); },
        [&]
        { multiplyScalarAdd (source.data(), 1.0f, nullptr, dst.data(), 8); },
        [&]
        { vectorSet (1.0f, nullptr, 8); },
        [&]
        { vectorCopy (nullptr, dst.data(), 8); },
        [&]
        { vectorSlope (nullptr, 8, 0.0f, 1.0f); },
    };

    // The calls that do name dst must leave it unchanged, which is checked next.
    for (const auto& call : missingArrays)
        call();

    EXPECT_EQ (dst, std::vector<float> (8, 123.0f));

    // Sentinels the reductions must not overwrite when there is nothing to reduce.
    float min = 5.0f, max = 5.0f;
    int index = 7;
    // A length of 0 for the fill, and -1 for the zeroing, must write nothing.
    vectorSet (1.0f, dst.data(), 0);
    vectorZero (dst.data(), -1);
    vectorCopy (source.data(), dst.data(), 0);
    vectorSlope (dst.data(), 0, 1.0f, 1.0f);
    // Reductions over zero elements leave min, max and index as they were.
    vectorMinMax (source.data(), 0, &min, &max);
    vectorMaxIndex (source.data(), 0, &max, &index);
    // A null source with a positive length is treated like an empty one.
    vectorMaxIndex (nullptr, 8, &max, &index);
    EXPECT_EQ (dst, std::vector<float> (8, 123.0f));
    EXPECT_EQ (min, 5.0f);
    EXPECT_EQ (max, 5.0f);
    EXPECT_EQ (index, 7);
}

TEST_P (VectorTargetTest, OperandOrderSignsAndDivisionByZero)
{
    // A length-1 check of one operation on one input.
    struct Case
    {
        const char* name;
        std::function<void (const float*, float*)> operation;
        float input, expected;
    };

    // Passed as the second operand. Subtracting with first 1 and second 3 gives 2, and dividing
    // gives 3, which pins down the operand order.
    const float three = 3.0f;
    // Frac keeps the sign of its input because it subtracts the truncation toward zero: -1.25
    // gives -0.25 and 1 gives 0. A zero element as divisor follows IEEE division (2 / 0 is
    // infinity), while a constant divisor of 0 writes nothing.
    const Case cases[] {
        { "second minus first", [&] (const float* a, float* d)
          { vectorSubtract (a, &three, d, 1); },
          1.0f,
          2.0f },
        { "second over first", [&] (const float* a, float* d)
          { vectorDivide (a, &three, d, 1); },
          1.0f,
          3.0f },
        { "frac of -0.3", [] (const float* a, float* d)
          { vectorFrac (a, d, 1); },
          -0.3f,
          -0.3f },
        { "frac of 1", [] (const float* a, float* d)
          { vectorFrac (a, d, 1); },
          1.0f,
          0.0f },
        { "frac of -1.25", [] (const float* a, float* d)
          { vectorFrac (a, d, 1); },
          -1.25f,
          -0.25f },
        { "frac of 2.75", [] (const float* a, float* d)
          { vectorFrac (a, d, 1); },
          2.75f,
          0.75f },
        { "trunc of -0.9", [] (const float* a, float* d)
          { vectorTrunc (a, d, 1); },
          -0.9f,
          0.0f },
        { "trunc of -1.7", [] (const float* a, float* d)
          { vectorTrunc (a, d, 1); },
          -1.7f,
          -1.0f },
        { "divide by zero divisor", [] (const float* a, float* d)
          { const float zero = 0.0f; vectorDivide (&zero, a, d, 1); },
          2.0f,
          infinity },
        { "divide by constant 0 keeps destination", [] (const float* a, float* d)
          { vectorDivideConstant (a, 0.0f, d, 1); },
          2.0f,
          -999.0f },
        { "abs clears the sign of -0", [] (const float* a, float* d)
          { vectorAbs (a, d, 1); *d = std::signbit (*d) ? -1.0f : 1.0f; },
          -0.0f,
          1.0f },
    };

    // Each case writes into a single float prefilled with -999.
    for (const auto& c : cases)
    {
        // The -999 is what the constant-zero-divisor case expects to find untouched.
        float result = -999.0f;
        c.operation (&c.input, &result);
        EXPECT_EQ (result, c.expected) << c.name;
    }

    std::vector<float> dst (4096, -999.0f);
    // The guard on a zero constant also holds for a full block, not only for a single element.
    vectorDivideConstant (std::vector<float> (4096, 1.0f).data(), 0.0f, dst.data(), 4096);
    EXPECT_EQ (dst, std::vector<float> (4096, -999.0f));

    // zero is reused as the output and receives the square root of -1.
    float zero = 0.0f, negative = -1.0f;
    vectorSqrt (&negative, &zero, 1);
    EXPECT_TRUE (std::isnan (zero)) << "square root of a negative number";
}

// Builds a sign-like vector in two passes. Values below 0, including -tiny, become -1; 0 is not
// below 0 and stays. Then values strictly above the threshold become 1. tiny and the threshold
// itself are not above it, so they pass through, as expected records.
TEST_P (VectorTargetTest, SignVectorFromReplacements)
{
    const float tiny = std::numeric_limits<float>::denorm_min();
    const std::vector<float> x { -3.0f, -tiny, 0.0f, tiny, 1.17549435e-38f, 2.0f, 1.0e30f };
    const std::vector<float> expected { -1.0f, -1.0f, 0.0f, tiny, 1.17549435e-38f, 1.0f, 1.0f };
    std::vector<float> sign (x.size());
    vectorReplaceBelow (x.data(), sign.data(), static_cast<int> (x.size()), 0.0f, -1.0f);
    // Runs in place on the result of the first pass.
    vectorReplaceAbove (sign.data(), static_cast<int> (x.size()), 1.17549435e-38f, 1.0f);
    EXPECT_EQ (sign, expected);
}

// Each buffer is one element longer than n, and the -1 in that last slot catches a write past the
// end.
TEST_P (VectorTargetTest, FillSlopeAndCopy)
{
    for (int n : lengths)
    {
        SCOPED_TRACE (n);
        std::vector<float> dst (static_cast<std::size_t> (n) + 1, -1.0f);

        vectorSet (0.5f, dst.data(), n);
        EXPECT_EQ (std::count (dst.begin(), dst.end() - 1, 0.5f), n);
        EXPECT_EQ (dst.back(), -1.0f);

        vectorZero (dst.data(), n);
        EXPECT_EQ (std::count (dst.begin(), dst.end() - 1, 0.0f), n);

        // Fills dst[i] = -3.5 + 0.1f × i.
        vectorSlope (dst.data(), n, -3.5f, 0.1f);

        // Within an ulp of the larger term, fused or not.
        for (int i = 0; i < n; ++i)
        {
            // Widens the float step so the reference uses the same rounded 0.1f. At i = 4095 the
            // term is about 409.5, so the allowed error is about 1.2e-7 × 413, roughly 5e-5.
            const double term = 0.1f * static_cast<double> (i);
            ASSERT_NEAR (dst[static_cast<std::size_t> (i)], -3.5 + term, 1.2e-7 * (3.5 + term)) << i;
        }

        // Also one element longer, with the same guard at the end.
        std::vector<float> copy (static_cast<std::size_t> (n) + 1, -1.0f);
        vectorCopy (dst.data(), copy.data(), n);
        EXPECT_TRUE (std::equal (copy.begin(), copy.end() - 1, dst.begin()));
        EXPECT_EQ (copy.back(), -1.0f);
    }
}

// Minimum and maximum involve no rounding, so exact equality with the standard algorithms is
// required.
TEST_P (VectorTargetTest, ReductionsFindExtremesAndTheFirstLargest)
{
    for (int n : lengths)
    {
        SCOPED_TRACE (n);
        const auto values = makeInput (signedValues, n, 7u);
        float min = 0.0f, max = 0.0f, largest = 0.0f;
        int index = -1;

        vectorMinMax (values.data(), n, &min, &max);
        EXPECT_EQ (min, *std::min_element (values.begin(), values.end()));
        EXPECT_EQ (max, *std::max_element (values.begin(), values.end()));

        vectorMin (values.data(), n, &min);
        vectorMax (values.data(), n, &largest);
        EXPECT_EQ (min, *std::min_element (values.begin(), values.end()));
        EXPECT_EQ (largest, max);

        vectorMaxIndex (values.data(), n, &largest, &index);
        // std::max_element returns the first of equal maxima, which is the rule vectorMaxIndex
        // must follow.
        EXPECT_EQ (index, std::max_element (values.begin(), values.end()) - values.begin());
        EXPECT_EQ (largest, max);
    }

    // Ties: the first of two equal maxima wins, wherever the two fall
    // relative to vector boundaries and the tail.
    struct Tie
    {
        // Length and two positions set to 5, above every unitValues draw, so these two are the
        // only maxima.
        int n, first, second;
    };

    // Index 16 of 17 lies in the tail for vectors of 4, 8 or 16 lanes. The 4096 case with 100 and
    // 37 puts the later position first, so the expected index is the smaller one.
    for (const auto& tie : { Tie { 3, 1, 2 }, Tie { 17, 3, 16 }, Tie { 17, 15, 16 }, Tie { 4096, 100, 37 }, Tie { 4096, 4094, 4095 }, Tie { 4096, 0, 4095 } })
    {
        auto values = makeInput (unitValues, tie.n, 9u);
        values[static_cast<std::size_t> (tie.first)] = 5.0f;
        values[static_cast<std::size_t> (tie.second)] = 5.0f;
        float largest = 0.0f;
        int index = -1;
        vectorMaxIndex (values.data(), tie.n, &largest, &index);
        EXPECT_EQ (largest, 5.0f);
        EXPECT_EQ (index, std::min (tie.first, tie.second)) << "n=" << tie.n;
    }

    // The smallest case: equal maxima at indices 1 and 2 must report 1.
    const float example[] { 1.0f, 5.0f, 5.0f };
    float largest = 0.0f;
    int index = -1;
    vectorMaxIndex (example, 3, &largest, &index);
    EXPECT_EQ (largest, 5.0f);
    EXPECT_EQ (index, 1);
}

// Spans notes from -60 to 180 across a whole block, against the scalar helpers one element at a
// time.
TEST_P (VectorTargetTest, NoteAndFrequencyBuffersFollowTheScalarHelpers)
{
    const auto notes = makeInput ({ -60.0f, 180.0f }, 4096, 11u);
    auto frequencies = notes;
    noteToFrequencyBuffer (frequencies.data(), 4096);

    for (std::size_t i = 0; i < notes.size(); ++i)
        ASSERT_NEAR (frequencies[i], noteToFrequency (notes[i]), 1.0e-6 * noteToFrequency (notes[i])) << notes[i];

    auto backToNotes = frequencies;
    frequencyToNoteBuffer (backToNotes.data(), 4096);

    for (std::size_t i = 0; i < notes.size(); ++i)
    {
        // Each buffer result must match the scalar helper, and the round trip must land within
        // 1e-4 of the original note.
        ASSERT_NEAR (backToNotes[i], frequencyToNote (frequencies[i]), 2.0e-5) << frequencies[i];
        ASSERT_NEAR (backToNotes[i], notes[i], 1.0e-4) << notes[i];
    }
}

// One instantiation per target that was compiled and is usable on this CPU.
INSTANTIATE_TEST_SUITE_P (Targets, VectorTargetTest, ::testing::ValuesIn (hwy::SupportedAndGeneratedTargets()), targetName);

//==========================================================================
// A biquad cascade in double precision, transposed direct form II.
std::vector<double> referenceCascade (const std::vector<float>& taps, const std::vector<float>& input)
{
    // Each section takes six taps: feed-forward t[0..2], an unused t[3] (lowPassTaps puts 1
    // there), and feedback t[4], t[5]. Sections run in series over the whole signal, each starting
    // from rest.
    std::vector<double> signal (input.begin(), input.end());

    for (std::size_t section = 0; section < taps.size() / 6; ++section)
    {
        const float* t = taps.data() + 6 * section;
        double s1 = 0.0, s2 = 0.0;

        for (auto& x : signal)
        {
            // Output is the b0 term plus the first state.
            const double y = t[0] * x + s1;
            // New first state from b1, minus a1 times y, plus the second state.
            s1 = t[1] * x - t[4] * y + s2;
            // New second state from b2 and a2. Both states use the current input and output.
            s2 = t[2] * x - t[5] * y;
            x = y;
        }
    }

    return signal;
}

// Second-order Butterworth low-pass by the bilinear transform.
std::vector<float> lowPassTaps (double cutoff, double sampleRate)
{
    // Butterworth quality is sqrt(0.5). At 1 kHz and 48 kHz, w is about 0.1309 radians.
    const double w = 2.0 * pi * cutoff / sampleRate;
    const double alpha = std::sin (w) / (2.0 * std::sqrt (0.5));
    const double a0 = 1.0 + alpha;
    const double cosine = std::cos (w);
    // All coefficients are divided by a0. The fourth slot holds the normalised a0 = 1, which the
    // cascade never reads.
    return { static_cast<float> ((1.0 - cosine) / 2.0 / a0),
             static_cast<float> ((1.0 - cosine) / a0),
             static_cast<float> ((1.0 - cosine) / 2.0 / a0),
             1.0f,
             static_cast<float> (-2.0 * cosine / a0),
             static_cast<float> ((1.0 - alpha) / a0) };
}

// Evaluates the product of section transfer functions on the unit circle. Here z holds e^(-jw), so
// it plays the role of z^-1. It reads the float taps, so the expected gain reflects the same
// rounded coefficients the filter runs with.
double cascadeGain (const std::vector<float>& taps, double frequency, double sampleRate)
{
    const std::complex<double> z = std::polar (1.0, -2.0 * pi * frequency / sampleRate);
    std::complex<double> response = 1.0;

    for (std::size_t section = 0; section < taps.size() / 6; ++section)
    {
        const float* t = taps.data() + 6 * section;
        response *= (static_cast<double> (t[0]) + static_cast<double> (t[1]) * z + static_cast<double> (t[2]) * z * z)
                    / (1.0 + static_cast<double> (t[4]) * z + static_cast<double> (t[5]) * z * z);
    }

    return std::abs (response);
}

// Owns aligned memory of the size biquadStateSize reports for a number of sections, and frees it
// on destruction.
struct BiquadBuffer
{
    explicit BiquadBuffer (int sections)
    {
        biquadStateSize (sections, &bytes);
        memory = alignedAlloc (static_cast<std::size_t> (bytes));
    }

    ~BiquadBuffer() { alignedFree (memory); }

    // Copying would free the same block twice.
    BiquadBuffer (const BiquadBuffer&) = delete;
    BiquadBuffer& operator= (const BiquadBuffer&) = delete;

    // Filled in by biquadStateSize.
    int bytes = 0;
    void* memory = nullptr;
};

std::vector<float> repeatTaps (const std::vector<float>& section, int sections)
{
    std::vector<float> taps;

    for (int i = 0; i < sections; ++i)
        taps.insert (taps.end(), section.begin(), section.end());

    return taps;
}

// Sizes must never shrink as sections are added, and every block must be 64-byte aligned.
TEST (Biquad, StateIsAlignedAndGrowsWithSections)
{
    int previous = 0;

    // Room for at least the five coefficients and two delay values of
    // every section.
    for (int sections = 1; sections <= 8; ++sections)
    {
        BiquadBuffer buffer (sections);
        EXPECT_GE (buffer.bytes, previous);
        EXPECT_GE (buffer.bytes, sections * 7 * static_cast<int> (sizeof (float)));
        // Checks the address returned by alignedAlloc.
        EXPECT_EQ (reinterpret_cast<std::uintptr_t> (buffer.memory) % 64, 0u);
        previous = buffer.bytes;
    }
}

// b0 = 1 with every other tap 0 passes each sample straight through, and the delay values stay at
// zero.
TEST (Biquad, IdentityTapsCopyTheInput)
{
    const std::vector<float> identity { 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f };

    for (int sections : { 1, 2, 3 })
    {
        for (int n : lengths)
        {
            const auto taps = repeatTaps (identity, sections);
            const auto input = makeInput (signedValues, n, 3u);
            BiquadBuffer buffer (sections);
            BiquadState* state = nullptr;
            // Null delay values: the cascade starts from rest.
            biquadInit (&state, taps.data(), sections, nullptr, buffer.memory);
            ASSERT_NE (state, nullptr);

            std::vector<float> output (static_cast<std::size_t> (n));
            biquadRun (input.data(), output.data(), n, state);
            EXPECT_EQ (output, input) << sections << " sections, n=" << n;

            auto inPlace = input;
            // Reuses the state from the first run. The identity taps keep the delays at zero, so
            // the second run starts from rest as well.
            biquadRun (inPlace.data(), inPlace.data(), n, state);
            EXPECT_EQ (inPlace, input) << "in place";
        }
    }
}

// Compares in the time domain against the double model, then in the frequency domain against |H|,
// for one to four identical sections.
TEST (Biquad, LowPassMatchesDoublePrecisionAndItsAnalyticGain)
{
    const double sampleRate = 48000.0;

    for (int sections : { 1, 2, 3, 4 })
    {
        SCOPED_TRACE (std::to_string (sections) + " sections");
        const auto taps = repeatTaps (lowPassTaps (1000.0, sampleRate), sections);
        BiquadBuffer buffer (sections);
        BiquadState* state = nullptr;

        // Noise, against the same cascade run in double precision: the
        // float recursion of a 1 kHz low-pass stays within 1e-5 of full
        // scale.
        const auto noise = makeInput (unitValues, 4096, 5u);
        // The double-precision model from the same float taps, starting at rest.
        const auto exact = referenceCascade (taps, noise);
        std::vector<float> output (noise.size());
        biquadInit (&state, taps.data(), sections, nullptr, buffer.memory);
        biquadRun (noise.data(), output.data(), 4096, state);

        for (std::size_t i = 0; i < output.size(); ++i)
            ASSERT_NEAR (output[i], exact[i], 1.0e-5) << i;

        // Sines, once settled, come out scaled by |H| of the cascade. The
        // measuring window (4800 samples, 0.1 s) holds whole periods.
        for (double frequency : { 200.0, 1000.0, 4000.0 })
        {
            // The first 4096 samples let the transient decay and are not measured.
            const std::size_t settled = 4096;
            // 8896 samples in all, processed in chunks of 4096, 4096 and 704.
            std::vector<float> sine (settled + 4800);

            for (std::size_t i = 0; i < sine.size(); ++i)
                sine[i] = static_cast<float> (std::sin (2.0 * pi * frequency * static_cast<double> (i) / sampleRate));

            biquadInit (&state, taps.data(), sections, nullptr, buffer.memory);

            // Runs in place, block by block, with the state carried across chunks.
            for (std::size_t start = 0; start < sine.size(); start += 4096)
            {
                const int n = static_cast<int> (std::min<std::size_t> (4096, sine.size() - start));
                biquadRun (sine.data() + start, sine.data() + start, n, state);
            }

            // Correlates with the sine and cosine of the input phase. 2 × hypot / N recovers the
            // amplitude. Whole periods in the window (20, 100 and 400 of them) make the cross
            // terms cancel.
            double inPhase = 0.0, quadrature = 0.0;

            for (std::size_t i = settled; i < sine.size(); ++i)
            {
                const double phase = 2.0 * pi * frequency * static_cast<double> (i) / sampleRate;
                inPhase += sine[i] * std::sin (phase);
                quadrature += sine[i] * std::cos (phase);
            }

            const double amplitude = 2.0 * std::hypot (inPhase, quadrature) / static_cast<double> (sine.size() - settled);
            const double expected = cascadeGain (taps, frequency, sampleRate);
            // Allows 1e-4 relative error plus a 1e-6 absolute term for strongly attenuated tones.
            EXPECT_NEAR (amplitude, expected, 1.0e-4 * expected + 1.0e-6) << frequency << " Hz";
        }
    }
}

// Splits one run into two at several points, including a single sample before the split and one
// after it.
TEST (Biquad, RebuildingFromDelayValuesContinuesTheRun)
{
    const auto lowPass = lowPassTaps (2500.0, 44100.0);

    for (int sections : { 1, 2, 3 })
    {
        for (int split : { 1, 17, 1000, 4095 })
        {
            SCOPED_TRACE (std::to_string (sections) + " sections, split at " + std::to_string (split));
            const auto taps = repeatTaps (lowPass, sections);
            const auto input = makeInput (unitValues, 4096, 13u);
            BiquadBuffer first (sections), second (sections);
            BiquadState* state = nullptr;

            std::vector<float> whole (input.size());
            biquadInit (&state, taps.data(), sections, nullptr, first.memory);
            biquadRun (input.data(), whole.data(), 4096, state);

            std::vector<float> halves (input.size());
            // Two delay values per section.
            std::vector<float> delays (static_cast<std::size_t> (2 * sections));
            biquadInit (&state, taps.data(), sections, nullptr, first.memory);
            biquadRun (input.data(), halves.data(), split, state);
            // Captures the delay values after the first part has run.
            biquadGetDelayLine (state, delays.data());

            BiquadState* rebuilt = nullptr;
            // Built in separate memory from only the taps and those delay values, so nothing else
            // from the first state can carry over.
            biquadInit (&rebuilt, taps.data(), sections, delays.data(), second.memory);
            biquadRun (input.data() + split, halves.data() + split, 4096 - split, rebuilt);

            // Exact equality: the resumed run must match the uninterrupted one bit for bit.
            EXPECT_EQ (halves, whole);
        }
    }
}

// Non-zero starting delays make any change to the state visible.
TEST (Biquad, ShortLengthsLeaveOutputAndStateAlone)
{
    const auto taps = lowPassTaps (1000.0, 48000.0);
    const float delays[] { 0.5f, -0.25f };
    BiquadBuffer buffer (1);
    BiquadState* state = nullptr;
    biquadInit (&state, taps.data(), 1, delays, buffer.memory);

    float sample = 1.0f, output = 7.0f;
    // In turn: zero length, a null input, and a null state. None may write output or change the
    // delays.
    biquadRun (&sample, &output, 0, state);
    biquadRun (nullptr, &output, 1, state);
    biquadRun (&sample, &output, 1, nullptr);

    float after[2] {};
    // The initial delays coming back unchanged shows that none of the three calls ran the filter.
    biquadGetDelayLine (state, after);
    EXPECT_EQ (output, 7.0f);
    EXPECT_EQ (after[0], 0.5f);
    EXPECT_EQ (after[1], -0.25f);
}

//==========================================================================
TEST (InterpolateTable, InterpolatesInsideAndHoldsTheEnds)
{
    // Positions index the table. 1.25 gives 20 + 0.25 × 20 = 25, and 2.75 gives 40 + 0.75 × 40 =
    // 70. Positions below 0 hold the first entry, past the last index they hold the last entry,
    // and NaN gives the first entry.
    const float table[] { 10.0f, 20.0f, 40.0f, 80.0f };
    struct Case
    {
        float position, expected;
    };
    const Case cases[] {
        { -1.0f, 10.0f },
        { -0.001f, 10.0f },
        { 0.0f, 10.0f },
        { 0.5f, 15.0f },
        { 1.25f, 25.0f },
        { 2.75f, 70.0f },
        { 3.0f, 80.0f },
        { 3.5f, 80.0f },
        { 1.0e9f, 80.0f },
        { notANumber, 10.0f },
    };

    std::vector<float> positions, expected;

    for (const auto& c : cases)
    {
        positions.push_back (c.position);
        expected.push_back (c.expected);
    }

    std::vector<float> out (positions.size());
    interpolateTable (positions.data(), table, 4, out.data(), static_cast<int> (out.size()));
    EXPECT_EQ (out, expected);

    // The positions array is also the output, so each position must be read before its slot is
    // written.
    interpolateTable (positions.data(), table, 4, positions.data(), static_cast<int> (positions.size()));
    EXPECT_EQ (positions, expected) << "in place";

    std::vector<float> untouched (3, -1.0f);
    // A table size of 0 and an output length of 0 must each write nothing.
    interpolateTable (positions.data(), table, 0, untouched.data(), 3);
    interpolateTable (positions.data(), table, 4, untouched.data(), 0);
    EXPECT_EQ (untouched, std::vector<float> (3, -1.0f));
}

TEST (NoteFrequency, KnownNotesAndLimits)
{
    struct Case
    {
        float note;
        double frequency;
    };

    // 69 is 440 Hz, and 12 notes double the frequency (81 gives 880).
    const Case cases[] { { 69.0f, 440.0 }, { 60.0f, 261.6255653 }, { 0.0f, 8.1757989 }, { 81.0f, 880.0 }, { -12.0f, 4.0878994 } };

    for (const auto& c : cases)
    {
        EXPECT_NEAR (noteToFrequency (c.note), c.frequency, 1.0e-6 * c.frequency) << c.note;
        EXPECT_NEAR (frequencyToNote (static_cast<float> (c.frequency)), c.note, 1.0e-4) << c.frequency;
    }

    // Far below the audible range the result is exactly 0, not a tiny denormal.
    EXPECT_EQ (noteToFrequency (-1500.0f), 0.0f);
    EXPECT_EQ (noteToFrequency (-3000.0f), 0.0f);
    EXPECT_TRUE (std::isfinite (noteToFrequency (1499.0f)));
    // Notes above 1499 are held at the result for 1499, which is still finite.
    EXPECT_EQ (noteToFrequency (5000.0f), noteToFrequency (1499.0f));
    // A zero or negative frequency maps to the lowest note, -1500.
    EXPECT_EQ (frequencyToNote (0.0f), -1500.0f);
    EXPECT_EQ (frequencyToNote (-20.0f), -1500.0f);
}

TEST (FilledBuffer, HoldsAWholeBlockOfTheValue)
{
    // Must hold workBufferSize copies of the value.
    const auto buffer = allocFilledBuffer (0.125f);
    ASSERT_NE (buffer, nullptr);
    EXPECT_EQ (std::count (buffer.get(), buffer.get() + workBufferSize, 0.125f), workBufferSize);
}

//==========================================================================
TEST (Random, FollowsTheClassicLinearCongruentialSequence)
{
    // The sequence the C standard's sample rand () gives from seed 1.
    const int expected[] { 16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419, 16212, 4086 };
    // Reseeding restarts the shared sequence from its first value.
    seedRandom (1);

    for (int value : expected)
        EXPECT_EQ (randomInteger(), value);

    seedRandom (12345);

    for (int i = 0; i < 10000; ++i)
    {
        const int value = randomInteger();
        // Draws stay between 0 and 32767 inclusive.
        ASSERT_GE (value, 0);
        ASSERT_LE (value, 32767);
    }

    seedRandom (1);
    // randomUnit divides by 32767, so the largest draw maps to exactly 1.
    EXPECT_FLOAT_EQ (randomUnit(), 16838.0f / 32767.0f);
    // The second draw after seed 1, scaled from [0, 1] to [-1, 3].
    EXPECT_FLOAT_EQ (randomBetween (-1.0f, 3.0f), 5758.0f / 32767.0f * 4.0f - 1.0f);
}

TEST (Random, ConcurrentDrawsShareOneSequenceWithoutLosingSteps)
{
    // Large enough that the two threads overlap for many draws.
    constexpr int perThread = 20000;
    seedRandom (99);
    std::vector<int> sequence;

    // The single-threaded reference: 40000 draws from seed 99.
    for (int i = 0; i < 2 * perThread; ++i)
        sequence.push_back (randomInteger());

    seedRandom (99);
    std::vector<int> first, second;
    // Both threads spin until this flag is set, so their draws start together and interleave.
    std::atomic<bool> go { false };
    auto draw = [&go] (std::vector<int>& values)
    {
        while (! go.load())
            std::this_thread::yield();

        for (int i = 0; i < perThread; ++i)
            values.push_back (randomInteger());
    };

    std::thread a (draw, std::ref (first));
    std::thread b (draw, std::ref (second));
    go = true;
    a.join();
    b.join();

    // Every state is taken exactly once, so together the two threads
    // drew exactly the single-threaded sequence.
    first.insert (first.end(), second.begin(), second.end());
    // Interleaving order varies from run to run, so the values are compared as sorted multisets;
    // any lost or repeated state would change the counts.
    std::sort (first.begin(), first.end());
    std::sort (sequence.begin(), sequence.end());
    EXPECT_EQ (first, sequence);
}

TEST (Dispatch, InitialisingAgainIsHarmless)
{
    // A second call must leave dispatch working.
    vectorInit();
    vectorInit();
    const float x = 0.0f;
    float y = 0.0f;
    // exp(0) must come out as exactly 1 after the repeated initialisation.
    vectorExp (&x, &y, 1);
    EXPECT_EQ (y, 1.0f);
}
} // namespace
