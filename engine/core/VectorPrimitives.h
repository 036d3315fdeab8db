#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

// Elementwise operations on arrays of 32-bit floats. Every operation accepts
// its destination aliasing any of its sources, and writes nothing when the
// length is below 1 or an array is missing. Lengths never exceed
// workBufferSize in the engine.

constexpr int workBufferSize = 4096;

using WorkBuffer = std::unique_ptr<float[]>;

// Picks the widest instruction set this CPU supports; cheap to call again.
void vectorInit();

void vectorSet (float value, float* dst, int n);
void vectorZero (float* dst, int n);
void vectorCopy (const float* src, float* dst, int n);
void vectorMultiplyConstant (const float* src, float k, float* dst, int n);
void vectorAddConstant (const float* src, float k, float* dst, int n);
void vectorAddConstantInPlace (float k, float* srcDst, int n);
// k = 0 writes nothing.
void vectorDivideConstant (const float* src, float k, float* dst, int n);
void vectorAdd (const float* a, const float* b, float* dst, int n);
void vectorAddInPlace (const float* src, float* srcDst, int n);
// dst = b - a (the second operand minus the first).
void vectorSubtract (const float* a, const float* b, float* dst, int n);
void vectorMultiply (const float* a, const float* b, float* dst, int n);
// dst = b / a (the second operand over the first).
void vectorDivide (const float* a, const float* b, float* dst, int n);
// dst[i] = offset + slope * i
void vectorSlope (float* dst, int n, float offset, float slope);

void vectorLimitAbove (float* srcDst, int n, float level);
void vectorLimitBelow (const float* src, float* dst, int n, float level);
void vectorReplaceAbove (float* srcDst, int n, float level, float value);
void vectorReplaceBelow (const float* src, float* dst, int n, float level, float value);

void vectorAbs (const float* src, float* dst, int n);
void vectorSquareInPlace (float* srcDst, int n);
void vectorSqrt (const float* src, float* dst, int n);
void vectorMin (const float* src, int n, float* min);
void vectorMax (const float* src, int n, float* max);
void vectorMinMax (const float* src, int n, float* min, float* max);
// The index is that of the first occurrence of the largest element.
void vectorMaxIndex (const float* src, int n, float* max, int* index);

void vectorExp (const float* src, float* dst, int n);
void vectorLn (const float* src, float* dst, int n);
void vectorLog10 (const float* src, float* dst, int n);
void vectorSin (const float* src, float* dst, int n);
void vectorCos (const float* src, float* dst, int n);
void vectorAtan (const float* src, float* dst, int n);
void vectorTanh (const float* src, float* dst, int n);
// Rounds toward zero.
void vectorTrunc (const float* src, float* dst, int n);
// x - trunc (x): keeps the sign of x.
void vectorFrac (const float* src, float* dst, int n);
// dst = a ^ b; bases are non-negative or exponents whole.
void vectorPow (const float* a, const float* b, float* dst, int n);
void vectorPowConstant (const float* src, float k, float* dst, int n);

// Biquad cascade. Taps are six floats per section: b0, b1, b2, a0 (always 1),
// a1, a2. Each section keeps two delay values (transposed direct form II), so
// a state rebuilt from the delay values of a previous run continues it
// seamlessly.
struct BiquadState;

void biquadStateSize (int sections, int* bytes);
void* alignedAlloc (std::size_t bytes);
void alignedFree (void* block);
// Builds the state inside workBuffer (biquadStateSize bytes, 64-byte aligned).
// delayLine holds 2 values per section, or is null for silence.
void biquadInit (BiquadState** state, const float* taps, int sections, const float* delayLine, void* workBuffer);
void biquadRun (const float* src, float* dst, int n, BiquadState* state);
void biquadGetDelayLine (const BiquadState* state, float* delayLine);

// out = a * b + c
void multiplyAdd (const float* a, const float* b, const float* c, float* out, int n);
// out = a * k + c
void multiplyScalarAdd (const float* a, float k, const float* c, float* out, int n);
// Linear interpolation into table at fractional positions, holding the ends.
void interpolateTable (const float* positions, const float* table, int tableLength, float* out, int n);

float noteToFrequency (float note);
float frequencyToNote (float frequency);
void noteToFrequencyBuffer (float* buffer, int n);
void frequencyToNoteBuffer (float* buffer, int n);

WorkBuffer allocFilledBuffer (float value);

inline float clampValue (float a, float lower, float upper)
{
    return std::max (std::min (a, upper), lower);
}

// The engine's random numbers: 0 .. 32767 from a linear congruential
// generator like the C library's rand (), but lock-free, because glibc's
// rand () takes a lock and is called on the audio thread. The processor seeds
// it with the time at every prepare.
void seedRandom (uint32_t seed);
int randomInteger();
// randomInteger () / 32767, in 0 .. 1.
float randomUnit();
float randomBetween (float a, float b);
