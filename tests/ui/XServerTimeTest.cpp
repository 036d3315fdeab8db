/*
 * Checks the XServerTime helpers that order 32-bit X server timestamps, which wrap around. isLater
 * compares two times by their forward distance on the clock. laterOf picks the later of two times
 * but lets 0 give way to any other time. after adds an offset and skips 0. A parameterised suite
 * runs each comparison case, and two plain tests cover how 0 is treated.
 */
#include "ui/editor/keyboard/XServerTime.h"

#include <gtest/gtest.h>

namespace
{
constexpr XServerTime::Time lastBeforeWrap = 0xffffffffUL;
constexpr XServerTime::Time halfRange = 0x80000000UL;

struct TimeCase
{
    XServerTime::Time time, reference;
    bool later;
    const char* what;
};

// gtest prints a parameter through this overload, so a failing case is shown by its description
// instead of its raw bytes.
void PrintTo (const TimeCase& c, std::ostream* out)
{
    *out << c.what;
}

class XServerTimeOrderTest : public testing::TestWithParam<TimeCase>
{
};

// The server's own order: a time up to half the 32-bit clock ahead is later.
TEST_P (XServerTimeOrderTest, ComparesAsTheServerDoes)
{
    const auto& c = GetParam();
    EXPECT_EQ (XServerTime::isLater (c.time, c.reference), c.later);
    // Two equal times have no later one, so either argument is the expected result. Otherwise the
    // case's flag picks which side laterOf should return, and the swapped call below checks that
    // argument order makes no difference.
    const auto expectedLater = c.time == c.reference ? c.time : c.later ? c.time
                                                                        : c.reference;
    EXPECT_EQ (XServerTime::laterOf (c.time, c.reference), expectedLater);
    EXPECT_EQ (XServerTime::laterOf (c.reference, c.time), expectedLater);
}

// Forward distance decides each case. 3 is 4 steps past lastBeforeWrap, so it is later. From
// 0xfffff000 to 0x00001000 is 0x2000 steps forward. halfRange + 11 is 0x80000001 steps past 10,
// which is over half the clock, so it reads as behind and 10 reads as ahead of it.
INSTANTIATE_TEST_SUITE_P (Times, XServerTimeOrderTest, testing::Values (TimeCase { 1001, 1000, true, "a millisecond on" }, //
                                                                        TimeCase { 1000, 1001, false, "a millisecond before" },
                                                                        TimeCase { 5000, 5000, false, "the same time" },
                                                                        TimeCase { 3, lastBeforeWrap, true, "just after the wrap against just before" },
                                                                        TimeCase { lastBeforeWrap, 3, false, "just before the wrap against just after" },
                                                                        TimeCase { 0x00001000UL, 0xfffff000UL, true, "8 seconds on, across the wrap" },
                                                                        TimeCase { 0x7fffffffUL, 0, true, "just under half the clock ahead" },
                                                                        TimeCase { halfRange + 11, 10, false, "more than half the clock ahead reads as behind" },
                                                                        TimeCase { 10, halfRange + 11, true, "and the other way round as ahead" }));

TEST (XServerTimeTest, NoTimeYieldsToAnyKnownTime)
{
    // Here 0 stands for no time, so laterOf returns the other value. That holds even for
    // lastBeforeWrap, where 0 would be one step ahead by forward distance.
    EXPECT_EQ (XServerTime::laterOf (0, 1234), 1234UL);
    EXPECT_EQ (XServerTime::laterOf (lastBeforeWrap, 0), lastBeforeWrap);
    EXPECT_EQ (XServerTime::laterOf (0, 0), 0UL);
}

TEST (XServerTimeTest, ATimeAfterAnotherWrapsWithTheClockAndIsNeverCurrentTime)
{
    EXPECT_EQ (XServerTime::after (1000, 1), 1001UL);
    EXPECT_EQ (XServerTime::after (lastBeforeWrap - 1, 1), lastBeforeWrap);
    // lastBeforeWrap plus 2 wraps to 1. Plus 1 would wrap to 0, which after moves on to 1, and the
    // last check confirms that 1 still counts as later than lastBeforeWrap.
    EXPECT_EQ (XServerTime::after (lastBeforeWrap, 2), 1UL);
    EXPECT_EQ (XServerTime::after (lastBeforeWrap, 1), 1UL) << "0 would be CurrentTime, newer than any time";
    EXPECT_TRUE (XServerTime::isLater (XServerTime::after (lastBeforeWrap, 1), lastBeforeWrap));
}
} // namespace
