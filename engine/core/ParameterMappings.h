#pragma once

#include <cstdint>

// Normalised (0 .. 1) <-> plain conversions of a range minimum .. maximum,
// in place over whole buffers. Every function clamps its input first; each
// pair is mutually inverse on the range.

// Equal steps in note numbers: the middle of 20 .. 20000 Hz is about 632 Hz.
void mapLogFrequencyFromNormalised (float minimum, float maximum, float* values, uint32_t count);
void mapLogFrequencyToNormalised (float minimum, float maximum, float* values, uint32_t count);

// value = minimum + (maximum - minimum) * x^3
void mapCubicFromNormalised (float minimum, float maximum, float* values, uint32_t count);
void mapCubicToNormalised (float minimum, float maximum, float* values, uint32_t count);

// value = minimum + (maximum - minimum) * x^2
void mapSquareFromNormalised (float minimum, float maximum, float* values, uint32_t count);
void mapSquareToNormalised (float minimum, float maximum, float* values, uint32_t count);

// Constant exponent operands (workBufferSize floats each) for vectorPow, so
// curve conversions of whole buffers need no per-call table. Built with the
// module, read-only.
namespace curveExponentTables
{
// Every element 3.0.
const float* cube();
// Every element 1/3.
const float* cubeRoot();
// Every element 0.0.
const float* zero();
} // namespace curveExponentTables
