#pragma once

#include <cstdint>

// Converts values in place between a parameter's normalised range and the
// units a control shows, given the display range's two ends.
using DisplayCallback = void (*) (float min, float max, float* values, uint32_t count);
