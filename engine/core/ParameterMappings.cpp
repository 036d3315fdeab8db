/*
 * Converts whole buffers in place between normalised positions and plain values, using note-spaced
 * frequency, cubic and square curves. Each public function walks the buffer through forEachChunk.
 * For each slice it clamps, applies the curve with a vector primitive and rescales. The inverse
 * direction undoes those steps in reverse order.
 */
#include "ParameterMappings.h"

#include "VectorPrimitives.h"

#include <algorithm>
#include <array>

namespace
{
using ExponentTable = std::array<float, workBufferSize>;

// Evaluated at compile time for the tables below; every element of the returned array equals
// value.
constexpr ExponentTable filledTable (float value)
{
    ExponentTable table {};

    for (auto& element : table)
        element = value;

    return table;
}

// Constant-initialised, so they exist before any static constructor of
// the module could ask for them.
constexpr ExponentTable cubeTable = filledTable (3.0f);
// Used with vectorPow, an exponent of 1/3 in every element takes cube roots of the non-negative
// unit positions the cubic mapping feeds it.
constexpr ExponentTable cubeRootTable = filledTable (1.0f / 3.0f);
constexpr ExponentTable zeroTable = filledTable (0.0f);

// The vector primitives and the exponent tables work on at most
// workBufferSize values per call.
template <typename Function>
void forEachChunk (float* values, uint32_t count, Function&& function)
{
    // Example: a count of 2 * workBufferSize + 5 gives slices of workBufferSize, workBufferSize
    // and 5; a count of 0 makes no call.
    while (count > 0)
    {
        const auto chunk = int (std::min (count, uint32_t (workBufferSize)));
        function (values, chunk);
        values += chunk;
        count -= uint32_t (chunk);
    }
}

void clampBuffer (float* values, int n, float lower, float upper)
{
    vectorLimitBelow (values, values, n, lower);
    vectorLimitAbove (values, n, upper);
}

// (value - minimum) / (maximum - minimum), after clamping into the range.
void toUnitPosition (float minimum, float maximum, float* values, int n)
{
    // Example: for range 0 .. 100, a value of 150 clamps to 100 and ends at 1. When minimum equals
    // maximum, vectorDivideConstant skips the zero divisor and every value ends at 0.
    clampBuffer (values, n, minimum, maximum);
    vectorAddConstantInPlace (-minimum, values, n);
    vectorDivideConstant (values, maximum - minimum, values, n);
}

// minimum + (maximum - minimum) * x
void fromUnitPosition (float minimum, float maximum, float* values, int n)
{
    // Nothing is clamped here, so callers clamp to 0 .. 1 first. Example: range 20 .. 40 with x
    // 0.5 gives 10, then 30.
    vectorMultiplyConstant (values, maximum - minimum, values, n);
    vectorAddConstantInPlace (minimum, values, n);
}
} // namespace

void mapLogFrequencyFromNormalised (float minimum, float maximum, float* values, uint32_t count)
{
    const auto lowNote = frequencyToNote (minimum);
    const auto highNote = frequencyToNote (maximum);

    forEachChunk (values, count, [&] (float* chunk, int n)
                  {
                      clampBuffer (chunk, n, 0.0f, 1.0f);
                      fromUnitPosition (lowNote, highNote, chunk, n);
                      noteToFrequencyBuffer (chunk, n); });
}

void mapLogFrequencyToNormalised (float minimum, float maximum, float* values, uint32_t count)
{
    const auto lowNote = frequencyToNote (minimum);
    const auto highNote = frequencyToNote (maximum);

    forEachChunk (values, count, [&] (float* chunk, int n)
                  {
                      // Clamping in hertz before the logarithm keeps the input to
                      // frequencyToNoteBuffer inside the range, and positive whenever minimum is.
                      clampBuffer (chunk, n, minimum, maximum);
                      frequencyToNoteBuffer (chunk, n);
                      vectorAddConstantInPlace (-lowNote, chunk, n);
                      vectorDivideConstant (chunk, highNote - lowNote, chunk, n); });
}

void mapCubicFromNormalised (float minimum, float maximum, float* values, uint32_t count)
{
    forEachChunk (values, count, [&] (float* chunk, int n)
                  {
                      clampBuffer (chunk, n, 0.0f, 1.0f);
                      // Example: x 0.5 cubes to 0.125, which over 0 .. 16000 gives 2000.
                      vectorPow (chunk, curveExponentTables::cube(), chunk, n);
                      fromUnitPosition (minimum, maximum, chunk, n); });
}

void mapCubicToNormalised (float minimum, float maximum, float* values, uint32_t count)
{
    forEachChunk (values, count, [&] (float* chunk, int n)
                  {
                      toUnitPosition (minimum, maximum, chunk, n);
                      // Inverse of the cubic mapping: 2000 in 0 .. 16000 becomes 0.125, and its
                      // cube root is 0.5.
                      vectorPow (chunk, curveExponentTables::cubeRoot(), chunk, n); });
}

void mapSquareFromNormalised (float minimum, float maximum, float* values, uint32_t count)
{
    forEachChunk (values, count, [&] (float* chunk, int n)
                  {
                      clampBuffer (chunk, n, 0.0f, 1.0f);
                      // Example: x 0.5 squares to 0.25, which over 1 .. 1000 gives 250.75.
                      vectorSquareInPlace (chunk, n);
                      fromUnitPosition (minimum, maximum, chunk, n); });
}

void mapSquareToNormalised (float minimum, float maximum, float* values, uint32_t count)
{
    forEachChunk (values, count, [&] (float* chunk, int n)
                  {
                      toUnitPosition (minimum, maximum, chunk, n);
                      vectorSqrt (chunk, chunk, n); });
}

namespace curveExponentTables
{
const float* cube()
{
    return cubeTable.data();
}
const float* cubeRoot()
{
    return cubeRootTable.data();
}
const float* zero()
{
    return zeroTable.data();
}
} // namespace curveExponentTables
