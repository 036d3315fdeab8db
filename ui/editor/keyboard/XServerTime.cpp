/*
 * Compares and advances server times in unsigned 32-bit arithmetic, so the clock's wrap keeps
 * their order.
 */
#include "ui/editor/keyboard/XServerTime.h"

#include <cstdint>

bool XServerTime::isLater (Time time, Time reference)
{
    const auto ahead = std::uint32_t (time) - std::uint32_t (reference);
    // E.g. time 5 against 0xFFFFFFFB: ahead is 10, so it counts as later.
    return ahead != 0 && ahead < (std::uint32_t (1) << 31);
}

XServerTime::Time XServerTime::laterOf (Time a, Time b)
{
    if (a == 0)
        return b;

    if (b == 0)
        return a;

    return isLater (a, b) ? a : b;
}

XServerTime::Time XServerTime::after (Time time, Time milliseconds)
{
    const auto later = std::uint32_t (time + milliseconds);
    return later != 0 ? later : 1;
}
