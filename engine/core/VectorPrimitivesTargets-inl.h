// Kernels of the vector primitives, compiled once per instruction set:
// foreach_target.h includes this file again for every target, which is why it
// carries Highway's toggle guard instead of #pragma once. Only
// VectorPrimitives.cpp includes it; the functions here assume non-null arrays
// and n >= 1, which the public wrappers check.

#if defined(VORLEN_VECTOR_PRIMITIVES_TARGETS_INL_H) == defined(HWY_TARGET_TOGGLE)
#ifdef VORLEN_VECTOR_PRIMITIVES_TARGETS_INL_H
#undef VORLEN_VECTOR_PRIMITIVES_TARGETS_INL_H
#else
#define VORLEN_VECTOR_PRIMITIVES_TARGETS_INL_H
#endif

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include <hwy/contrib/math/math-inl.h>
#include <hwy/highway.h>

// Everything up to HWY_AFTER_NAMESPACE at the end is compiled with the current target's
// attributes. It lands in HWY_NAMESPACE, so each pass of foreach_target.h produces its own copy of
// these kernels.
HWY_BEFORE_NAMESPACE();

namespace vorlen
{
namespace HWY_NAMESPACE
{
    namespace hn = hwy::HWY_NAMESPACE;

    using FloatTag = hn::ScalableTag<float>;
    using FloatVector = hn::Vec<FloatTag>;

    // hn::Lanes can be a runtime value on scalable targets, so stack tail buffers are sized by
    // HWY_MAX_BYTES, the bound for every target. Callers must make them HWY_ALIGN, because
    // loadTail and the tails use aligned Load and Store.
    constexpr std::size_t maxFloatLanes = HWY_MAX_BYTES / sizeof (float);

    //==========================================================================
    // Loops over whole vectors; the remainder goes through padded copies so
    // no lane reads or writes past the caller's arrays. The padding is 1, a
    // value every kernel accepts without leaving its fast path.
    template <class D>
    HWY_INLINE hn::Vec<D> loadTail (D d, const float* src, std::size_t count, float* buffer)
    {
        // The whole vector is filled with 1 first, then only count real elements are copied over
        // it. With 8 lanes and count 3, the buffer becomes src[0], src[1], src[2] followed by five
        // ones. The buffer must be aligned and hold Lanes (d) floats.
        hn::Store (hn::Set (d, 1.0f), d, buffer);
        std::memcpy (buffer, src, count * sizeof (float));
        return hn::Load (d, buffer);
    }

    // The tag is a parameter so the pow kernels can run this over float vectors with only as many
    // lanes as a double vector. Full-width callers go through mapUnary.
    template <class D, class Op>
    HWY_INLINE void mapUnaryOver (D d, const float* src, float* dst, std::size_t n, const Op& op)
    {
        const std::size_t lanes = hn::Lanes (d);
        std::size_t i = 0;

        // The test is written as i + lanes <= n, not i <= n - lanes, because the unsigned
        // subtraction would wrap when n < lanes. With n = 10 and 4 lanes, vectors start at 0 and
        // 4, and 2 elements are left for the tail.
        for (; i + lanes <= n; i += lanes)
            hn::StoreU (op (d, hn::LoadU (d, src + i)), d, dst + i);

        // Lengths that are a whole number of vectors skip the padded pass entirely.
        if (i == n)
            return;

        HWY_ALIGN float tail[maxFloatLanes];
        const std::size_t rest = n - i;
        // The tail buffer is reused for the result, and only rest floats are copied out, so
        // nothing past dst[n - 1] is written. Each block is loaded before its store at the same
        // offset, which is why dst may equal src.
        hn::Store (op (d, loadTail (d, src + i, rest, tail)), d, tail);
        std::memcpy (dst + i, tail, rest * sizeof (float));
    }

    // op receives the lanes of a and b in that order, so each operator's lambda alone decides the
    // operand order, for example b - a.
    template <class D, class Op>
    HWY_INLINE void mapBinaryOver (D d, const float* a, const float* b, float* dst, std::size_t n, const Op& op)
    {
        const std::size_t lanes = hn::Lanes (d);
        std::size_t i = 0;

        for (; i + lanes <= n; i += lanes)
            hn::StoreU (op (d, hn::LoadU (d, a + i), hn::LoadU (d, b + i)), d, dst + i);

        if (i == n)
            return;

        HWY_ALIGN float tailA[maxFloatLanes];
        HWY_ALIGN float tailB[maxFloatLanes];
        const std::size_t rest = n - i;
        const auto x = loadTail (d, a + i, rest, tailA);
        const auto y = loadTail (d, b + i, rest, tailB);
        // x and y are already in registers, so tailA can be overwritten with the result.
        hn::Store (op (d, x, y), d, tailA);
        std::memcpy (dst + i, tailA, rest * sizeof (float));
    }

    template <class Op>
    HWY_INLINE void mapUnary (const float* src, float* dst, std::size_t n, const Op& op)
    {
        mapUnaryOver (FloatTag(), src, dst, n, op);
    }

    template <class Op>
    HWY_INLINE void mapBinary (const float* a, const float* b, float* dst, std::size_t n, const Op& op)
    {
        mapBinaryOver (FloatTag(), a, b, dst, n, op);
    }

    // Unlike the two-operand helpers, this always uses the full-width FloatTag; it serves only
    // multiplyAdd.
    template <class Op>
    HWY_INLINE void mapTernary (const float* a, const float* b, const float* c, float* dst, std::size_t n, const Op& op)
    {
        const FloatTag d;
        const std::size_t lanes = hn::Lanes (d);
        std::size_t i = 0;

        for (; i + lanes <= n; i += lanes)
            hn::StoreU (op (d, hn::LoadU (d, a + i), hn::LoadU (d, b + i), hn::LoadU (d, c + i)), d, dst + i);

        if (i == n)
            return;

        HWY_ALIGN float tailA[maxFloatLanes];
        HWY_ALIGN float tailB[maxFloatLanes];
        HWY_ALIGN float tailC[maxFloatLanes];
        const std::size_t rest = n - i;
        const auto x = loadTail (d, a + i, rest, tailA);
        const auto y = loadTail (d, b + i, rest, tailB);
        const auto z = loadTail (d, c + i, rest, tailC);
        hn::Store (op (d, x, y, z), d, tailA);
        std::memcpy (dst + i, tailA, rest * sizeof (float));
    }

    // The Highway approximations hold on a documented domain; a vector with
    // any lane outside it (NaN, infinities, huge arguments) is recomputed
    // with the C library instead, so every input gets the ordinary result.
    template <class Op, class InDomain, class Fallback>
    HWY_INLINE void mapUnaryWithFallback (const float* src, float* dst, std::size_t n, const Op& op, const InDomain& inDomain, const Fallback& fallback)
    {
        // The domain test is made per vector. One lane outside it sends every lane of that vector
        // through the scalar fallback, including lanes that were in range. The tail padding of 1
        // passes every domain test below, so padding alone never triggers the fallback.
        mapUnary (src, dst, n, [&] (FloatTag d, FloatVector x)
                  {
            if (HWY_LIKELY (hn::AllTrue (d, inDomain (d, x))))
                return op (d, x);

            HWY_ALIGN float lanes[maxFloatLanes];
            hn::Store (x, d, lanes);

            // The loop uses the runtime lane count, which never exceeds maxFloatLanes, the size of
            // the array.
            for (std::size_t j = 0; j < hn::Lanes (d); ++j)
                lanes[j] = fallback (lanes[j]);

            return hn::Load (d, lanes); });
    }

    //==========================================================================
    // Products followed by a sum use MulAdd: targets with fused multiply-add
    // round once instead of twice, which is never less accurate.
    static void SetKernel (float value, float* dst, std::size_t n)
    {
        // There is nothing to read, so the remainder is written by a scalar loop instead of
        // through a padded buffer.
        const FloatTag d;
        const auto v = hn::Set (d, value);
        const std::size_t lanes = hn::Lanes (d);
        std::size_t i = 0;

        for (; i + lanes <= n; i += lanes)
            hn::StoreU (v, d, dst + i);

        for (; i < n; ++i)
            dst[i] = value;
    }

    static void MultiplyConstantKernel (const float* src, float k, float* dst, std::size_t n)
    {
        mapUnary (src, dst, n, [k] (FloatTag d, FloatVector x)
                  { return hn::Mul (x, hn::Set (d, k)); });
    }

    static void AddConstantKernel (const float* src, float k, float* dst, std::size_t n)
    {
        mapUnary (src, dst, n, [k] (FloatTag d, FloatVector x)
                  { return hn::Add (x, hn::Set (d, k)); });
    }

    // Each element is divided by k rather than multiplied by 1 / k, so every result is the
    // correctly rounded x / k.
    static void DivideConstantKernel (const float* src, float k, float* dst, std::size_t n)
    {
        mapUnary (src, dst, n, [k] (FloatTag d, FloatVector x)
                  { return hn::Div (x, hn::Set (d, k)); });
    }

    static void AddKernel (const float* a, const float* b, float* dst, std::size_t n)
    {
        mapBinary (a, b, dst, n, [] (FloatTag, FloatVector x, FloatVector y)
                   { return hn::Add (x, y); });
    }

    // mapBinary passes a as x and b as y, so Sub (y, x) yields b - a, the order the header
    // documents.
    static void SubtractKernel (const float* a, const float* b, float* dst, std::size_t n)
    {
        mapBinary (a, b, dst, n, [] (FloatTag, FloatVector x, FloatVector y)
                   { return hn::Sub (y, x); });
    }

    static void MultiplyKernel (const float* a, const float* b, float* dst, std::size_t n)
    {
        mapBinary (a, b, dst, n, [] (FloatTag, FloatVector x, FloatVector y)
                   { return hn::Mul (x, y); });
    }

    // Div (y, x) yields b / a, matching the header's operand order.
    static void DivideKernel (const float* a, const float* b, float* dst, std::size_t n)
    {
        mapBinary (a, b, dst, n, [] (FloatTag, FloatVector x, FloatVector y)
                   { return hn::Div (y, x); });
    }

    // index holds the positions 0 .. lanes - 1 and advances by the lane count, giving dst[i] =
    // offset + slope * i. With 4 lanes, offset 1 and slope 0.5, the first vector is 1, 1.5, 2, 2.5
    // and the second is 3, 3.5, 4, 4.5.
    static void SlopeKernel (float* dst, std::size_t n, float offset, float slope)
    {
        const FloatTag d;
        const std::size_t lanes = hn::Lanes (d);
        const auto offsets = hn::Set (d, offset);
        const auto slopes = hn::Set (d, slope);
        const auto step = hn::Set (d, static_cast<float> (lanes));
        auto index = hn::Iota (d, 0.0f);
        std::size_t i = 0;

        // Indices stay exact in single precision up to 2^24, far above any
        // block length, so counting them in floats gives the same values as
        // converting i.
        for (; i + lanes <= n; i += lanes)
        {
            hn::StoreU (hn::MulAdd (slopes, index, offsets), d, dst + i);
            index = hn::Add (index, step);
        }

        if (i == n)
            return;

        HWY_ALIGN float tail[maxFloatLanes];
        // index already holds the next positions, so a full vector is computed and only n - i
        // values are copied. There is no input, so no padding is needed.
        hn::Store (hn::MulAdd (slopes, index, offsets), d, tail);
        std::memcpy (dst + i, tail, (n - i) * sizeof (float));
    }

    // Gt is false for NaN, so NaN elements pass through unchanged. Elements equal to level are
    // also kept as they are.
    static void LimitAboveKernel (float* srcDst, std::size_t n, float level)
    {
        mapUnary (srcDst, srcDst, n, [level] (FloatTag d, FloatVector x)
                  {
            const auto l = hn::Set (d, level);
            return hn::IfThenElse (hn::Gt (x, l), l, x); });
    }

    static void LimitBelowKernel (const float* src, float* dst, std::size_t n, float level)
    {
        mapUnary (src, dst, n, [level] (FloatTag d, FloatVector x)
                  {
            const auto l = hn::Set (d, level);
            return hn::IfThenElse (hn::Lt (x, l), l, x); });
    }

    // Elements strictly above level become value, not level; NaN is never replaced.
    static void ReplaceAboveKernel (float* srcDst, std::size_t n, float level, float value)
    {
        mapUnary (srcDst, srcDst, n, [level, value] (FloatTag d, FloatVector x)
                  { return hn::IfThenElse (hn::Gt (x, hn::Set (d, level)), hn::Set (d, value), x); });
    }

    // Elements strictly below level become value; NaN and elements equal to level are kept.
    static void ReplaceBelowKernel (const float* src, float* dst, std::size_t n, float level, float value)
    {
        mapUnary (src, dst, n, [level, value] (FloatTag d, FloatVector x)
                  { return hn::IfThenElse (hn::Lt (x, hn::Set (d, level)), hn::Set (d, value), x); });
    }

    static void AbsKernel (const float* src, float* dst, std::size_t n)
    {
        mapUnary (src, dst, n, [] (FloatTag, FloatVector x)
                  { return hn::Abs (x); });
    }

    static void SquareKernel (float* srcDst, std::size_t n)
    {
        mapUnary (srcDst, srcDst, n, [] (FloatTag, FloatVector x)
                  { return hn::Mul (x, x); });
    }

    static void SqrtKernel (const float* src, float* dst, std::size_t n)
    {
        mapUnary (src, dst, n, [] (FloatTag, FloatVector x)
                  { return hn::Sqrt (x); });
    }

    static void TruncKernel (const float* src, float* dst, std::size_t n)
    {
        mapUnary (src, dst, n, [] (FloatTag, FloatVector x)
                  { return hn::Trunc (x); });
    }

    // The difference keeps the sign of x: -2.75 truncates to -2, giving -0.75.
    static void FracKernel (const float* src, float* dst, std::size_t n)
    {
        mapUnary (src, dst, n, [] (FloatTag, FloatVector x)
                  { return hn::Sub (x, hn::Trunc (x)); });
    }

    static void MultiplyAddKernel (const float* a, const float* b, const float* c, float* dst, std::size_t n)
    {
        mapTernary (a, b, c, dst, n, [] (FloatTag, FloatVector x, FloatVector y, FloatVector z)
                    { return hn::MulAdd (x, y, z); });
    }

    // a and c go through the two-operand loop while k is broadcast, computing a * k + c.
    static void MultiplyScalarAddKernel (const float* a, float k, const float* c, float* dst, std::size_t n)
    {
        mapBinary (a, c, dst, n, [k] (FloatTag d, FloatVector x, FloatVector z)
                   { return hn::MulAdd (x, hn::Set (d, k), z); });
    }

    //==========================================================================
    // The candidate x replaces acc only when it compares below (above) it, so
    // a NaN never replaces a number. Folding the lanes of a vector uses the
    // target's own reduction, a short chain of shuffles: lanes only hold a
    // NaN when the first element is one, and then all of them do.
    struct PickMin
    {
        // Because acc is seeded with src[0], a NaN in a later element never replaces a number.
        // With acc 3 and x NaN, Lt is false and acc stays 3.
        template <class V>
        HWY_INLINE V operator() (V acc, V x) const
        {
            return hn::IfThenElse (hn::Lt (x, acc), x, acc);
        }
        // This scalar overload folds the elements left after the last whole vector.
        HWY_INLINE float operator() (float acc, float x) const { return x < acc ? x : acc; }
        // MinOfLanes puts the smallest lane in every lane, and GetLane reads lane 0.
        HWY_INLINE float fold (FloatTag d, FloatVector v) const { return hn::GetLane (hn::MinOfLanes (d, v)); }
    };

    struct PickMax
    {
        template <class V>
        HWY_INLINE V operator() (V acc, V x) const
        {
            return hn::IfThenElse (hn::Gt (x, acc), x, acc);
        }
        HWY_INLINE float operator() (float acc, float x) const { return x > acc ? x : acc; }
        HWY_INLINE float fold (FloatTag d, FloatVector v) const { return hn::GetLane (hn::MaxOfLanes (d, v)); }
    };

    // Reductions keep four accumulators so the compare latency overlaps.
    template <class Pick>
    HWY_INLINE float reduce (const float* src, std::size_t n, const Pick& pick)
    {
        const FloatTag d;
        const std::size_t lanes = hn::Lanes (d);
        // Every accumulator starts as src[0] in all lanes, which is why n must be at least 1.
        // Comparing src[0] with itself again does not change the result.
        auto acc0 = hn::Set (d, src[0]);
        auto acc1 = acc0, acc2 = acc0, acc3 = acc0;
        std::size_t i = 0;

        // Four independent chains run at once. With 4 lanes and n = 37, this loop covers 0 .. 31,
        // the single-vector loop covers 32 .. 35, and the scalar loop takes element 36.
        for (; i + 4 * lanes <= n; i += 4 * lanes)
        {
            acc0 = pick (acc0, hn::LoadU (d, src + i));
            acc1 = pick (acc1, hn::LoadU (d, src + i + lanes));
            acc2 = pick (acc2, hn::LoadU (d, src + i + 2 * lanes));
            acc3 = pick (acc3, hn::LoadU (d, src + i + 3 * lanes));
        }

        for (; i + lanes <= n; i += lanes)
            acc0 = pick (acc0, hn::LoadU (d, src + i));

        // The four accumulators are merged into one vector, which is folded to a scalar before the
        // scalar tail. That is why reductions need no padding.
        float result = pick.fold (d, pick (pick (acc0, acc1), pick (acc2, acc3)));

        for (; i < n; ++i)
            result = pick (result, src[i]);

        return result;
    }

    static float MinKernel (const float* src, std::size_t n)
    {
        return reduce (src, n, PickMin());
    }

    static float MaxKernel (const float* src, std::size_t n)
    {
        return reduce (src, n, PickMax());
    }

    // Both ends in one pass and one dispatch.
    static void MinMaxKernel (const float* src, std::size_t n, float* min, float* max)
    {
        const FloatTag d;
        const std::size_t lanes = hn::Lanes (d);
        const PickMin pickMin;
        const PickMax pickMax;
        auto low0 = hn::Set (d, src[0]);
        auto low1 = low0, high0 = low0, high1 = low0;
        std::size_t i = 0;

        for (; i + 2 * lanes <= n; i += 2 * lanes)
        {
            const auto x = hn::LoadU (d, src + i);
            const auto y = hn::LoadU (d, src + i + lanes);
            low0 = pickMin (low0, x);
            low1 = pickMin (low1, y);
            high0 = pickMax (high0, x);
            high1 = pickMax (high1, y);
        }

        for (; i + lanes <= n; i += lanes)
        {
            const auto x = hn::LoadU (d, src + i);
            low0 = pickMin (low0, x);
            high0 = pickMax (high0, x);
        }

        // Each pair of accumulators merges before folding. As in reduce, a NaN can survive only
        // when src[0] is NaN.
        float low = pickMin.fold (d, pickMin (low0, low1));
        float high = pickMax.fold (d, pickMax (high0, high1));

        for (; i < n; ++i)
        {
            low = pickMin (low, src[i]);
            high = pickMax (high, src[i]);
        }

        *min = low;
        *max = high;
    }

    // Index of the first element equal to target, or -1.
    static int FindFirstKernel (const float* src, std::size_t n, float target)
    {
        const FloatTag d;
        const std::size_t lanes = hn::Lanes (d);
        const auto t = hn::Set (d, target);
        std::size_t i = 0;

        for (; i + lanes <= n; i += lanes)
        {
            // FindFirstTrue returns the lane of the first set mask bit, or a negative value when
            // no lane matched.
            const intptr_t found = hn::FindFirstTrue (d, hn::Eq (hn::LoadU (d, src + i), t));

            if (found >= 0)
                return static_cast<int> (i + static_cast<std::size_t> (found));
        }

        for (; i < n; ++i)
            if (src[i] == target)
                return static_cast<int> (i);

        return -1;
    }

    //==========================================================================
    static void ExpKernel (const float* src, float* dst, std::size_t n)
    {
        // Only lanes at or below 104 take the Highway exp. NaN fails Le, so it also goes to
        // std::exp together with the larger arguments.
        mapUnaryWithFallback (
            src,
            dst,
            n,
            [] (FloatTag d, FloatVector x)
            { return hn::Exp (d, x); },
            [] (FloatTag d, FloatVector x)
            { return hn::Le (x, hn::Set (d, 104.0f)); },
            [] (float x)
            { return std::exp (x); });
    }

    // Zero, negatives, infinity and NaN all fail this test. Those vectors take the C library,
    // where std::log (0) gives negative infinity and a negative argument gives NaN.
    HWY_INLINE auto positiveFinite (FloatTag d, FloatVector x)
    {
        return hn::And (hn::Gt (x, hn::Zero (d)), hn::Le (x, hn::Set (d, std::numeric_limits<float>::max())));
    }

    static void LnKernel (const float* src, float* dst, std::size_t n)
    {
        mapUnaryWithFallback (
            src,
            dst,
            n,
            [] (FloatTag d, FloatVector x)
            { return hn::Log (d, x); },
            positiveFinite,
            [] (float x)
            { return std::log (x); });
    }

    static void Log10Kernel (const float* src, float* dst, std::size_t n)
    {
        mapUnaryWithFallback (
            src,
            dst,
            n,
            [] (FloatTag d, FloatVector x)
            { return hn::Log10 (d, x); },
            positiveFinite,
            [] (float x)
            { return std::log10 (x); });
    }

    // Highway's sine and cosine keep their accuracy for |x| up to 39000.
    HWY_INLINE auto withinTrigonometricRange (FloatTag d, FloatVector x)
    {
        // NaN fails Le, so NaN vectors also fall back to the C library.
        return hn::Le (hn::Abs (x), hn::Set (d, 39000.0f));
    }

    static void SinKernel (const float* src, float* dst, std::size_t n)
    {
        mapUnaryWithFallback (
            src,
            dst,
            n,
            [] (FloatTag d, FloatVector x)
            { return hn::Sin (d, x); },
            withinTrigonometricRange,
            [] (float x)
            { return std::sin (x); });
    }

    static void CosKernel (const float* src, float* dst, std::size_t n)
    {
        mapUnaryWithFallback (
            src,
            dst,
            n,
            [] (FloatTag d, FloatVector x)
            { return hn::Cos (d, x); },
            withinTrigonometricRange,
            [] (float x)
            { return std::cos (x); });
    }

    static void AtanKernel (const float* src, float* dst, std::size_t n)
    {
        // Defined on every float, and NaN passes through.
        mapUnary (src, dst, n, [] (FloatTag d, FloatVector x)
                  { return hn::Atan (d, x); });
    }

    // Eq (x, x) is false only for NaN, so only NaN lanes leave the Highway path; infinities stay
    // on it.
    static void TanhKernel (const float* src, float* dst, std::size_t n)
    {
        mapUnaryWithFallback (
            src,
            dst,
            n,
            [] (FloatTag d, FloatVector x)
            { return hn::Tanh (d, x); },
            [] (FloatTag, FloatVector x)
            { return hn::Eq (x, x); },
            [] (float x)
            { return std::tanh (x); });
    }

    //==========================================================================
    // a ^ b as e ^ (b ln |a|) in double precision: in single precision the
    // product's rounding error grows with its size and would cost several
    // bits of large results. A negative base with a whole exponent takes the
    // sign of the exponent's parity; zeros, infinities, NaNs and negative
    // bases with fractional exponents go to the C library.
#if HWY_HAVE_FLOAT64
    using DoubleTag = hn::ScalableTag<double>;
    using HalfFloatTag = hn::Rebind<float, DoubleTag>;

    // HalfFloatTag has as many float lanes as DoubleTag has doubles. PromoteTo can therefore widen
    // the whole vector at once, and DemoteTo narrows it back.
    HWY_INLINE hn::Vec<HalfFloatTag> power (HalfFloatTag df, hn::Vec<HalfFloatTag> x, hn::Vec<HalfFloatTag> y)
    {
        const DoubleTag dd;
        const auto zero = hn::Zero (df);
        const auto largest = hn::Set (df, std::numeric_limits<float>::max());
        // Trunc (y) == y marks whole exponents; infinite exponents also pass this test but are
        // excluded by finite.
        const auto whole = hn::Eq (hn::Trunc (y), y);
        const auto finite = hn::And (hn::Le (hn::Abs (x), largest), hn::Le (hn::Abs (y), largest));
        const auto negative = hn::Lt (x, zero);
        // A vector is usable only when every base is positive and finite, or negative with a whole
        // exponent. Zero, negative zero, infinities, NaN and negative bases with fractional
        // exponents send the whole vector to std::pow.
        const auto usable = hn::And (finite, hn::Or (hn::Gt (x, zero), hn::And (negative, whole)));

        if (HWY_UNLIKELY (! hn::AllTrue (df, usable)))
        {
            HWY_ALIGN float bases[maxFloatLanes];
            HWY_ALIGN float exponents[maxFloatLanes];
            hn::Store (x, df, bases);
            hn::Store (y, df, exponents);

            for (std::size_t j = 0; j < hn::Lanes (df); ++j)
                bases[j] = std::pow (bases[j], exponents[j]);

            return hn::Load (df, bases);
        }

        // Clamping keeps Exp inside its domain; both ends are far beyond
        // what a float can hold, so the results still overflow to infinity
        // or underflow to zero.
        auto product = hn::Mul (hn::PromoteTo (dd, y), hn::Log (dd, hn::PromoteTo (dd, hn::Abs (x))));
        product = hn::Min (hn::Max (product, hn::Set (dd, -1000.0)), hn::Set (dd, 700.0));
        // Some targets' demotion saturates at the largest float, so results
        // that round to infinity are marked in double (as 1 or 0, demoted
        // alongside) and set to infinity in float.
        const auto magnitudeInDouble = hn::Exp (dd, product);
        // Doubles at or above this threshold round to infinity as floats. They are flagged here so
        // that a saturating DemoteTo cannot turn them into the largest finite float.
        const auto overflows = hn::Ge (magnitudeInDouble, hn::Set (dd, 3.4028235677973366e38));
        // Flags are 1.0 or 0.0, both exact in float, so testing them against 1.0f after demotion
        // is exact.
        const auto overflowFlags = hn::DemoteTo (df, hn::IfThenElseZero (overflows, hn::Set (dd, 1.0)));
        const auto magnitude = hn::IfThenElse (hn::Eq (overflowFlags, hn::Set (df, 1.0f)),
                                               hn::Set (df, std::numeric_limits<float>::infinity()),
                                               hn::DemoteTo (df, magnitudeInDouble));

        // Only whole exponents reach this point for negative bases; an exponent is odd when half
        // of it is not whole. For base -2 and exponent 3, the magnitude is 8 and half the
        // exponent, 1.5, is not whole, so the result is -8. Exponent 4 gives 16.
        const auto halfExponent = hn::Mul (y, hn::Set (df, 0.5f));
        const auto odd = hn::Ne (hn::Trunc (halfExponent), halfExponent);
        return hn::IfThenElse (hn::And (negative, odd), hn::Neg (magnitude), magnitude);
    }

    // power serves directly as the operator. The tail padding of 1 for both base and exponent is a
    // usable positive base, so padding never forces the scalar path.
    static void PowKernel (const float* a, const float* b, float* dst, std::size_t n)
    {
        mapBinaryOver (HalfFloatTag(), a, b, dst, n, power);
    }

    static void PowConstantKernel (const float* src, float k, float* dst, std::size_t n)
    {
        mapUnaryOver (HalfFloatTag(), src, dst, n, [k] (HalfFloatTag df, hn::Vec<HalfFloatTag> x)
                      { return power (df, x, hn::Set (df, k)); });
    }
#else
    // This version is used when the target has no double vectors: each element goes through
    // std::pow with no vector path.
    static void PowKernel (const float* a, const float* b, float* dst, std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i)
            dst[i] = std::pow (a[i], b[i]);
    }

    static void PowConstantKernel (const float* src, float k, float* dst, std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i)
            dst[i] = std::pow (src[i], k);
    }
#endif

} // namespace HWY_NAMESPACE
} // namespace vorlen

// This closes the target region that HWY_BEFORE_NAMESPACE opened, so code after this file compiles
// with the default attributes again.
HWY_AFTER_NAMESPACE();

#endif
