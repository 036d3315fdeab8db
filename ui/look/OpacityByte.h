#pragma once

#include <cmath>
#include <cstdint>

// The alpha byte of an opacity: 0 at or below 0 (and for anything that is
// not a number), 255 at or above 1, otherwise rounded half away from zero.
inline uint8_t opacityToAlphaByte (float opacity)
{
    if (! (opacity > 0.0f))
        return 0;

    if (opacity >= 1.0f)
        return 255;

    return static_cast<uint8_t> (std::lround (opacity * 255.0f));
}
