#pragma once

#include <cstdint>

// One grain of the granulizer's picture: where it starts in the depth, how
// far it travels over its life and where it is in that life.
struct Grain
{
    // Start depth: depth / 10000 + 0.1.
    float depth = 0.0f;
    // Depth covered over the whole life, in the same units; also shapes the
    // envelope (longer travels fade in and out faster).
    float travel = 0.0f;
    // Sideways place: pan x 0.1.
    float pan = 0.0f;
    int32_t colourIndex = 0;
    // Height above the floor, 0 .. 1.
    float height = 0.5f;
    float size = 1.0f;
    // Position in the grain's life, 0 .. 1.
    float phase = 0.0f;
    // Moves towards the viewer.
    bool reverse = false;
    float envelopeShape = 0.0f;
};
