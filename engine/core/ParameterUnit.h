#pragma once

#include <cstdint>

// Units decide how a parameter's value reads as text (Parameter::valueToText).
// Stored as plain int32 codes because preset files and parameter specs carry
// them as numbers; any code not listed here reads like Plain.
namespace ParameterUnit
{
constexpr int32_t Number = 0;
constexpr int32_t Integer = 1;
constexpr int32_t OffOn = 2;
constexpr int32_t Percent = 3;
constexpr int32_t Seconds = 4;
constexpr int32_t Milliseconds = 5;
constexpr int32_t Degrees = 6;
constexpr int32_t Rate = 7;
constexpr int32_t Frequency = 8;
constexpr int32_t Plain = 9;
constexpr int32_t Decibels = 10;
} // namespace ParameterUnit

// Bits of a parameter's flags word.
namespace ParameterFlags
{
// No smoothing: the value is stored plain and handed to the kernel's
// applyParameter at once.
constexpr int32_t Immediate = 0x02;
// A Frequency parameter is clamped and smoothed linearly instead of in
// note numbers.
constexpr int32_t LinearFrequency = 0x04;
// A Rate parameter reads in hertz instead of as a period.
constexpr int32_t ShowHertz = 0x10;
// Preset files store the value's text instead of the number.
constexpr int32_t StoredAsText = 0x20;
// Carried by two catalogue entries; nothing interprets it.
constexpr int32_t Reserved80 = 0x80;
} // namespace ParameterFlags
